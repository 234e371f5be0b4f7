// Profile and patch scripts and .PTD files of the compare window: the patch switch, the maker
// buttons, one row and all listed rows.
#include "compare/frmCompare.h"

#include "compare/ProfileMaker.h"
#include "compare/PtdFile.h"

#include "app/Globals.h"
#include "app/Launcher.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "repository/frmMenu1.h"
#include "sqltext/LayoutHold.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {
// Selects the one-row run in s_MakeSQLProf and s_MakePtd. With other mode texts those two make the
// row's file without a check or message of their own.
const QString kSingle = QStringLiteral("SINGLE");
const QString kCrLf = QStringLiteral("\r\n");

// A null connection counts as closed. The local copy of the shared pointer keeps the connection
// alive between the two tests.
bool repOpen()
{
    const db::ConnectionPtr cn = db::cns().rep;
    return cn && cn->isOpen();
}

} // namespace

// ---- patch switch and category

void frmCompare::mnuUseSQLPatch_Click()
{
    // QAction toggles its own mark on a user's trigger; a call from code toggles it here.
    if (!sender()) mnuUseSQLPatch->setChecked(!mnuUseSQLPatch->isChecked());
    s_ApplyPatchMark();
}

// Reads the new state from the menu mark, so the mark must be set before the call. The global
// flag, the run type and the button caption are changed together here to keep them on the same
// kind.
void frmCompare::s_ApplyPatchMark()
{
    const bool patch = mnuUseSQLPatch->isChecked();
    app::gv().gv_UseSQLPatch = patch;
    mv_ProfTpl.clear();   // the next script builds the template of the new kind
    mv_ProfRunType = patch ? QStringLiteral("PLSQL_PATCH_QXM") : QStringLiteral("PLSQL_PROFILE_QXM");
    cmdMakeProf->setText(patch ? QStringLiteral("Make Patch") : QStringLiteral("Make Profile"));
    cmdMakeProf->setToolTip(QStringLiteral("Make ASIS SQL Profile File to apply outline hint"));
}

void frmCompare::mnuProfCatAFUser_Click()
{
    if (!sender()) mnuProfCatAFUser->setChecked(!mnuProfCatAFUser->isChecked());
}

// ---- maker buttons

void frmCompare::cmdMakeProf_MouseDown()
{
    const grid::FlexGrid* g = fgSQLGrid;
    // Row 0 is the header. A row whose column 1 is blank holds no statement, so the menu stays
    // closed for it.
    if (g->row() >= 1 && !g->textMatrix(g->row(), 1).isEmpty())
        frmMenu1::popup(frmMenu1::instance()->mnuCmdMkProf, QCursor::pos());
}

void frmCompare::cmdMakePtd_MouseDown()
{
    const grid::FlexGrid* g = fgSQLGrid;
    if (g->row() >= 1 && !g->textMatrix(g->row(), 1).isEmpty())
        frmMenu1::popup(frmMenu1::instance()->mnuCmdMkPTD, QCursor::pos());
}

// ---- the outputs of a row

compare::BindProfOut frmCompare::f_BindProfOut(const QString& sqlText, const QStringList* bindLines,
                                               const compare::OutlineRow& outline)
{
    const auto& g = app::gv();
    // The template is built on first use and kept in the member, so a batch fills the same
    // template for row after row instead of building it again.
    if (mv_ProfTpl.isEmpty()) mv_ProfTpl = compare::profileTemplate(g.gv_UseSQLPatch, mnuProfCatAFUser->isChecked());
    // Name, category and description come from the shared row record, so the record must already
    // hold the wanted row when this is called.
    const app::CmpRow& r = g.gv_CmpRow;
    compare::ProfileValues v;
    v.name = compare::profileName(mdProc::f_DateToStamp(compare::makerNow()), r.BASE_SQL_ID);
    v.category = r.AF_DBUSER;
    v.desc = compare::profileDesc(r.PRJ_NM, r.AF_DBUSER, r.BASE_SQL_ID, g.gv_ComputerName);
    v.sqlText = sqlText;
    return compare::bindProfOutputs(mv_ProfTpl, bindLines, outline, v);
}

