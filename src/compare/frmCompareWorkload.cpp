// Workload selection of the compare window: project, task and run lists and their counts, the
// connection buttons and the condition texts, the entry checks and the analysis-table guard.
#include "compare/frmCompare.h"

#include "compare/ActionScripts.h"
#include "compare/AnalysisTable.h"
#include "compare/frmSQL.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Text.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/FormWidgets.h"
#include "repository/frmMenu1.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {
const QString CRLF = QStringLiteral("\r\n");
// Sits at index 0 whenever a task or execution list holds it. fillTasks compares the project text
// with it, while fillExecs recognises it by position alone, so it must stay the first entry.
const QString ALL = QStringLiteral("[ALL]");

using grid::form::px;

// Changes the Base role in a copy of the widget's palette, so its other colours are kept.
void setBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
using grid::form::buttonFace;

// A combo's choice: an edited text that is not one of its entries is no choice.
int chosenIndex(const QComboBox* cb)
{
    // Typing into an editable combo can leave currentIndex on the entry chosen before. With entry
    // 2 "T1" selected and the text edited to "T1x", the index is still 2 but the texts differ, so
    // the result is -1. A fixed list simply returns its index, which is -1 when nothing is
    // selected.
    const int i = cb->currentIndex();
    if (cb->isEditable() && (i < 0 || cb->itemText(i) != cb->currentText())) return -1;
    return i;
}
} // namespace

using compare::runStmt;

// ---- workload selection

void frmCompare::fillTasks(QComboBox* tasks, const QString& kind, const QString& failLabel)
{
    // Only appends to the list, so callers clear it first. The kind goes into the query as given,
    // and failLabel prefixes the message when the query fails.
    const QString project = cbPrjNmR->currentText();
    const compare::Stmt s = compare::taskListStmt(app::gv().gv_RepOwner, project, kind);
    db::RecordsetPtr rs;
    const QString err = runStmt(db::cns().rep, s.sql, s.params(), &rs);
    if (!err.isEmpty()) {
        mdProc::s_Msg(failLabel + err);
    } else {
        // Added before the rows so that it gets index 0. A named project without tasks leaves the
        // list empty, whereas the [ALL] project gets this entry even when no row comes back.
        if ((rs && rs->recordCount() > 0) || project == ALL) tasks->addItem(ALL);
        if (rs)
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) tasks->addItem(rs->value(0));
    }
    // The [ALL] project selects [ALL] itself, a named one its first real task. Rows A and B give
    // [ALL], A, B and index 1 selects A. After a failed query or an empty result the count is 0,
    // so nothing is selected and no handler runs.
    const int want = project == ALL ? 0 : 1;
    if (want < tasks->count()) {
        tasks->setCurrentIndex(want);
        // This call carries the choice on to the execution list of the same row, through
        // fillExecs.
        if (tasks == cbTaskNmR) cbTaskNmR_Click();
        else cbTaskNmT_Click();
    }
}

void frmCompare::cbPrjNmR_Click()
{
    // The execution lists are cleared here too, because a project without tasks never reaches
    // fillExecs and would otherwise keep the executions of the previous project.
    for (QComboBox* cb : {cbTaskNmR, cbTaskNmT, cbExecNmR, cbExecNmT}) {
        cb->clear();
        cb->setEditText(QString());
    }
    fillTasks(cbTaskNmR, QStringLiteral("ASIS"), QStringLiteral("Get TASK_Name (AS-IS) : "));
    fillTasks(cbTaskNmT, QStringLiteral("TOBE"), QStringLiteral("Get TASK_Name (TO-BE) : "));
    // Comes after both fills, whose nested handlers write task and execution names to the same
    // pane.
    setOutText(cbPrjNmR->currentText());
    cbPrjNmR->setToolTip(cbPrjNmR->currentText());
}

