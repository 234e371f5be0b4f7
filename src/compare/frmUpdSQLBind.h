#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class QTextEdit;

// "::Update SQLText : SQL Bind ::": writes one revised statement text into REVISE_SQL of every
// repository QXM$SQL row a typed condition selects, in one transaction. One dialog, modeless,
// owned by the compare window; closing unloads it and its texts.
class frmUpdSQLBind : public QWidget {
    Q_OBJECT
public:
    // The dialog, loaded on first use and shown (a second call shows the same one with its texts)
    static frmUpdSQLBind* showFrom(QWidget* owner);
    static frmUpdSQLBind* loaded();

    QLabel* lblWhere{};  QTextEdit* txtWhere{};
    QLabel* lblRevise{};  QTextEdit* txtReviseSQL{};  QTextEdit* txtReviseBind{};
    QPushButton* cmdReviseSQL{};  QPushButton* cmdReviseBind{};
    QLabel* lblTuneSQL{};  QTextEdit* txtTuneSQL{};  QTextEdit* txtTuneBind{};
    QPushButton* cmdTuningSQL{};  QPushButton* cmdTuningBind{};
    QStatusBar* sbSB{};

public slots:
    void cmdReviseSQL_Click();
    // The update run; "RSQL" writes REVISE_SQL from txtReviseSQL.
    void s_UpdSQLBind(const QString& mode);

public:
    // Right button over one of the four large boxes: the shared text popup without its apply item
    void txtBox_MouseUp(QTextEdit* box, Qt::MouseButton button, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit frmUpdSQLBind(QWidget* owner);
};
