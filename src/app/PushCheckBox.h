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

} // namespace app
