// The values the compare window shows, read where the user reads them: each stamp, SQL_ID, plan hash
// value, count and time of a listed row, of a plan filter and of a loaded tuning result shows whole in
// the grid column or box that holds it, at the window's own fonts.
#include "CompareWindowFixture.h"
#include "ShownText.h"

#include "compare/frmCompare.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void clickAt(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// One listed row: each column with the widest value of its kind that the repository holds; the row's
// tuning result with the widest figures of the tuned statement.
const char* const kListed[][2] = {
    {"PRJ_NM", "PRJ1"},
    {"BF_TASK", "TASK_ASIS"},
    {"BF_TASK_GB", "ASIS"},
    {"BF_BDT", "250114-102030"},
    {"BF_SDT", "250114-102530"},
    {"BF_UDT", "250114-103000"},
    {"AF_BDT", "250120-091500"},
    {"AF_SDT", "250120-092000"},
    {"AF_UDT", "250120-093000"},
    {"BF_DBID", "3456789012"},
    {"BASE_SQL_ID", "wmwmwmwmwmwm9"},
    {"BF_SQL_ID", "wmwmwmwmwmwm9"},
    {"AF_SQL_ID", "9wmxq7r2d4h6b"},
    {"BF_PHV", "3456789012"},
    {"AF_PHV", "4294967295"},
    {"BF_DBUSER", "SCOTT"},
    {"EXEC_TYPE", "REVISE_SQL"},
    {"TM_STOP", "0/0/NA"},
    {"PLAN_CHECK", "Y"},
    {"SAME_PLAN", "N"},
    {"TUNE_CHECK", "Y"},
    {"EDIT_TRACE", "CURRENT"},
    {"BF_EXECS", "9999999999"},
    {"BF_ELAP_TM", "9999999999.4"},
    {"AF_ELAP_TM", "9999999999.4"},
    {"AF_ELAP_TM_PLAN", "9999999999.4"},
    {"BF_CPU_TM", "9999999999.4"},
    {"AF_CPU_TM", "9999999999.4"},
    {"BF_BUFF_GET", "9999999999"},
    {"AF_BUFF_GET", "9999999999"},
    {"AF_BUFF_GET_PLAN", "9999999999"},
    {"BF_DISK_RD", "9999999999"},
    {"AF_DISK_RD", "9999999999"},
    {"AF_DISK_RD_PLAN", "9999999999"},
    {"BF_PLAN_HASH", "2a4f51c9"},
    {"TUNE_SQLID", "wmwmwmwmwmwm9"},
    {"TUNE_PHV", "4294967295"},
    {"TUNE_EXECS", "9999999999"},
    {"TUNE_DT", "250121-141516"},
    {"APPLY_DT", "250122-090000"},
    {"BF_CAPTURE_ID", "PRJ1:TASK_ASIS:EXEC1:AWR:250114-102530:1:wmwmwmwmwmwm9:3456789012:0:SCOTT"},
    {"AF_CAPTURE_ID", "PRJ1:TASK_TOBE:EXEC1:REAL:250120-092000:1:9wmxq7r2d4h6b:4294967295:12:SCOTT"},
    {"EXEC_ID", "250120-092000=PRJ1:TASK_ASIS:EXEC1:AWR:250114-102530:1:wmwmwmwmwmwm9:3456789012:0:SCOTT"},
    {"CREATED", "250120-093500"}};

const char* const kTuning[][2] = {
    {"executions_t2", ""},          {"elap_time_t2", "9999999999.4"}, {"cpu_time_t2", "9999999999.4"},
    {"buff_gets_t2", "9999999999"}, {"disk_reads_t2", "9999999999"}, {"other_xml_t2", ""},
    {"tuner", "TUNER"},             {"tune_dt", "250121-141516"},    {"tune_type", "Hint"},
    {"tune_status", "Completed (tuned)"}, {"tune_sql", ""},          {"tune_plan", ""},
    {"tune_desc", ""},              {"tune_file", ""},               {"web_url", ""},
    {"applier", "DEV1"},            {"apply_dept", "DBA"},           {"apply_dt", "250122-090000"},
    {"apply_desc", ""},             {"plan_check", "Y"},             {"same_plan", "N"},
    {"tune_check", "Y"},            {"tune_sqlid", "wmwmwmwmwmwm9"}, {"tune_phv", "4294967295"},
    {"tune_execs", "9999999999"},   {"tune_bind", ""},               {"revise_sql", ""},
    {"revise_bind", ""}};

template <size_t N>
void answer(test::ScriptedConnection& cn, const QString& pattern, const char* const (&pairs)[N][2])
{
    QStringList names, row;
    for (const auto& p : pairs) {
        names << QLatin1String(p[0]);
        row << QString::fromLatin1(p[1]);
    }
    cn.onPattern(pattern).rows(names, {row});
}

class ValuesTest : public test::CompareWindowFixture<> {
protected:
    ValuesTest() : CompareWindowFixture(QStringLiteral("SCOTT")) {}
    void SetUp() override
    {
        CompareWindowFixture::SetUp();
        answerTablesExist();
        answer(*cn_, QStringLiteral("^SELECT \\* FROM \\(\\r\\nSELECT \\r\\n"), kListed);
        answer(*cn_, QStringLiteral("^select \\r\\n    executions_t2"), kTuning);
    }
    // The window shown, the row listed by the Do button of the list mode, then the mode chosen
    frmCompare* listed(int mode)
    {
        frmCompare* w = loadWithoutProject();
        w->show();
        clickAt(w->optMkData[1]);
        clickAt(w->cmdDo);
        clickAt(w->optMkData[mode]);
        QCoreApplication::processEvents();
        return w;
    }
    static int column(const grid::FlexGrid* g, const QString& head)
    {
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c) == head) return c;
        return -1;
    }
};

} // namespace