// Refills the AS-IS row only; the TO-BE lists keep their entries and selection.
void frmCompare::cbTaskGBR_Click()
{
    cbTaskNmR->clear();
    cbExecNmR->clear();
    cbExecNmR->setEditText(QString());
    // The dash is dropped to get the form the queries use: "AS-IS" becomes "ASIS". The caption
    // with its dash is kept for the error label.
    const QString kind = cbTaskGBR->currentText().remove(QLatin1Char('-')).trimmed();
    fillTasks(cbTaskNmR, kind, QStringLiteral("Get TASK_Name (") + cbTaskGBR->currentText() + QStringLiteral(") : "));
    setOutText(cbPrjNmR->currentText());
    cbPrjNmR->setToolTip(cbPrjNmR->currentText());
}

void frmCompare::fillExecs(QComboBox* tasks, QComboBox* execs, const QString& kind, const QString& failLabel)
{
    execs->clear();
    execs->setEditText(QString());
    // Picks the handler by comparing pointers, so execs has to be one of the two execution combos
    // of this window.
    auto execClick = [this, execs] {
        if (execs == cbExecNmR) cbExecNmR_Click();
        else cbExecNmT_Click();
    };
    // Covers both [ALL] at index 0 and no selection at -1. Neither names a single task, so no
    // query is run and [ALL] is the only execution offered.
    if (tasks->currentIndex() <= 0) {
        execs->addItem(ALL);
        execs->setCurrentIndex(0);
        execClick();
    } else {
        const compare::Stmt s = compare::execListStmt(app::gv().gv_RepOwner, cbPrjNmR->currentText(), tasks->currentText(), kind);
        db::RecordsetPtr rs;
        const QString err = runStmt(db::cns().rep, s.sql, s.params(), &rs);
        if (!err.isEmpty()) {
            mdProc::s_Msg(failLabel + err);
        } else if (rs && rs->recordCount() > 0) {
            execs->addItem(ALL);
            for (rs->moveFirst(); !rs->eof(); rs->moveNext()) execs->addItem(rs->value(0));
            // The first real execution is preselected, not [ALL]: rows 10 and 20 give [ALL], 10,
            // 20 and index 1 selects 10. If the loop added no row, the lone [ALL] is taken out
            // again and the list ends up empty.
            if (execs->count() > 1) {
                execs->setCurrentIndex(1);
                execClick();
                setOutText(execs->currentText());
            } else {
                execs->removeItem(0);
            }
        }
    }
    setOutText(tasks->currentText());
    tasks->setToolTip(tasks->currentText());
}

void frmCompare::cbTaskNmR_Click()
{
    fillExecs(cbTaskNmR, cbExecNmR, cbTaskGBR->currentText().remove(QLatin1Char('-')).trimmed(),
              QStringLiteral("GET Execution Name (AS-IS) : "));
}

// The kind is fixed for this row, while the AS-IS row takes its kind from cbTaskGBR.
void frmCompare::cbTaskNmT_Click()
{
    fillExecs(cbTaskNmT, cbExecNmT, QStringLiteral("TOBE"), QStringLiteral("GET Execution Name (TO-BE) : "));
}

void frmCompare::cbExecNmR_Click()
{
    setOutText(cbExecNmR->currentText());
    cbExecNmR->setToolTip(cbExecNmR->currentText());
}

void frmCompare::cbExecNmT_Click()
{
    setOutText(cbExecNmT->currentText());
    cbExecNmT->setToolTip(cbExecNmT->currentText());
}

void frmCompare::cmdCntBF_Click() { s_GetPrjCnt(cbTaskGBR->currentText().remove(QLatin1Char('-'))); }
void frmCompare::cmdCntAF_Click() { s_GetPrjCnt(QStringLiteral("TOBE")); }

