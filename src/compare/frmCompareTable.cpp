// The analysis table of the compare window: its creation (the script shown, or the table dropped and
// created with its indexes and comments) and the script-only boxes beside it.
#include "compare/frmCompare.h"

#include "compare/AnalysisTable.h"
#include "compare/frmCompareLogic.h"

#include "app/Globals.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
const QString CRLF = QStringLiteral("\r\n");

// The first line of a statement that is not a comment, for a failure list
QString headLine(const QString& stmt)
{
    // Comment lines and blank lines are passed over, so a piece such as "-- note", then "COMMENT
    // ON TABLE ..." is listed by its second line. If no other line is found, the return below
    // falls back to the start of the whole text, so an entry still has something to show. Both
    // ways cut at 120 characters.
    for (const QString& l : stmt.split(QStringLiteral("\r\n"))) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--"))) return t.left(120);
    }
    return stmt.trimmed().left(120);
}
} // namespace

using compare::runStmt;

void frmCompare::chkSOTab_Click()
{
    QPalette p = chkSOTab->palette();
    p.setColor(QPalette::WindowText, chkSOTab->isChecked() ? QColor(255, 0, 0) : QColor(Qt::black));
    chkSOTab->setPalette(p);
    cmdMkTab->setFocus();
}

void frmCompare::chkSO_Click()
{
    QPalette p = chkSO->palette();
    p.setColor(QPalette::WindowText, chkSO->isChecked() ? QColor(255, 0, 0) : QColor(Qt::black));
    chkSO->setPalette(p);
    cmdDo->setFocus();
}

// The script is built and shown before the script-only branch, so both modes leave it in the
// output pane. Only after that branch does the code check, drop or create the table, and only
// after the user says yes.
void frmCompare::cmdMkTab_Click()
{
    const auto& g = app::gv();
    const QString name = txtMkTab->text().trimmed().toUpper();
    if (name.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("생성될 (비교&튜닝대상) 작업테이블명을 입력해야 합니다."));
        mdProc::s_BlinkCtl(txtMkTab, 100, 0);
        txtMkTab->setFocus();
        return;
    }
    const compare::TableName t = compare::resolveTableName(name, g.gv_RepOwner);
    // A connection is needed even for the script alone: without one the click opens the login and
    // ends, and the user has to press the button again.
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) {
        cmdCnR1_Click();
        return;
    }
    if (const QString bad = compare::checkTableName(t); !bad.isEmpty()) {
        mdProc::s_Msg(bad);
        mdProc::s_BlinkCtl(txtMkTab, 100, 0);
        txtMkTab->setFocus();
        return;
    }
    const QString full = t.full();
    const compare::CreationStatements st = compare::creationStatements(t, g.gv_RepOwner, g.gv_RepTBS);
    setOutText(st.script);
    mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);

    const bool scriptOnly = chkSOTab->isChecked();
    // Each exit after the script is shown goes through here, so the mouse pointer is reset. On a
    // small screen the script-only mode also opens the text in its own window.
    auto finish = [this, scriptOnly] {
        s_MousePoint(0);
        if (scriptOnly && compare::smallScreen(screenHeight()) && !outText().isEmpty())
            frmLOG::s_ShowText(app::gv().gv_ScreenNote + CRLF + outText(), frmLOG::Style::ForceColor, this);
    };
    if (scriptOnly) {
        mdProc::s_BlinkCtl2(txtOut, 100, 0);
        finish();
        return;
    }

    const compare::TableCheck tc = compare::checkTable(cn.get(), t);
    // A failed look-up is kept apart from a missing table, because the answer decides both the
    // question asked and whether the drop runs.
    if (tc.state == compare::TableState::Unknown) {
        mdProc::s_Msg(QStringLiteral("분석테이블 ( ") + full + QStringLiteral(" ) 존재 여부를 확인할 수 없습니다. ") + CRLF + CRLF + tc.error);
        txtOut->setFocus();
        finish();
        return;
    }
    const bool exists = tc.state == compare::TableState::Exists;
    const QString question = exists ? QStringLiteral("기존 분석테이블 ( ") + full + QStringLiteral(" )을 DROP 후 ") + CRLF + QStringLiteral("재생성하시겠습니까?")
                                    : QStringLiteral("분석테이블 ( ") + full + QStringLiteral(" )을 생성하시겠습니까?");
    if (mdProc::s_Msg(question, app::MsgButtons::YesNo, app::MsgIcon::Question) != app::MsgAnswer::Yes) {
        txtOut->setFocus();
        finish();
        return;
    }

    BusyScope busy(this);
    if (exists) {
        // A failed drop ends the work: the old table still holds the name, so the create could not
        // succeed.
        if (const QString err = runStmt(cn, st.drop); !err.isEmpty()) {
            busy.ready();
            mdProc::s_Msg(QStringLiteral("분석테이블 ( ") + full + QStringLiteral(" ) DROP 실패. ") + CRLF + CRLF + err);
            finish();
            return;
        }
    }
    QString result;
    if (const QString err = runStmt(cn, st.create); !err.isEmpty()) {
        // Nothing follows a failed create: there is no table to index or to comment.
        result = QStringLiteral("분석테이블 ( ") + full + QStringLiteral(" ) 생성 실패. ") + CRLF + CRLF + err;
    } else {
        // A failed index or comment does not stop the statements after it. The table already
        // exists, so the result still reports the creation and lists the failures below it.
        QStringList failed;
        for (const QString& ix : st.indexes)
            if (const QString err = runStmt(cn, ix); !err.isEmpty()) failed << headLine(ix) + QStringLiteral(" : ") + err;
        for (const QString& piece : compare::commentPieces(st.commentSection))
            if (const QString err = runStmt(cn, piece); !err.isEmpty()) failed << headLine(piece) + QStringLiteral(" : ") + err;
        result = QStringLiteral("분석테이블 ( ") + full + QStringLiteral(" ) 생성 완료. ");
        if (!failed.isEmpty())
            result += CRLF + CRLF + QStringLiteral("실패한 문장 :") + CRLF + failed.join(CRLF);
    }
    // The failures are already in the result text. Emptying the list keeps them from being taken
    // for errors of a later statement on this connection.
    cn->errors().clear();
    busy.ready();
    mdProc::s_Msg(result);
    txtOut->setFocus();
    finish();
}