// The stamps, SQL_IDs, plan hash values and counts of a listed row fit their columns, the project and
// database columns shown too ("Hide Project/DB Info." unticked), whatever the columns are called.
TEST_F(ValuesTest, ListedColumnsHoldTheirStampsIdsAndFigures)
{
    frmCompare* w = listed(1);
    if (w->chkHidePrj->isChecked()) clickAt(w->chkHidePrj);
    QCoreApplication::processEvents();
    const grid::FlexGrid* g = w->fgSQLGrid;
    for (const char* name : {"BF_BDT", "BF_SDT", "BF_UDT", "AF_BDT", "AF_SDT", "AF_UDT", "CREATED", "TUNE_SQLID", "TUNE_DT",
                             "APPLY_DT", "BF_DBID", "BF_SQL_ID", "BF_PHV", "AF_PHV", "BF_EXECS", "BF_ELAP_TM", "BF_PLAN_HASH"}) {
        const int c = column(g, QLatin1String(name));
        ASSERT_GT(c, 0) << name;
        const QString shown = w->fgSQL->model()->index(0, c).data().toString();
        EXPECT_FALSE(shown.isEmpty()) << name;
        EXPECT_LE(test::textNeed(w->fgSQL->font(), shown), test::cellTextRoom(w->fgSQL, c)) << name << " " << qPrintable(shown);
    }
    // the row number in the frozen column
    EXPECT_LE(test::textNeed(w->fgSQL->font(), QStringLiteral("1")), test::cellTextRoom(w->fgSQL, 0));
}

// The plan filter's items show their creation stamps whole.
TEST_F(ValuesTest, FilterGridHoldsItsStamps)
{
    cn_->onPattern(QStringLiteral("^SELECT DISTINCT UPPER\\(FILTER_NM\\)")).rows({"FILTER_NM"}, {{"F_SYSNAMES"}});
    cn_->onPattern(QStringLiteral("^SELECT UPPER\\(FILTER_NM\\) FILTER_NM"))
        .rows({"FILTER_NM", "TASK_GB", "FILTER_GB", "STR1", "STR2", "CREATED", "CMT"},
              {{"F_SYSNAMES", "ASIS", "NOT_LIKE", "%SYS_C%", "", "250114-102030", "system names"}});
    frmCompare* w = loadWithoutProject();
    w->show();
    clickAt(w->optMkData[0]);   // the build mode lists the first filter as it opens
    QCoreApplication::processEvents();
    const int c = column(w->fgFtGrid, QStringLiteral("CREATED"));
    ASSERT_GT(c, 0);
    const QString shown = w->fgFt->model()->index(0, c).data().toString();
    EXPECT_EQ(shown, QStringLiteral("250114-102030"));
    EXPECT_LE(test::textNeed(w->fgFt->font(), shown), test::cellTextRoom(w->fgFt, c));
}

// The tuning panel with a loaded result: every box shows the widest value of the kind it holds without
// scrolling, in both layouts (10-digit counts and plan hash values, times in ms
// with three decimals, a 13-character SQL_ID, the row's edit trace and run type). The execution id is
// a run stamp, "=" and a capture id of about a hundred characters: its box shows the run's stamp and the
// click on it hands the whole id to the output pane.
TEST_F(ValuesTest, TuningBoxesHoldTheValuesOfTheirKinds)
{
    for (const bool advanced : {false, true}) {
        frmCompare* w = listed(2);
        if (w->mnuUseSimple->isChecked() != advanced) w->mnuUseSimple->trigger();
        QCoreApplication::processEvents();
        const struct { QLineEdit* box; const char* value; } cases[] = {
            {w->txtTuneSQL_ID, "wmwmwmwmwmwm9"}, {w->txtTunePHV, "4294967295"},     {w->txtTuneExecs, "9999999999"},
            {w->txtEditTrace, "CURRENT"},        {w->txtExecType, "REVISE_SQL"},    {w->txtTmStop, "0/0/NA"},
            {w->txtExecsA, "9999999999"},        {w->txtElapTmA, "9999999.999"},    {w->txtCPUTmA, "9999999.999"},
            {w->txtBuffGetsA, "9999999999"},     {w->txtDiskReadsA, "9999999999"},  {w->txtElapTmB, "9999999.999"},
            {w->txtBuffGetsB, "9999999999"},     {w->txtDiskReadsB, "9999999999"},  {w->txtElapTmE, "9999999.999"},
            {w->txtCPUTmE, "9999999.999"},       {w->txtBuffGetsE, "9999999999"},   {w->txtDiskReadsE, "9999999999"}};
        for (const auto& c : cases) {
            const QString what = (advanced ? QStringLiteral("advanced ") : QStringLiteral("simple ")) + c.box->objectName();
            EXPECT_EQ(c.box->text(), QLatin1String(c.value)) << qPrintable(what);
            if (!advanced && !c.box->isVisible()) continue;   // the simple layout hides the tuned ids, the trace and the run's type and id
            EXPECT_TRUE(c.box->isVisible()) << qPrintable(what);
            EXPECT_LE(test::textNeed(c.box->font(), c.box->text()), test::boxTextRoom(c.box)) << qPrintable(what);
        }
        // The run's id shows from its stamp, however long the rest of it
        EXPECT_LE(test::textNeed(w->txtExec_id->font(), QStringLiteral("250120-092000=")), test::boxTextRoom(w->txtExec_id));
        EXPECT_EQ(w->txtExec_id->cursorPosition(), 0);
        clickAt(w->txtExec_id);
        EXPECT_EQ(w->outText().trimmed(), w->txtExec_id->text());
        closeWindow();
    }
}