void frmCompare::s_GetPrjCnt(const QString& kind)
{
    BusyScope busy(this);
    // Has to run before the input is filled: it refreshes the mv_ members read below. On a failed
    // check it has already shown its message, so this just returns.
    if (!f_PrjValidate(QString())) return;
    const bool asis = kind == QLatin1String("ASIS");
    compare::CountInput in;
    in.kind = kind;
    in.usePrj = chkUsePrj->isChecked();
    in.project = mv_PrjNmR;
    in.task = asis ? mv_TaskNmR : mv_TaskNmT;
    in.exec = asis ? mv_ExecNmR : mv_ExecNmT;
    in.source = asis ? mv_SrcTypeR : mv_SrcTypeT;
    in.snapOn = (asis ? chkSnapDTR : chkSnapDTT)->isChecked();
    in.snapOp = (asis ? cbSnapDTR : cbSnapDTT)->currentText();
    in.snapStamp = mdProc::f_DateToStamp((asis ? dpSnapDTR : dpSnapDTT)->dateTime());
    const compare::Stmt s = compare::countStmt(app::gv().gv_RepOwner, in);
    db::RecordsetPtr rs;
    const QString err = runStmt(db::cns().rep, s.sql, s.params(), &rs);
    if (!err.isEmpty()) {
        mdProc::s_Msg(err);
        return;
    }
    // A result without a row is reported as a count of 0.
    const QString count = rs && !rs->eof() ? rs->value(0) : QStringLiteral("0");
    frmLOG* log = frmLOG::s_ShowText(compare::countReport(in, count), frmLOG::Style::KeyColor, this);
    if (log) {
        // The log is placed in screen coordinates, a little below the top edge of the grid, and
        // keeps its own width. Nothing is moved if no log window was returned.
        const QPoint top = fgSQL->mapToGlobal(QPoint(0, 0));
        log->setGeometry(px(5000), top.y() + px(300), log->width(), px(5000));
    }
}

void frmCompare::cmdRePrjNmR_Click() { frmMenu1::popPrjMan(this, QCursor::pos()); }

// Switches between two states: with the cover on, the selection widgets are hidden behind
// txtDisable and disabled; with it off, they are usable again. The covered widgets are disabled as
// well, so the keyboard cannot reach them either.
void frmCompare::setCover(bool on)
{
    if (on) {
        // Over the project, kind, task, execution and source of both rows; the snapshot time and the
        // count buttons stay free. What it covers takes no clicks.
        txtDisable->setGeometry(px(120), px(210), cbSrcTypeR->geometry().right() + 1 - px(120), px(945));
        txtDisable->setVisible(true);
        txtDisable->setEnabled(false);
        txtDisable->raise();
        for (QWidget* w : covered_) w->setEnabled(false);
    } else {
        // The frame comes first, since in Qt a child stays disabled for as long as its parent is.
        frPrjInfo->setEnabled(true);
        txtDisable->setVisible(false);
        txtDisable->setEnabled(false);
        txtDisable->resize(px(30), px(30));
        txtDisable->raise();
        for (QWidget* w : covered_) w->setEnabled(true);
    }
}

void frmCompare::chkUsePrj_Click()
{
    // The cover is the inverse of the check box: unchecked means the project selection is not used
    // and gets covered.
    setCover(!chkUsePrj->isChecked());
    if (fgSQL->isVisible()) fgSQL->setFocus();
}

void frmCompare::chkSetTBUser_Click()
{
    // The box is enabled before it is given the focus, because a disabled widget cannot take it.
    // When switched off, the focus moves to the output pane.
    const bool on = chkSetTBUser->isChecked();
    txtSetTBUser->setEnabled(on);
    setBack(txtSetTBUser, on ? QColor(Qt::white) : buttonFace());
    if (on) txtSetTBUser->setFocus();
    else txtOut->setFocus();
}

void frmCompare::chkUseCmpEPlan_Click()
{
    // The tooltip doubles as the text to show. It must be in the pane before the colouring, which
    // works on the pane's content.
    setOutText(chkUseCmpEPlan->toolTip());
    mdSQL::s_SQLKeyColor(txtOut, 0, 0, false);
}

void frmCompare::txtMkTab_Click() { setOutText(txtMkTab->text()); }
// Normalises the name when the box is left: " my_tab " becomes "MY_TAB".
void frmCompare::txtMkTab_LostFocus() { txtMkTab->setText(txtMkTab->text().trimmed().toUpper()); }
void frmCompare::txtTabTag_Click() { setOutText(CRLF + txtTabTag->toolTip()); }

// ---- connections and condition texts

void frmCompare::showLogin(const QString& role)
{
    // The dialog places itself beside a visible caller and fills this window's boxes after a login.
    if (app::hooks().openLogin) app::hooks().openLogin(role, this);
}