// Collects the texts of the row held in the shared record. Each f_Get call with OUT_STRING leaves
// its result in mv_Out members, which are copied at once into t. A makerReader, when set, replaces
// the whole read, including the setting of makerWritesBinds_. Without plans the two plan fields
// stay empty.
frmCompare::MakerTexts frmCompare::readMakerRow(bool withPlans)
{
    if (makerReader) return makerReader(withPlans);
    // The .PTD carries the plans and the binds; the profile script neither.
    makerWritesBinds_ = withPlans;
    MakerTexts t;
    f_GetSQL(QStringLiteral("OUT_STRING"));
    t.sql = mv_OutSQL;
    if (withPlans) {
        f_GetPlan(QStringLiteral("OUT_STRING"));
        t.planAsis = mv_OutPlanAsis;
        t.planTobe = mv_OutPlanTobe;
    }
    // This one call supplies three texts: the binds, the hints and the profile script.
    f_GetBindProf(QStringLiteral("OUT_STRING"));
    t.bind = mv_OutBind;
    t.hint = mv_OutHint;
    t.prof = mv_OutProf;
    return t;
}

QString frmCompare::f_GetPtdBody(const QString& tabName, const QString& text)
{
    return compare::f_GetPtdBody(tabName, text);
}

// ---- SQL profile / patch scripts

compare::RowResult frmCompare::makeProfRow(int row, bool single, QString* failed)
{
    const auto& g = app::gv();
    // Must come before the reads: it puts the keys of this row into the shared record, which also
    // supplies the ids for the file name and the failure text below.
    s_SetStrVal(row, QStringLiteral("SET"));
    // The list is tested right after the reads, so an entry left from an earlier row would fail
    // this one.
    rowReadFails_.clear();
    const MakerTexts t = readMakerRow(false);
    if (!rowReadFails_.isEmpty()) {
        if (failed) *failed = compare::rowFailureText(row, g.gv_CmpRow.BF_SQL_ID, rowReadFails_);
        return compare::RowResult::Failed;
    }
    // A single run shows the script in the log window and writes no file, so it needs no folder.
    if (single) {
        frmLOG::s_ShowText(t.prof, frmLOG::Style::KeyColor, this);
        return compare::RowResult::Written;
    }
    // Each row is tested by its own outline: a row without one gets no file.
    if (t.prof.isEmpty()) return compare::RowResult::Skipped;
    const app::CmpRow& r = g.gv_CmpRow;
    // The folder is not created here; makeAllRows does that before it starts the walk. The name
    // carries the row number, which keeps rows made within the same second apart.
    const QString path = compare::makerFolder(g.gv_LogDir, mv_PrjNmR, mv_TaskNmT, mv_ExecNmT, true) + u'/'
        + compare::profileFileName(row, mdProc::f_DateToStamp(compare::makerNow()), r.BF_SQL_ID, r.BF_PHV, r.AF_SQL_ID);
    if (mdFile::f_WriteFile(path, t.prof)) return compare::RowResult::Written;
    if (failed) *failed = compare::fileFailureText(path);
    return compare::RowResult::Failed;
}

void frmCompare::s_MakeSQLProf(int row, const QString& mode)
{
    const bool single = mode == kSingle;
    if (single) {
        // Tested before the selection, so an empty hint box ends the single run with its own
        // message and takes the focus.
        if (txtHintProfR1->toPlainText().trimmed().isEmpty()) {
            mdProc::s_Msg(app::gv().gv_UseSQLPatch ? QStringLiteral("대상 SQL Patch 값이 없습니다.")
                                                   : QStringLiteral("대상 SQL Profile 값이 없습니다."));
            txtHintProfR1->setFocus();
            return;
        }
        if (!f_PrjValidate(QStringLiteral("PRJ_INFO"))) return;
    }
    QString failed;
    const compare::RowResult res = makeProfRow(row, single, &failed);
    if (!single) return;
    const QString kind = app::gv().gv_UseSQLPatch ? QStringLiteral("SQL Patch") : QStringLiteral("SQL Profile");
    if (res == compare::RowResult::Failed) {
        // The status bar gets the failure cut to its one-line form, while the message box shows
        // the full text.
        sbDebug->showMessage(kind + QStringLiteral(" 스크립트 생성 실패 : ") + compare::statusLine(failed));
        mdProc::s_Msg(failed);
        return;
    }
    sbDebug->showMessage(kind + QStringLiteral(" 스크립트 생성 완료."));
}

