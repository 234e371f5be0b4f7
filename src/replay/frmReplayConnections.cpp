/*
 * Drives the four connection rows of the replay window, tagged R, T1, T2 and T3, through one set
 * of routines that work on a bundle of widget pointers. Row R can be filled from the current
 * repository login, and the target rows can mirror R while their same-database box is ticked. A
 * change in R therefore has to be pushed on to those targets, which the login and lost-focus
 * handlers do. A test reads one row into plain values, checks them, opens a connection and reports
 * the result by message and colour. The rules for checking and for building connection text live
 * in the replay namespace; the code here moves values between widgets and those rules.
 */
#include "replay/frmReplay.h"
#include "replay/frmReplayLogic.h"
#include "replay/frmReplayForm.h"

#include "app/FormState.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/Widgets.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/ConnectionText.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "repository/frmMenu1.h"
#include "repository/frmPrjMan.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>

using namespace replay::form;

namespace {

QString provNote()
{
    return QStringLiteral("* ORA.OLEDB : Replay 수행 SQL길이 제한 없음.") + CRLF
           + QStringLiteral("* MS.OLEDB : 4,000이하 SQL만 수행가능.(CLOB지원안됨). 그러므로, ORA.OLEDB에서 바인드변수 사용하는 "
                            "DML이 정상적인 에러가 안날때, 대체 사용 용도.");
}

} // namespace

// One row seen as a set of borrowed widget pointers, so that the same routine can serve any tag.
// The form keeps the widgets; a Row is built on demand and holds no state of its own.
struct frmReplay::Row {
    QString tag;
    QLabel *lbl, *lblUid, *lblPwd, *lblService, *lblIp, *lblPort, *lblSid;
    QLineEdit *user, *pwd, *alias, *ip, *port, *sid;
    QCheckBox* local;
    QComboBox* type;
    QPushButton* test;
    QCheckBox* same;   // chkBindByCn on row R
    QCheckBox* use;    // rows T2 and T3
};

// The initialisers are positional and many neighbours share a type, so swapping two of them still
// compiles and silently connects the wrong box. A tag other than R, T1 or T2 falls through to row
// T3. The use pointer is null for R and T1 and must be tested before it is followed.
frmReplay::Row frmReplay::row(const QString& tag) const
{
    if (tag == QLatin1String("R"))
        return {tag, lblDBR, lblUidR, lblPWDR, lblServiceR, lblIpR, lblPortR, lblSidR, txtUIDR, txtPWDR, txtServiceR,
                txtIpR, txtPortR, txtSidR, chkLocalR, cbCnTypeR, cmdTestR, chkBindByCn, nullptr};
    if (tag == QLatin1String("T1"))
        return {tag, lblDBT1, lblUidT1, lblPWDT1, lblServiceT1, lblIpT1, lblPortT1, lblSidT1, txtUIDT1, txtPWDT1,
                txtServiceT1, txtIpT1, txtPortT1, txtSidT1, chkLocalT1, cbCnTypeT1, cmdTestT1, chkSameDBT1, nullptr};
    if (tag == QLatin1String("T2"))
        return {tag, lblDBT2, lblUidT2, lblPWDT2, lblServiceT2, lblIpT2, lblPortT2, lblSidT2, txtUIDT2, txtPWDT2,
                txtServiceT2, txtIpT2, txtPortT2, txtSidT2, chkLocalT2, cbCnTypeT2, cmdTestT2, chkSameDBT2, chkUseT2};
    return {tag, lblDBT3, lblUidT3, lblPWDT3, lblServiceT3, lblIpT3, lblPortT3, lblSidT3, txtUIDT3, txtPWDT3,
            txtServiceT3, txtIpT3, txtPortT3, txtSidT3, chkLocalT3, cbCnTypeT3, cmdTestT3, chkSameDBT3, chkUseT3};
}

// ---- connection panel

void frmReplay::cmdCnR1_Click()
{
    // The login dialog is reached through a hook that may not be set; then the click does nothing.
    if (app::hooks().openLogin) app::hooks().openLogin(QStringLiteral("R2"), this);
}

void frmReplay::cmdCnR1_MouseUp(int button)
{
    if (button != 2) return;
    frmMenu1::popDisCn(QStringLiteral("R2"), QCursor::pos());
}

// True when a repository connection exists that txtCnR1_Change has not yet seen. Once the
// remembered connection has been destroyed, lock() yields null, so any live repository connection
// then counts as new.
bool frmReplay::newRepositoryLogin() const
{
    const db::ConnectionPtr rep = db::cns().rep;
    return rep && rep != rowRLogin_.lock();
}

