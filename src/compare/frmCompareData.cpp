// Analysis data build, compare list and plan-check flags of the Compare & Tuning window.
#include "compare/frmCompare.h"

#include "compare/AnalysisData.h"

#include "app/WaitHold.h"
#include "app/Globals.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/mdGrid.h"
#include "sqltext/mdSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {
// Turns the window's boxes into SQL for one analysis table, runs it on the repository connection
// and shows the outcome in the grid, the output pane and the status bar. Building the data,
// listing it and updating its flags share one path: analysisTable resolves the name, tableProblem
// checks that the table is there, and only then is a statement made and run. The build and the
// update each run in one transaction, while the list only reads. Flag clicks change nothing but
// the grid, where a trailing star marks a pending value until cmdCompUpd_Click has committed it.
const QString CRLF = QStringLiteral("\r\n");

// Reads the connection's current error, so it has to be called before a rollback or a clear can
// change it. Error 12 gives "12 - " followed by its description.
QString errText(const db::Connection& cn)
{
    return QString::number(cn.errNumber()) + QStringLiteral(" - ") + cn.errDescription();
}

QString tableMissing(const compare::TableName& t)
{
    return QStringLiteral("분석 대상 테이블( ") + t.full() + QStringLiteral(" )을 먼저 생성해야 합니다.");
}

// Empty when the analysis table is there; else what to show: missing, or the dictionary's own error
// when its query failed (missing and cannot-tell are different things).
QString tableProblem(frmCompare& w, const compare::TableName& t)
{
    // The three states stay apart: Exists gives an empty string, Unknown carries the dictionary's
    // error text, and what is left counts as missing.
    const compare::TableCheck tc = w.chkTab(t.full());
    if (tc.state == compare::TableState::Exists) return {};
    if (tc.state == compare::TableState::Unknown)
        return QStringLiteral("분석테이블 ( ") + t.full() + QStringLiteral(" ) 존재 여부를 확인할 수 없습니다. ") + CRLF + CRLF + tc.error;
    return tableMissing(t);
}

} // namespace

// The snapshot-time boxes and the extra conditions, as the build and the list both read them
void frmCompare::snapshotInput(compare::SnapshotInput& in) const
{
    // Operator and time are copied even when their box is off; snapR and snapT tell the statement
    // builder whether each condition applies.
    in.snapR = chkSnapDTR->isChecked();
    in.snapOpR = cbSnapDTR->currentText();
    in.snapStampR = mdProc::f_DateToStamp(dpSnapDTR->dateTime());
    in.snapT = chkSnapDTT->isChecked();
    in.snapOpT = cbSnapDTT->currentText();
    in.snapStampT = mdProc::f_DateToStamp(dpSnapDTT->dateTime());
    in.innerTail = mv_InnerTail;
    in.outerTail = mv_OuterTail;
}

// The analysis table named in txtMkTab, resolved and stored as the window's current one. False after
// the complaint about an empty or unusable name.
bool frmCompare::analysisTable(const QString& emptyMessage, compare::TableName* t)
{
    // The name is trimmed and put in upper case before it is resolved, so " work1 " is looked up
    // as "WORK1".
    const QString name = txtMkTab->text().trimmed().toUpper();
    // The caller's message stands only for an empty name. For any other name it is replaced by the
    // answer of checkTableName, which is empty when the name is usable. With an empty name *t is
    // left untouched, so callers must not read it after false.
    QString bad = emptyMessage;
    if (!name.isEmpty()) {
        *t = compare::resolveTableName(name, app::gv().gv_RepOwner);
        bad = compare::checkTableName(*t);
    }
    if (!bad.isEmpty()) {
        mdProc::s_Msg(bad);
        mdProc::s_BlinkCtl(txtMkTab, 100, 0);
        txtMkTab->setFocus();
        return false;
    }
    return true;
}

// ---- analysis data query