void frmCompare::showMakerProgress(int count)
{
    // A range of 0 to 0 would turn the bar into Qt's endless busy display, hence a maximum of at
    // least 1.
    pbDebug->setRange(0, qMax(count, 1));
    pbDebug->setValue(0);
    pbDebug->setGeometry(0, 0, sbDebug->width(), sbDebug->height());   // over the status bar, its top and width
    pbDebug->raise();
    pbDebug->setVisible(true);
}

namespace {
// The walk shared by both batches
compare::BatchResult runBatch(frmCompare* w, int count, const QString& folderFailure,
                              const std::function<compare::RowResult(int, QString*)>& makeRow)
{
    grid::FlexGrid* g = w->fgSQLGrid;
    QProgressBar* bar = w->pbDebug;
    // With 1000 rows the step is 5, which gives 200 repaints. With 150 rows the division yields 0
    // and qMax lifts it to 1, which also keeps the modulo below from dividing by zero.
    const int step = qMax(1, count / 200);   // repaint the bar about 200 times
    compare::BatchWalk walk;
    walk.hasRowNumber = [g](int i) { return !g->textMatrix(i, 0).trimmed().isEmpty(); };
    walk.makeRow = makeRow;
    walk.progress = [bar, step, count](int i) {
        bar->setValue(i);
        // repaint() draws at once instead of waiting for the event loop. The test against count
        // draws the last row even when it falls between two steps.
        if (i % step == 0 || i == count) bar->repaint();
    };
    // Each row passes through the plan panes; they are laid out once, for the row they hold at the end.
    const sqltext::LayoutHold hold{w->txtPlanOC1, w->txtPlanNC1};
    // hold lives until the walk has returned, so the panes stay held for the whole batch. A folder
    // failure is handed on as text; an empty text means the folder is there.
    return compare::walkBatch(count, walk, folderFailure);
}

// The list holds at least two rows: the current row is past row 2, or row 2 has a row number.
bool listed(const grid::FlexGrid* g)
{
    // A header and one data row give rows() = 2, so with row 1 current the result is false and the
    // batch is refused.
    return g->row() > 2 || (g->rows() > 2 && !g->textMatrix(2, 0).isEmpty());
}
} // namespace

void frmCompare::s_AllMkProf()
{
    makeAllRows(QStringLiteral("AS-IS SQL의 Profile 생성 작업을 시작하시겠습니까?"), true,
                [this](int i, QString* failed) { return makeProfRow(i, false, failed); },
                QStringLiteral("SQL Profile 일괄 생성 작업이 완료되었습니다."), false);
}

// Every listed row through one maker: checks, question, folder, progress, the first failure and the end
void frmCompare::makeAllRows(const QString& question, bool profiles,
                             const std::function<compare::RowResult(int, QString*)>& makeRow, const QString& done,
                             bool tellWhileBusy)
{
    // Without an open repository the connect button's handler runs instead, and the batch ends
    // here; it does not resume after connecting.
    if (!repOpen()) return cmdCnR1_Click();
    const auto& g = app::gv();
    grid::FlexGrid* grid = fgSQLGrid;
    if (!listed(grid)) {
        mdProc::s_Msg(QStringLiteral("대상 목록이 없습니다."));
        return txtOut->setFocus();
    }
    if (!f_PrjValidate(QStringLiteral("PRJ_INFO"))) return txtOut->setFocus();
    // The header is left out: a grid of 11 rows gives a count of 10, and the rows run from 1 to
    // count.
    const int count = grid->rows() - 1;
    if (mdProc::s_Msg(QStringLiteral(" 총 ") + QString::number(count) + QStringLiteral("건의 대상에 대해 ") + kCrLf + question,
                      app::MsgButtons::YesNo)
        != app::MsgAnswer::Yes)
        return txtOut->setFocus();

    // Declared before the two lambdas because they capture it by reference; they read the values
    // it has when they are called, after the batch.
    compare::BatchResult result;
    // The row makers work out their folder from the same values, so the folder made here is the
    // one they write to.
    const QString folder = compare::makerFolder(g.gv_LogDir, mv_PrjNmR, mv_TaskNmT, mv_ExecNmT, profiles);
    auto tell = [&] {
        if (!result.firstFailure.isEmpty()) mdProc::s_Msg(result.firstFailure);
        mdProc::s_Msg(compare::batchEndText(done, result));
    };
    // The status bar keeps the outcome: the end text, counts included, on one line
    auto showOutcome = [&] { sbDebug->showMessage(compare::statusLine(compare::batchEndText(done, result))); };
    {
        // The hourglass over the program while the batch runs
        WaitPointer busy;
        // Returns the level that could not be made, or an empty text on success. A failure does
        // not end the run here but goes into the walk, so the end text and the clean-up below
        // still follow.
        const QString failedLevel = compare::makeMakerFolder(g.gv_LogDir, folder);
        showMakerProgress(count);
        result = runBatch(this, count, failedLevel.isEmpty() ? QString() : compare::folderFailureText(failedLevel), makeRow);
        // The rows loaded their own keys into the shared record; this full load brings it back to
        // the grid's current row.
        s_fgVar(QString());
        // Hidden before the outcome is shown, because the bar lies over the status bar.
        pbDebug->setVisible(false);
        showOutcome();
        if (QFileInfo(folder).isDir()) app::openPath(folder);
        // The .PTD batch gives its messages while the hourglass is still up, the profile batch
        // after the block has ended it.
        if (tellWhileBusy) tell();
    }
    if (!tellWhileBusy) tell();
    txtOut->setFocus();
}