void frmCompare::cmdCnR1_Click() { showLogin(QStringLiteral("R3")); }
void frmCompare::cmdCnA1_Click() { showLogin(QStringLiteral("AS")); }
void frmCompare::cmdCnT1_Click() { showLogin(QStringLiteral("TO")); }

namespace {
// Shared by both condition check boxes. Enabling comes before setFocus, which has no effect on a
// disabled box; switching off leaves the typed text in place.
void conditionBox(QCheckBox* chk, QTextEdit* box)
{
    const bool on = chk->isChecked();
    setBack(box, on ? QColor(Qt::white) : buttonFace());
    box->setEnabled(on);
    if (on) box->setFocus();
}
} // namespace

void frmCompare::chkAddCon_Click() { conditionBox(chkAddCon, txtAddCon); }
void frmCompare::chkAddConSel_Click() { conditionBox(chkAddConSel, txtAddConSel); }

QString frmCompare::addConPath(const QString& file) const
{
    // A configuration folder /cfg and the file AddCon.Select.SQL give
    // /cfg/4.Tuning/AddCon.Select.SQL.
    return QDir(app::gv().gv_ConfigDir).filePath(QStringLiteral("4.Tuning/") + file);
}

// Replaces the box's content with the stored default. Clearing comes first, so a missing or blank
// file leaves the box empty and edits made there are lost either way.
void frmCompare::resetAddCon(QTextEdit* box, const QString& file)
{
    box->clear();
    const QString path = addConPath(file);
    const QString text = mdFile::f_ReadFile(path, false, false);
    if (!QFileInfo::exists(path) || text.trimmed().isEmpty()) return;
    // The text is const and replace works in place, hence the copy.
    box->setPlainText(QString(text).replace(CRLF, QStringLiteral("\n")));
    mdSQL::s_SQLKeyColor(box, 0, 0, false);
}

void frmCompare::cmdAddConRt_Click() { resetAddCon(txtAddCon, QStringLiteral("AddCon.Creation.SQL")); }
void frmCompare::cmdAddConRtSel_Click() { resetAddCon(txtAddConSel, QStringLiteral("AddCon.Select.SQL")); }

void frmCompare::txtAddCon_Click()
{
    setOutText(app::crlfText(txtAddCon));
    app::gv().gv_ApplyTextBox = txtAddCon;
}

// Shows the condition with its colours, where txtAddCon_Click passes plain text. Both register
// their box in gv_ApplyTextBox, so the box clicked last is the one held there.
void frmCompare::txtAddConSel_Click()
{
    txtOut->setHtml(sqltext::coloredHtml(txtAddConSel->document()));
    app::gv().gv_ApplyTextBox = txtAddConSel;
}

// ---- validation and the table guard