bool frmCompare::mkDataQuery(compare::SqlText* q)
{
    // mkNoFilter_ carries the user's consent from s_MkData to build without a filter, although
    // chkNoFt itself is off. Without either of them a stored filter name is required.
    const bool noFt = chkNoFt->isChecked() || mkNoFilter_;
    if (!noFt && mv_FtNm.isEmpty()) {
        mdProc::s_Msg(QStringLiteral("선택된 \"(Plan Hash 생성용) 필터\"가 없습니다."));
        mdProc::s_BlinkCtl(cbFtSel, 100, 0);
        cbFtSel->setFocus();
        return false;
    }
    // A ticked user condition with blank text is refused here, before any statement is made.
    if (chkSetTBUser->isChecked() && txtSetTBUser->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("\"") + chkSetTBUser->text() + QStringLiteral("\" 조건을 지정해야 합니다."));
        mdProc::s_BlinkCtl(txtSetTBUser, 100, 0);
        txtSetTBUser->setFocus();
        return false;
    }
    const auto& g = app::gv();
    compare::MkDataInput in;
    in.owner = g.gv_RepOwner;
    in.sqlTab = g.gv_SQLTab;
    in.sqlRunTab = g.gv_SQLRunTab;
    in.expPlanTab = g.gv_ExpPlanTab;
    in.baseKind = cbTaskGBR->currentText();
    // The list position itself is the degree: position 4 gives "4". With nothing selected the
    // index is -1, which qMax turns into "0".
    in.degree = QString::number(qMax(0, cbMkDegree->currentIndex()));
    in.usePrj = chkUsePrj->isChecked();
    in.prj = mv_PrjNmR;
    in.taskR = mv_TaskNmR;
    in.execR = mv_ExecNmR;
    in.srcR = mv_SrcTypeR;
    in.taskT = mv_TaskNmT;
    in.execT = mv_ExecNmT;
    in.srcT = mv_SrcTypeT;
    // The filter name is passed on only when a filter is in use, so a name still held in mv_FtNm
    // cannot slip into an unfiltered build.
    in.filter = noFt ? QString() : mv_FtNm;
    in.setTBUser = chkSetTBUser->isChecked();
    in.tbUser = txtSetTBUser->text();
    in.useCmpEPlan = chkUseCmpEPlan->isChecked();
    // Fills the snapshot and extra-condition part through the same method as s_GetList, so the
    // build and the list read those boxes alike.
    snapshotInput(in);
    *q = compare::mkDataQuery(in);
    return true;
}

// ---- analysis data build