void frmReplay::txtCnR1_Change()
{
    // Recorded before the early returns, so this login stops counting as new even when the row is
    // not bound to it or the login box is empty.
    rowRLogin_ = db::cns().rep;
    if (!chkBindByCn->isChecked()) return;
    if (txtCnR1->text().trimmed().isEmpty()) return;
    const app::LastLogin& last = app::gv().gv_LastLogin;
    // The type comes from the login's own connection, not from the item the box happens to show.
    const db::ConnectionPtr cn = db::cns().lastLogin;
    // For an ODBC login the provider does not tell the database type, so the DBMS name is needed.
    // Without a connection that name is empty, the type stays empty for ODBC, and the combo keeps
    // its current choice.
    const replay::LoginRow row = replay::rowForLogin(last.provider, last.alias, cn ? cn->dbmsName() : QString());
    if (!row.type.isEmpty()) {
        for (int i = 0; i < cbCnTypeR->count(); ++i) {
            if (cbCnTypeR->itemText(i) != row.type) continue;
            selectIndex(cbCnTypeR, i);
            break;
        }
    }
    const QString pwd = last.password();
    // An empty login value leaves the box as it was, so details the login does not carry are kept.
    // Note that the login's service goes to the SID box, while its alias goes to the service box.
    const QList<QPair<QString, QLineEdit*>> fields = {{last.user, txtUIDR},  {pwd, txtPWDR},       {row.alias, txtServiceR},
                                                      {last.ip, txtIpR},     {last.port, txtPortR}, {last.service, txtSidR}};
    // The password of an ODBC data source may be empty: then an earlier one must not stay in the row.
    for (const auto& [v, box] : fields)
        if (!v.isEmpty() || (box == txtPWDR && replay::isOdbcAlias(row.alias))) box->setText(v);
    // Targets that mirror row R must copy the values just written. Each handler checks its own
    // box, so a target that is not ticked keeps its own text.
    chkSameDBT1_Click();
    chkSameDBT2_Click();
    chkSameDBT3_Click();
}

// Finds the boxes by object name, the base plus a row suffix: "txtUID" gives txtUIDR as source and
// txtUIDT1 to txtUIDT3 as destinations. Renaming a widget breaks the copy without a compile error,
// because a name that is not found is skipped.
void frmReplay::copyRepBox(const char* box)
{
    const QString base = QLatin1String(box);
    auto* src = findChild<QLineEdit*>(base + u'R');
    if (!src) return;
    for (const char* t : {"T1", "T2", "T3"}) {
        auto* same = findChild<QCheckBox*>(QStringLiteral("chkSameDB") + QLatin1String(t));
        auto* dst = findChild<QLineEdit*>(base + QLatin1String(t));
        if (same && dst && same->isChecked()) dst->setText(src->text());
    }
}

void frmReplay::txtUIDR_LostFocus() { copyRepBox("txtUID"); }
void frmReplay::txtPWDR_LostFocus() { copyRepBox("txtPWD"); }
void frmReplay::txtServiceR_LostFocus() { copyRepBox("txtService"); }

void frmReplay::s_SetCnBkColor(const QString& row)
{
    // Editing a row keeps the colours of its last test.
    Q_UNUSED(row);
}

void frmReplay::s_SetDBStr() {}

void frmReplay::cmdTest_Click() { mdProc::s_Msg(QString::number(tw(width()))); }

// Checks the row first and stops at the first problem with the focus on its box, so no connection
// is created for incomplete input. After a failed open, the clipboard gets the opened text for an
// ODBC alias, and the string from testConnectionString for other aliases.
void frmReplay::testRow(const QString& tag)
{
    const Row r = row(tag);
    // The values are positional: type, user, password, alias, IP, port, SID.
    const replay::RowInput in{r.type->currentText(), r.user->text(), r.pwd->text(), r.alias->text(),
                              r.ip->text(),          r.port->text(), r.sid->text()};
    const replay::RowCheck check = replay::checkRow(in);
    if (!check.ok()) {
        mdProc::s_Msg(check.message);
        QLineEdit* focus = nullptr;
        switch (check.field) {
        case replay::RowField::User: focus = r.user; break;
        case replay::RowField::Password: focus = r.pwd; break;
        case replay::RowField::Alias: focus = r.alias; break;
        case replay::RowField::Ip: focus = r.ip; break;
        case replay::RowField::Port: focus = r.port; break;
        case replay::RowField::Sid: focus = r.sid; break;
        case replay::RowField::None: break;
        }
        if (focus) focus->setFocus();
        return;
    }
    app::setBusy(true);
    const db::ConnectionPtr cn = makeConnection();
    // Stored before the open, so the shared slot holds this connection whether or not the attempt
    // succeeds.
    db::cns().lastLogin = cn;
    const QString text = replay::testOpenText(in);
    const bool ok = cn && cn->open(text);
    app::setBusy(false);
    // Green marks a successful open; a failure sets the boxes back to white, which removes the
    // green of an earlier success. A row that fails the check above keeps its colours.
    const QColor back = ok ? rgb(0xD0FFD0) : QColor(Qt::white);
    for (QLineEdit* e : {r.user, r.pwd, r.alias}) setBack(e, back);
    if (ok) {
        mdProc::s_Msg(QStringLiteral("연결 성공!"));
        return;
    }
    // makeConnection may return null when there is no driver; the message then shows 0 and a fixed
    // text instead of the connection's own error.
    const qint64 number = cn ? cn->errNumber() : 0;
    const QString description = cn ? cn->errDescription() : QStringLiteral("No database driver is available.");
    mdProc::s_Msg(QStringLiteral("연결 실패! (연결구문 clipboard 복사).") + CRLF + CRLF + QString::number(number)
                  + QStringLiteral(" - ") + description);
    // The text is copied for the user to check; the password stays masked.
    mdProc::s_SetClipboard(login::maskPassword(replay::isOdbcAlias(in.alias) ? text : replay::testConnectionString(in)));
}