// ---- .PTD files

compare::RowResult frmCompare::makePtdRow(int row, bool single, QString* failed)
{
    const auto& g = app::gv();
    s_SetStrVal(row, QStringLiteral("SET"));
    rowReadFails_.clear();
    const MakerTexts t = readMakerRow(true);
    // A row whose SQL text or plans could not be read gets no file that looks complete.
    if (!rowReadFails_.isEmpty()) {
        if (failed) *failed = compare::rowFailureText(row, g.gv_CmpRow.BF_SQL_ID, rowReadFails_);
        return compare::RowResult::Failed;
    }
    compare::PtdTexts p;
    p.sql = t.sql;
    p.oldPlan = t.planAsis;
    p.newPlan = t.planTobe;
    p.hints = t.hint;
    p.profile = t.prof;
    p.binds = t.bind;
    // Taken once, so the stamp inside the file and the one in its name agree even when the second
    // changes in between.
    const QString stamp = mdProc::f_DateToStamp(compare::makerNow());
    const QString text = compare::ptdFileText(p, g.gv_RepOwner, stamp);

    const QString folder = compare::makerFolder(g.gv_LogDir, mv_PrjNmR, mv_TaskNmT, mv_ExecNmT, false);
    // A batch has its folder from makeAllRows; a single run must make its own before writing.
    if (single) {
        if (const QString level = compare::makeMakerFolder(g.gv_LogDir, folder); !level.isEmpty()) {
            if (failed) *failed = compare::folderFailureText(level);
            return compare::RowResult::Failed;
        }
    }
    const app::CmpRow& r = g.gv_CmpRow;
    // The name starts with 0 for a single run and with the grid row number in a batch.
    const QString path = folder + u'/'
        + compare::ptdFileName(single ? QStringLiteral("0") : QString::number(row), stamp, r.BF_SQL_ID, r.BF_PHV,
                               r.AF_SQL_ID, r.AF_PHV);
    if (mdFile::f_WriteFile(path, text)) return compare::RowResult::Written;
    if (failed) *failed = compare::fileFailureText(path);
    return compare::RowResult::Failed;
}

void frmCompare::s_MakePtd(int row, const QString& mode)
{
    const bool single = mode == kSingle;
    if (single && !f_PrjValidate(QStringLiteral("PRJ_INFO"))) return;
    QString failed;
    const compare::RowResult res = makePtdRow(row, single, &failed);
    if (!single) return;
    if (res == compare::RowResult::Failed) {
        sbDebug->showMessage(QStringLiteral("Orange용 .PTD 파일 생성 실패 : ") + compare::statusLine(failed));
        mdProc::s_Msg(failed);
        setOutText(failed);
    } else {
        sbDebug->showMessage(QStringLiteral("Orange용 .PTD 파일 생성 완료."));
    }
    // Reached after a failure too: the folder opens whenever it exists, also when this row's file
    // was not written.
    const auto& g = app::gv();
    const QString folder = compare::makerFolder(g.gv_LogDir, mv_PrjNmR, mv_TaskNmT, mv_ExecNmT, false);
    if (QFileInfo(folder).isDir()) app::openPath(folder);
}

void frmCompare::s_AllMkPTD()
{
    makeAllRows(QStringLiteral("Orange PTD 파일 생성 작업을 시작하시겠습니까?"), false,
                [this](int i, QString* failed) { return makePtdRow(i, false, failed); },
                QStringLiteral("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다."), true);
}