void frmCompare::s_MkData()
{
    // Puts mkNoFilter_ back on every way out of this method, early returns included. Otherwise one
    // consent to build without a filter would also hold for later calls of mkDataQuery.
    struct Reset {
        frmCompare* w;
        ~Reset() { w->mkNoFilter_ = false; }
    } reset{this};
    mkNoFilter_ = chkNoFt->isChecked();
    // With no filter chosen the user decides: Yes goes on without one, any other answer ends the
    // build with the focus on the filter list.
    if (!chkNoFt->isChecked() && cbFtSel->currentText().isEmpty()) {
        const app::MsgAnswer a = mdProc::s_Msg(QStringLiteral("선택된 \"(Plan Hash 생성용) 필터\"가 없습니다."), app::MsgButtons::YesNo);
        mdProc::s_BlinkCtl(cbFtSel, 100, 0);
        cbFtSel->setFocus();
        if (a != app::MsgAnswer::Yes) return s_MousePoint(0);
        // Yes: built without a filter, never with a name that is no longer selected
        mkNoFilter_ = true;
    }
    // Cleared before mkDataQuery runs, so the window holds no filter name once a build without a
    // filter has been chosen.
    if (mkNoFilter_) mv_FtNm.clear();
    if (mv_FtChanged
        && mdProc::s_Msg(compare::filterUnsavedQuestion(cbFtSel->currentText()), app::MsgButtons::YesNo) != app::MsgAnswer::Yes)
        return s_MousePoint(0);

    compare::TableName t;
    if (!analysisTable(QStringLiteral("분석데이터를 INSERT할 (비교&튜닝대상) 작업테이블명을 입력해야 합니다."), &t)) return;
    // analysisTable fills only t; the window's current owner and table are set here by the caller,
    // and the same is done in s_GetList and cmdCompUpd_Click.
    mv_TabOwner = t.owner;
    mv_TabNm = t.table;
    const db::ConnectionPtr cn = db::cns().rep;
    // Without a repository connection the build ends here and control goes to cmdCnR1_Click; the
    // user has to start the build again.
    if (!cn) return cmdCnR1_Click();
    if (!f_PrjValidate(QStringLiteral("MKDATA"))) return;
    if (const QString problem = tableProblem(*this, t); !problem.isEmpty()) {
        s_MousePoint(0);
        mdProc::s_Msg(problem);
        return s_MousePoint(0);
    }
    // The statement of an earlier list is dropped, so chkGetRowSQL_Click no longer shows it beside
    // newly built data.
    mv_ListSQL.clear();
    compare::SqlText query;
    if (!mkDataQuery(&query)) return;
    const compare::MkDataStatements st = compare::mkDataStatements(t, query);
    // The script is put in the output pane before the question, so the user can read what would
    // run. With chkSO ticked the method stops after showing it and the table stays unchanged.
    setOutText(st.script);
    mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
    mdProc::s_BlinkCtl2(txtOut, 100, 0);
    txtOut->setFocus();
    if (chkSO->isChecked()) return s_MousePoint(0);

    const QString target = QStringLiteral("(대상 테이블 : ") + t.full() + QStringLiteral(")");
    const QString ask = chkPurge->isChecked()
                            ? QStringLiteral("기존 데이터를 삭제 후, ") + CRLF + QStringLiteral("새로운 분석데이터 생성(삽입)을 하시겠습니까?") + CRLF + target
                            : QStringLiteral("분석데이터 생성(삽입)을 하시겠습니까?") + CRLF + CRLF + target;
    if (mdProc::s_Msg(ask, app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return s_MousePoint(0);

    // Purge and insert wait for the repository: a close meanwhile rolls the unit back after the wait (this
    // window began it) and ends the step; the window is freed once it has returned.
    app::WaitHold hold(this);
    BusyScope busy(this);
    cn->errors().clear();
    // Purge and insert are one unit of work: a failed insert leaves the table as it was.
    auto runAsync = [&cn](const QString& sql, const db::Params& p) {
        // Errors are cleared before each statement because success is judged by the error list
        // alone. The wait is entered only when the statement really started.
        cn->errors().clear();
        if (cn->executeAsync(sql, p)) db::waitWhileExecuting(*cn);
        return cn->errors().isEmpty();
    };
    QString result;
    // Without a transaction neither purge nor insert is tried; only the failure text is set, and
    // the common end of the method shows it.
    if (!cn->beginTrans()) {
        result = QStringLiteral("분석데이터 생성 실패. ") + target + CRLF + errText(*cn);
    } else if (chkPurge->isChecked() && (!runAsync(st.purge, {}) || hold.gone())) {
        // After a close during the wait, the transaction may already have been rolled back, hence
        // the inTransaction test. This path returns without a message and without touching the
        // window's widgets.
        if (hold.gone()) {
            cn->errors().clear();
            if (cn->inTransaction() && !cn->rollbackTrans()) cn->errors().clear();
            return;
        }
        // The error text is taken before the rollback, which works on the same connection and
        // could replace it.
        const QString err = errText(*cn);
        cn->rollbackTrans();
        busy.ready();
        mdProc::s_Msg(QStringLiteral("기존 분석데이터 삭제 실패. ") + target + CRLF + err);
        return;
    } else {
        cn->errors().clear();
        const bool started = cn->executeAsync(st.insert.run, st.insert.params());
        sbDebugPanel2->setText(QStringLiteral("분석데이터 생성 중..."));
        // repaint draws the status bar at once, so the "in progress" text is visible before the
        // wait begins.
        sbDebug->repaint();
        if (started) db::waitWhileExecuting(*cn);
        if (hold.gone()) {
            cn->errors().clear();
            if (cn->inTransaction() && !cn->rollbackTrans()) cn->errors().clear();
            return;
        }
        // The row count is taken right after the insert, before the commit and the statistics
        // statement use the same connection.
        const qint64 count = cn->resultAffected();
        // A failed insert and a failed commit share this branch. If the insert left an error the
        // commit is not tried, and in both cases the rollback also takes back the purge.
        if (!cn->errors().isEmpty() || !cn->commitTrans()) {
            result = QStringLiteral("분석데이터 생성 실패. ") + target + CRLF + errText(*cn);
            cn->rollbackTrans();
        } else {
            cn->errors().clear();
            // Statistics run after the commit, outside the unit of work, so a failure here cannot
            // undo the inserted rows. It is reported by passing -1 in place of the count.
            cn->execute(st.stats.run, st.stats.params());
            const bool statsFailed = !cn->errors().isEmpty();
            cn->errors().clear();
            result = compare::mkDataDoneText(statsFailed ? -1 : count);
            sbDebugPanel2->setText(QStringLiteral("분석데이터 생성 완료."));
        }
    }
    sbDebug->clearMessage();
    sbDebug->repaint();
    // Called before the message box, so the window is no longer marked busy while the user reads
    // it.
    busy.ready();
    mdProc::s_Msg(result);
}

// ---- compare list

void frmCompare::s_GetList()
{
    auto& g = app::gv();
    const db::ConnectionPtr cn = db::cns().rep;
    // A null connection, or one whose first recorded error means a lost connection, leads to
    // cmdCnR1_Click. The test has to come before the error list is cleared further down.
    if (!cn || (!cn->errors().isEmpty() && db::isConnectionLost(cn->errors().first()))) return cmdCnR1_Click();
    compare::TableName t;
    if (!analysisTable(QStringLiteral("조회 대상 (비교&튜닝대상) 작업테이블명을 입력해야 합니다."), &t)) return;
    mv_TabOwner = t.owner;
    mv_TabNm = t.table;

    grid::FlexGrid* grid = fgSQLGrid;
    BusyScope busy(this);
    // Declared after the busy scope, so the grid draws again before the window is ready
    struct Redraw {
        grid::FlexGrid* g;
        ~Redraw() { g->setRedraw(true); }
    } redraw{grid};
    if (const QString problem = tableProblem(*this, t); !problem.isEmpty()) {
        busy.ready();
        mdProc::s_Msg(problem);
        return;
    }
    if (!f_PrjValidate(QString())) return;

    mv_ListSQL.clear();
    compare::ListInput in;
    in.table = t;
    in.usePrj = chkUsePrj->isChecked();
    // Each choice is handed over as a pair: the text shown in the box and the name the window
    // holds for it.
    in.prj = {cbPrjNmR->currentText(), mv_PrjNmR};
    in.taskR = {cbTaskNmR->currentText(), mv_TaskNmR};
    in.execR = {cbExecNmR->currentText(), mv_ExecNmR};
    in.srcR = {cbSrcTypeR->currentText(), mv_SrcTypeR};
    in.taskT = {cbTaskNmT->currentText(), mv_TaskNmT};
    in.execT = {cbExecNmT->currentText(), mv_ExecNmT};
    in.srcT = {cbSrcTypeT->currentText(), mv_SrcTypeT};
    snapshotInput(in);
    // The field is overwritten only when the window has a function name; otherwise the input keeps
    // the value it was created with.
    if (!listHexFunction.isEmpty()) in.hexFunction = listHexFunction;
    const compare::SqlText s = compare::listStatement(in);
    // The statement has two forms: shown is the text for the panes and logs, while run goes to the
    // database together with its parameters.
    mv_ListSQL = s.shown;
    // Show-only mode leaves before the grid is cleared, so the rows of the previous list stay in
    // place.
    if (chkSO->isChecked()) {
        setOutText(s.shown);
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
        mdProc::s_BlinkCtl2(txtOut, 100, 0);
        txtOut->setFocus();
        return;
    }

    grid->setHiliteRow(0);
    grid->clear();
    // The grid goes back to one header row, one data row, one number column and one data column.
    // If the statement then fails, no rows of the old list are left under the new statement.
    grid->setRows(2);
    grid->setCols(2);
    grid->setFixedCols(1);
    s_fgVar(QStringLiteral("CLEAR"));
    cn->errors().clear();
    const db::RecordsetPtr rs = cn->execute(s.run, s.params());
    if (!rs || !cn->errors().isEmpty()) {
        busy.ready();
        mdProc::s_Msg(errText(*cn));
        setOutText(s.shown);
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
        return;
    }

    // The result is shown as it is: names in row 0, numbers in column 0, NULL empty.
    grid->setRedraw(false);
    grid->setSource(rs, false);
    grid->setFixedRows(1);   // an empty result left none: row 0 holds the column names again
    mv_ListFresh = true;
    const int n = int(rs->recordCount());
    if (n == 0) {
        grid->setRows(2);
        grid->setFixedRows(1);
        grid->setRowHeight(1, 10);   // the one empty row stays, all but invisible
        grid->setRedraw(true);
        setOutText(s.shown);
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
        busy.ready();
        mdProc::s_Msg(QStringLiteral("대상 SQL 결과 건수가 없습니다."));
    } else {
        // listGridRows sets the row count for n records. Row 1 gets its normal height back, since
        // an earlier empty result may have shrunk it to 10.
        grid->setRows(compare::listGridRows(n));
        grid->setRowHeight(1, 255);
        // The colour lists are column names, each followed by a colon. s_ColorGridCols takes no
        // arguments, so these lists and gv_CurGrid have to be set before it is called.
        g.gv_BlueTextCols = QStringLiteral("SAME_PLAN:TUNE_CHECK:");
        g.gv_RedTextCols = QStringLiteral("TUNE_STATUS:TUNE_STATUS2:");
        g.gv_YellowBackCols = QStringLiteral("TUNE_STATUS:");
        g.gv_BoldCols = QStringLiteral("PLAN_CHECK:SAME_PLAN:TUNE_CHECK:TUNE_STATUS:TUNE_STATUS2:");
        g.gv_CurGrid = grid;
        mdGrid::s_ColorGridCols();
        // Rows without a TO-BE statement: a mark in the grid only
        const int af = rs->fieldIndex(QStringLiteral("AF_SQL_ID")) + 1;
        // The field index counts from 0 and grid column 0 holds the row numbers, so field 4 is
        // grid column 5. A value of 0 means the result has no such field, and nothing is marked.
        if (af > 0) {
            const int keepRow = grid->row(), keepCol = grid->col();
            for (int r = 1; r <= n; ++r) {
                // Grid row r shows record r - 1, because row 0 holds the names. NULL and an empty
                // string both count as no TO-BE statement.
                if (!rs->cellIsNull(r - 1, af - 1) && !rs->cell(r - 1, af - 1).isEmpty()) continue;
                grid->setTextMatrix(r, af, QLatin1String(compare::NoRunMark));
                grid->setCellBackColor(r, af, compare::NoRunBack);
            }
            grid->setRow(keepRow);
            grid->setCol(keepCol);
        }
    }
    grid->setColWidth(0, 350);
    grid->setRedraw(true);
    g.gv_CurGrid = grid;
    // Makes the header row current, so no data row counts as selected after a fill; s_fgVar then
    // runs for that position.
    grid->setRow(0);
    s_fgVar(QString());
    // The fill made new columns, so the hide option has to be applied to them again. The call also
    // refreshes the script in the output pane.
    chkHidePrj_Click();
    if (n > 0) {
        sbDebugPanel3->setText(compare::listDoneText(n));
        mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
    }
}

// ---- plan-check flags

void frmCompare::flagBox(QCheckBox* box, int column)
{
    const QString v = box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    grid::FlexGrid* g = fgSQLGrid;
    const int row = g->row();
    // No mark is set while a row is being loaded into the boxes, when the column is unknown (0 or
    // less), or when the header row is current.
    if (!mv_RowLoading && column > 0 && column < g->cols() && row >= 1) {
        // The star marks a value not yet written: ticking the box turns the cell into "Y*". Batch
        // update finds rows by this second character, and it is cut off after the commit.
        g->setTextMatrix(row, column, v + QLatin1Char('*'));
        g->setCol(column);
        g->setCellForeColor(row, column, grid::clRed);
        g->setCellFontBold(row, column, true);
    }
    if (cmdCompUpd->isVisible() && cmdCompUpd->isEnabled()) cmdCompUpd->setFocus();
}

// While this box is on, the two finer results cannot be changed; turning it off opens both again.
void frmCompare::chkPlanCheck_Click()
{
    const bool on = chkPlanCheck->isChecked();
    chkSamePlan->setEnabled(!on);
    chkTuneChk->setEnabled(!on);
    flagBox(chkPlanCheck, app::gv().gv_CmpRow.col.PLAN_CHECK);
}

// A same plan rules out tuning, so turning this on clears and locks the tuning box and also ticks
// the plan check. Turning it off only unlocks the tuning box.
void frmCompare::chkSamePlan_Click()
{
    if (chkSamePlan->isChecked()) {
        chkTuneChk->setEnabled(false);
        chkTuneChk->setChecked(false);
        chkPlanCheck->setChecked(true);
    } else {
        chkTuneChk->setEnabled(true);
    }
    flagBox(chkSamePlan, app::gv().gv_CmpRow.col.SAME_PLAN);
}

// A tuning mark implies that the plan was checked, so chkPlanCheck is ticked along with it;
// clearing the mark leaves the plan check as it is.
void frmCompare::chkTuneChk_Click()
{
    if (chkTuneChk->isChecked()) chkPlanCheck->setChecked(true);
    flagBox(chkTuneChk, app::gv().gv_CmpRow.col.TUNE_CHECK);
}

void frmCompare::cmdCompUpd_Click()
{
    compare::TableName t;
    if (!analysisTable(QStringLiteral("튜닝 결과 Update 대상 테이블명을 입력해야 합니다."), &t)) return;
    const db::ConnectionPtr cn = db::cns().rep;
    if (!cn) return cmdCnR1_Click();
    mv_TabOwner = t.owner;
    mv_TabNm = t.table;
    if (const QString problem = tableProblem(*this, t); !problem.isEmpty()) {
        s_MousePoint(0);
        mdProc::s_Msg(problem);
        return;
    }
    grid::FlexGrid* g = fgSQLGrid;
    const bool batch = chkCmpUpdBatch->isChecked();
    // Batch runs over rows 1 to rows() - 1, a single update over the current row only. With the
    // header current, a single update gets 0 and stops below.
    const int first = batch ? 1 : g->row();
    const int last = batch ? g->rows() - 1 : g->row();
    if (first < 1) return;   // no listed row is current
    const QString ask = batch ? QStringLiteral("비교 결과 Flag 값을 Batch로 ") + CRLF + QStringLiteral("Update하시겠습니까?")
                              : QStringLiteral("비교 결과 Flag 값을 Update하시겠습니까?");
    if (mdProc::s_Msg(ask, app::MsgButtons::YesNo) != app::MsgAnswer::Yes) return;

    BusyScope busy(this);
    const int keep = g->row();
    g->setRedraw(false);
    app::CmpRow& row = app::gv().gv_CmpRow;
    const int cPlan = row.col.PLAN_CHECK, cSame = row.col.SAME_PLAN, cTune = row.col.TUNE_CHECK, cStatus = row.col.TUNE_STATUS;
    auto cell = [g](int r, int c) { return c > 0 ? g->textMatrix(r, c) : QString(); };
    const quint32 face = grid::clButtonFace;

    // One unit of work per click: a failure writes nothing and every mark stays.
    compare::SqlText stmt;
    // Ends the unit of work after a failure. The rollback comes before the message box, so no
    // transaction stays open while the user reads it. In batch mode the text names the row, and
    // the statement that failed goes to the output pane as well.
    auto fail = [&](const QString& number, const QString& desc, int r) {
        const QString suffix = batch ? QStringLiteral(" (") + QString::number(r) + QStringLiteral("번째 작업중 에러발생 )") : QString();
        if (cn->inTransaction()) cn->rollbackTrans();
        busy.ready();
        const QString text = QStringLiteral("UPDATE : ") + number + QStringLiteral(" - ") + desc + suffix + CRLF + CRLF + stmt.shown;
        setOutText(text);
        mdProc::s_Msg(text);
        g->setRedraw(true);
    };
    cn->errors().clear();
    if (!cn->beginTrans()) return fail(QString::number(cn->errNumber()), cn->errDescription(), first);
    for (int r = first; r <= last; ++r) {
        if (batch) {
            // Three one-character flags mean nothing is pending, so "Y", "N", "N" is skipped while
            // "Y*", "N", "N" is written. Rows without a number in column 0 are skipped too.
            if ((cell(r, cPlan).size() == 1 && cell(r, cSame).size() == 1 && cell(r, cTune).size() == 1) || g->textMatrix(r, 0).isEmpty())
                continue;
            sbDebug->showMessage(QString::number(r) + QStringLiteral(" / ") + QString::number(last) + QStringLiteral(" 처리중 ..."));
            repaint();
        }
        g->setRow(r);
        // The row has to be current and s_fgVar called before flagUpdate, which reads the other
        // row values through gv_CmpRow.
        s_fgVar(QString());
        // Batch takes the flags from the cells of each row; a single update takes them from the
        // three check boxes.
        const QString v1 = batch ? compare::flagValue(cell(r, cPlan)) : QString(chkPlanCheck->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        const QString v2 = batch ? compare::flagValue(cell(r, cSame)) : QString(chkSamePlan->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        const QString v3 = batch ? compare::flagValue(cell(r, cTune)) : QString(chkTuneChk->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        stmt = compare::flagUpdate(t, v1, v2, v3, [&row](const QString& f) { return row.value(f); });
        cn->errors().clear();
        qint64 affected = -1;
        cn->execute(stmt.run, stmt.params(), &affected);
        if (!cn->errors().isEmpty()) return fail(QString::number(cn->errNumber()), cn->errDescription(), r);
        // An update that matched no row counts as a failure and rolls everything back, rows
        // already done in this batch included. The start value -1 keeps an unreported count from
        // being read as zero.
        if (affected == 0) return fail(QStringLiteral("0"), QStringLiteral("일치하는 행이 없습니다."), r);
        if (!batch) setOutText(stmt.shown);
        g->setCol(0);
        g->setCellBackColor(r, 0, compare::flagRuleA(cell(r, cTune), cell(r, cStatus), cell(r, cPlan), face));
    }
    if (!cn->commitTrans()) return fail(QString::number(cn->errNumber()), cn->errDescription(), last);

    // The stars go only after the commit, so after a failure the pending rows can still be found.
    // "Y*" becomes "Y"; cells of any other length are left alone.
    for (int r = first; r <= last; ++r) {
        for (int c : {cPlan, cSame, cTune})
            if (c > 0 && g->textMatrix(r, c).size() == 2) g->setTextMatrix(r, c, g->textMatrix(r, c).left(1));
    }
    // The current row is now the last one written. It gets its final colour from flagRuleB, which
    // also receives the colour it has so far.
    const int cur = g->row();
    if (cur >= 1)
        g->setCellBackColor(cur, 0, compare::flagRuleB(cell(cur, cTune), cell(cur, cStatus), cell(cur, cPlan), g->cellBackColor(cur, 0), face));
    sbDebug->showMessage(QStringLiteral("Update 작업 종료."));
    g->setRedraw(true);
    // The loop moved the current row, so the user's row is selected again and s_fgVar called for
    // it.
    g->setRow(keep);
    s_fgVar(QString());
    busy.ready();
    mdProc::s_Msg(QStringLiteral("Update가 완료되었습니다."));
}