void frmReplay::cmdTestR_Click() { testRow(QStringLiteral("R")); }
void frmReplay::cmdTestT1_Click() { testRow(QStringLiteral("T1")); }
void frmReplay::cmdTestT2_Click() { testRow(QStringLiteral("T2")); }
void frmReplay::cmdTestT3_Click() { testRow(QStringLiteral("T3")); }

void frmReplay::cmdTNSOpen_Click() { frmMenu1::instance()->mnuTNSOpen_Click(); }

// The IP, port and SID boxes belong to Tibero types and the local box to Oracle types, so exactly
// one of the two groups shows in a visible row. Row T3 also needs chkFlyRun ticked.
void frmReplay::typeVisibility(const QString& tag)
{
    const Row r = row(tag);
    const bool oracle = replay::isOracleType(r.type->currentText());
    const bool tibero = replay::isTiberoType(r.type->currentText());
    // The source row shows nothing while the workload comes from the repository.
    const bool rowShown = tag != QLatin1String("T3") || chkFlyRun->isChecked();
    // A type that is neither, such as an empty combo, leaves the present visibility alone.
    if (!oracle && !tibero) return;
    for (QWidget* w : {static_cast<QWidget*>(r.lblIp), static_cast<QWidget*>(r.ip), static_cast<QWidget*>(r.lblPort),
                       static_cast<QWidget*>(r.port), static_cast<QWidget*>(r.lblSid), static_cast<QWidget*>(r.sid)})
        w->setVisible(tibero && rowShown);
    r.local->setVisible(oracle && rowShown);
    if (tag == QLatin1String("R")) cmdTNSOpen->setVisible(oracle);
}

void frmReplay::typeLayout(const QString& tag)
{
    const Row r = row(tag);
    const QString type = r.type->currentText();
    if (replay::isOracleType(type)) {
        setBack(r.type, rgb(0xFFC0C0));
        setWidth(r.alias, 1485);
    } else if (replay::isTiberoType(type)) {
        setBack(r.type, rgb(0xC0FFC0));
        setWidth(r.alias, 1245);
    }
    typeVisibility(tag);
    // Choosing a type on a target row replaces the output text with the provider note; row R
    // leaves the output as it is.
    if (tag != QLatin1String("R")) {
        setOut(provNote());
        keyColor(txtOut);
    }
    txtOut->setFocus();
}

void frmReplay::cbCnTypeR_Click() { typeLayout(QStringLiteral("R")); }
void frmReplay::cbCnTypeT1_Click() { typeLayout(QStringLiteral("T1")); }
void frmReplay::cbCnTypeT2_Click() { typeLayout(QStringLiteral("T2")); }
void frmReplay::cbCnTypeT3_Click() { typeLayout(QStringLiteral("T3")); }

// The text "(local)" is what testConnectionString recognises, in any letter case, and turns into
// an empty data source for type ORACLE. Unticking only unlocks the box; the text stays there for
// the user to replace.
void frmReplay::localClick(const QString& tag)
{
    const Row r = row(tag);
    if (r.local->isChecked()) {
        r.alias->setText(QStringLiteral("(local)"));
        r.alias->setEnabled(false);
        r.test->setFocus();
    } else {
        r.alias->setEnabled(true);
        r.alias->setFocus();
    }
}

void frmReplay::chkLocalR_Click() { localClick(QStringLiteral("R")); }
void frmReplay::chkLocalT1_Click() { localClick(QStringLiteral("T1")); }
void frmReplay::chkLocalT2_Click() { localClick(QStringLiteral("T2")); }
void frmReplay::chkLocalT3_Click() { localClick(QStringLiteral("T3")); }

