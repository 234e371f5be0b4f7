#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// "Segment Owner": picks one value of a sorted list. One shared dialog: OK hides it with the choice
// still selected; Cancel, Esc and the close box destroy it, so the next use starts empty.
class frmSegOwner : public QDialog {
    Q_OBJECT
public:
    explicit frmSegOwner(QWidget* parent = nullptr);

    // The shared dialog, created when it does not exist
    static frmSegOwner* instance();
    static frmSegOwner* existing();

    QLabel* lblSegOwner{};
    QListWidget* lstSegOwner{};
    QPushButton* cmdSegOwner{};
    QPushButton* cmdCancel{};

public slots:
    void cmdSegOwner_Click();
    void lstSegOwner_DblClick();
    void cmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
