#pragma once

#include <QCheckBox>

namespace app {

// A check box drawn as a push button that stays pressed while checked (the graphical style of the
// legacy check box): the whole face takes the click and the caption is centred on it.
class PushCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit PushCheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width the face gives its caption
    int captionWidth() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

// A check box whose caption wraps onto the next line when the box is narrower than its caption and
// tall enough for more lines (the legacy check box did this); the whole box takes the click.
class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrapCheckBox(const QString& text, QWidget* parent = nullptr);
    // Where the caption is drawn
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
};

} // namespace app