compare::ValidateInput frmCompare::validateInput() const
{
    // Gathers the state of the widgets into plain values and judges nothing; the rules are applied
    // by prjValidate. Values of switched-off options are copied too, next to their flags.
    compare::ValidateInput in;
    // The object name travels along so that a failed check can name the widget to focus. A typed
    // text that matches no entry arrives with index -1 but with its text intact.
    auto pick = [](QComboBox* cb, QLabel* lbl) {
        return compare::Pick{cb->objectName(), lbl->text(), chosenIndex(cb), cb->currentText()};
    };
    in.usePrj = chkUsePrj->isChecked();
    in.prj = pick(cbPrjNmR, lblPrjNmR);
    in.taskR = pick(cbTaskNmR, lblTaskNmR);
    in.execR = pick(cbExecNmR, lblExecNmR);
    in.srcR = pick(cbSrcTypeR, lblSrcTypeR);
    in.taskT = pick(cbTaskNmT, lblTaskNmT);
    in.execT = pick(cbExecNmT, lblExecNmT);
    in.srcT = pick(cbSrcTypeT, lblSrcTypeT);
    in.taskGbR = cbTaskGBR->currentText();
    in.planCompSelIndex = cbPlanCompSel->currentIndex();
    in.planCompSel = cbPlanCompSel->currentText();
    // The fifth value tells whether the last entry of the range list is chosen: with three
    // entries, that is index 2. The values are positional and must follow the member order of
    // NumberRow.
    auto row = [](QCheckBox* chk, QComboBox* op, QComboBox* range, QLineEdit* value) {
        return compare::NumberRow{chk->isChecked(), chk->text(), op->currentText(), range->currentText(),
                                  range->currentIndex() == range->count() - 1, value->text(), value->objectName()};
    };
    in.exe = row(chkSelExeR1, cbSelExe1R1, cbSelExe2R1, txtSelExeR1);
    in.elap = row(chkSelElapTmR1, cbSelElapTm1R1, cbSelElapTm2R1, txtSelElapTmR1);
    in.bgets = row(chkSelBGetsR1, cbSelBGets1R1, cbSelBGets2R1, txtSelBGetsR1);
    // For conditions that have a single value and no operator or range list.
    auto bound = [](QCheckBox* chk, QLineEdit* value) {
        return compare::BoundRow{chk->isChecked(), chk->text(), value->text(), value->objectName()};
    };
    in.elapSum = bound(chkSelElapTmSumR1, txtSelElapTmSumR1);
    in.bgetsSum = bound(chkSelBGetsSumR1, txtSelBGetsSumR1);
    in.ratioOn = chkCompRatio->isChecked();
    in.ratioCaption = chkCompRatio->text();
    in.ratioTm = txtCompRatioTmR1->text();
    in.ratioBuff = txtCompRatioBuffR1->text();
    in.addConSelOn = chkAddConSel->isChecked();
    in.addConSel = app::crlfText(txtAddConSel);
    in.ordByOn = chkOrdBy->isChecked();
    in.ordByIndex = cbOrdBy->currentIndex();
    in.ordBy = cbOrdBy->currentText();
    in.ordByAsc = cbOrdByASC->currentText();
    in.maxRows = bound(chkMaxRowCnt, txtMaxRowCnt);
    in.planCompIndex = cbPlanComp->currentIndex();
    in.planComp = cbPlanComp->currentText();
    in.useCmpEPlan = chkUseCmpEPlan->isChecked();
    in.addConOn = chkAddCon->isChecked();
    in.addCon = app::crlfText(txtAddCon);
    return in;
}

bool frmCompare::f_PrjValidate(const QString& mode)
{
    // Starts from the current selection, so whatever prjValidate leaves alone keeps its earlier
    // value. The order here must match the members of SelectionValues.
    compare::SelectionValues keep{mv_PrjNmR, mv_TaskNmR, mv_ExecNmR, mv_SrcTypeR, mv_TaskNmT, mv_ExecNmT, mv_SrcTypeT};
    const compare::ValidateResult r = compare::prjValidate(mode, validateInput(), keep);
    // Copied back before the result is looked at, so the members and both tails are overwritten
    // even when the check fails. Code that uses them should first test the returned value.
    mv_PrjNmR = keep.prjNmR;
    mv_TaskNmR = keep.taskNmR;
    mv_ExecNmR = keep.execNmR;
    mv_SrcTypeR = keep.srcTypeR;
    mv_TaskNmT = keep.taskNmT;
    mv_ExecNmT = keep.execNmT;
    mv_SrcTypeT = keep.srcTypeT;
    mv_InnerTail = r.innerTail;
    mv_OuterTail = r.outerTail;
    if (!r.ok) {
        mdProc::s_Msg(r.message);
        // The name comes from the object names collected in validateInput; if no child carries it,
        // the focus stays where it is.
        if (auto* w = findChild<QWidget*>(r.focus)) w->setFocus();
    }
    return r.ok;
}

// Returns the detailed state of the check, made on the repository connection with the repository
// owner passed along for resolving the name.
compare::TableCheck frmCompare::chkTab(const QString& table)
{
    return compare::checkTable(db::cns().rep.get(), compare::chkTabParts(table, app::gv().gv_RepOwner));
}

// Narrows the result to yes or no: every state other than Exists gives false, so a caller that
// must tell those states apart needs chkTab.
bool frmCompare::f_ChkTab(const QString& table) { return chkTab(table).state == compare::TableState::Exists; }