// Locks or unlocks the boxes of a row that mirrors R. The test button and the same-database box
// are left out, so a locked row can still be tested and released.
void frmReplay::sameLocked(const QString& tag, bool locked)
{
    const Row r = row(tag);
    const QColor text = locked ? rgb(0xFFFFC0) : QColor(Qt::black);
    for (QLineEdit* e : {r.user, r.pwd, r.ip, r.port, r.sid}) setFore(e, text);
    if (tag == QLatin1String("T1")) {
        // T1 shows its lock by the alias background and keeps the alias text black, while the
        // other rows colour the alias text. Unlocking does not touch this background.
        if (locked) setBack(r.alias, rgb(0xFFFFC0));
        setFore(r.alias, QColor(Qt::black));
    } else {
        setFore(r.alias, text);
    }
    for (QWidget* w : {static_cast<QWidget*>(r.user), static_cast<QWidget*>(r.pwd), static_cast<QWidget*>(r.alias),
                       static_cast<QWidget*>(r.local), static_cast<QWidget*>(r.type), static_cast<QWidget*>(r.ip),
                       static_cast<QWidget*>(r.port), static_cast<QWidget*>(r.sid)})
        w->setEnabled(!locked);
}

// Ticked, the row takes over every value of R and is then locked; unticked, it is unlocked and
// keeps the values it had copied.
void frmReplay::sameDbClick(const QString& tag)
{
    const Row r = row(tag);
    const Row rep = row(QStringLiteral("R"));
    if (!r.same->isChecked()) {
        // Target #2 switched off stays disabled until its Use box is ticked again.
        if (r.use && !r.use->isChecked() && tag == QLatin1String("T2")) {
            // The order matters: unlocking enables the boxes, so the disabling of the unused
            // target has to come second.
            sameLocked(tag, false);
            useT2State(false);
            return;
        }
        sameLocked(tag, false);
        return;
    }
    auto copyType = [&] {
        // The index is set only when it differs, so an equal type does not cause a needless
        // selection.
        if (r.type->currentIndex() != rep.type->currentIndex()) selectIndex(r.type, rep.type->currentIndex());
    };
    r.user->setText(rep.user->text());
    r.pwd->setText(rep.pwd->text());
    r.alias->setText(rep.alias->text());
    if (tag != QLatin1String("T1")) copyType();
    r.ip->setText(rep.ip->text());
    r.port->setText(rep.port->text());
    r.sid->setText(rep.sid->text());
    if (tag == QLatin1String("T1")) copyType();
    sameLocked(tag, true);
}

void frmReplay::chkSameDBT1_Click() { sameDbClick(QStringLiteral("T1")); }
void frmReplay::chkSameDBT2_Click() { sameDbClick(QStringLiteral("T2")); }
void frmReplay::chkSameDBT3_Click() { sameDbClick(QStringLiteral("T3")); }

// Switches the whole T2 row, including its test button and same-database box. chkUseT2 itself is
// not in the list, since it must stay usable to switch the row on again.
void frmReplay::useT2State(bool on)
{
    const QList<QWidget*> ctls = {lblDBT2, lblUidT2, lblPWDT2, lblServiceT2, txtUIDT2, txtPWDT2, txtServiceT2,
                                  chkLocalT2, cmdTestT2, chkSameDBT2, cbCnTypeT2, txtIpT2, txtPortT2, txtSidT2};
    for (QWidget* w : ctls) w->setEnabled(on);
    if (!on) {
        for (QLineEdit* e : {txtUIDT2, txtPWDT2, txtServiceT2, txtIpT2, txtPortT2, txtSidT2}) setBack(e, buttonFace());
        return;
    }
    for (QLineEdit* e : {txtUIDT2, txtPWDT2, txtIpT2, txtPortT2, txtSidT2}) setBack(e, Qt::white);
    setBack(txtServiceT2, rgb(0xFFFFC0));
}

void frmReplay::chkUseT2_Click()
{
    if (!chkUseT2->isChecked()) {
        useT2State(false);
        return;
    }
    useT2State(true);
    // A target switched on starts with its own values rather than as a mirror of R. Calling the
    // handler afterwards unlocks the row and resets its text colours; chkUseT2 is ticked by now,
    // so the handler does not disable the row again.
    setCheck(chkSameDBT2, false);
    chkSameDBT2_Click();
}

void frmReplay::chkUseT3_Click() {}

void frmReplay::chkBindByCn_Click()
{
    if (chkBindByCn->isChecked()) {
        setFore(chkBindByCn, rgb(0x0000FF));
        // Fills row R from the current login at once instead of waiting for the next change. The
        // box must already be ticked, because txtCnR1_Change returns early otherwise.
        txtCnR1_Change();
    } else {
        setFore(chkBindByCn, QColor(Qt::black));
    }
    cmdTestR->setFocus();
}
