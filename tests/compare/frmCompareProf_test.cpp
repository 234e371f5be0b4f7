/*
 * Tests how the compare window turns rows of its grid into SQL Profile or SQL Patch scripts and
 * .PTD files, one row at a time and in batches. A grid row is copied into the shared record
 * gv_CmpRow, a reader supplies that row's texts, and the makers write the result under
 * Log/P1/T1/E1 or, for a single script, into the log monitor. ProfTest replaces the reader with
 * fixed texts, while ProfRepoTest lets the window read through a scripted connection. Messages,
 * opened folders and the clock are all caught by the fixture, so file names and message texts can
 * be compared exactly.
 */
#include "compare/frmCompare.h"

#include "app/Hooks.h"
#include "app/Launcher.h"
#include "app/mdProc.h"
#include "compare/ProfileMaker.h"
#include "db/Connections.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "CompareTestEnv.h"
#include "CompareWindowFixture.h"
#include "TestEnv.h"
#include "repository/frmMenu1.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The column order here must match the values that row() writes, since cells are filled by index.
// Column 0 has no caption and holds the row number that the batches go by.
const QStringList kHeaders{QString(), QStringLiteral("PRJ_NM"), QStringLiteral("BASE_SQL_ID"), QStringLiteral("BF_SQL_ID"),
                           QStringLiteral("BF_PHV"), QStringLiteral("AF_SQL_ID"), QStringLiteral("AF_PHV"),
                           QStringLiteral("AF_DBUSER"), QStringLiteral("BF_CAPTURE_ID"),
                           QStringLiteral("AF_CAPTURE_ID")};

// A file that cannot be opened reads as empty, so a missing file fails the contains() checks
// instead of stopping the test.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder that does not exist gives an empty list, so "no file was made" and "no folder was made"
// look the same here.
QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

class ProfTest : public test::CompareWindowFixture<> {
protected:
    ProfTest() : CompareWindowFixture(QStringLiteral("QXMREP")) {}
    void SetUp() override
    {
        CompareWindowFixture::SetUp();
        // Output goes below the test's own folder. The project, task and run names set further
        // down become its subfolders, which gives the paths of profDir() and ptdDir().
        g_.g().gv_LogDir = g_.path(QStringLiteral("Log"));
        g_.g().gv_ComputerName = QStringLiteral("PC1");
        // The project name query is answered with no rows. It has to be scripted before load(), as
        // do the hooks below, so that they are in place when the window comes up.
        cn_->onPattern(QStringLiteral("^SELECT DISTINCT PRJ_NM")).rows({QStringLiteral("PRJ_NM")}, {});
        useLexer();
        // Records the folder a maker wants to open instead of opening it; returning true reports
        // success to the maker.
        prevOpener_ = app::setPathOpener([this](const QString& p) { opened << p; return true; });
        // The lambda reads now_ at each call, so a test can change the time after SetUp and the
        // next file gets the new stamp.
        prevClock_ = compare::setMakerClock([this] { return now_; });
        w = load();
        w->chkUsePrj->setChecked(false);   // the selection names recorded last are the folders
        w->setPrjNmR(QStringLiteral("P1"));
        w->setTaskNmT(QStringLiteral("T1"));
        w->setExecNmT(QStringLiteral("E1"));
        // With a reader set, the makers take their texts from here and not from the repository.
        // The flag tells whether the plans are wanted too.
        w->makerReader = [this](bool plans) { return texts(plans); };
    }
    void TearDown() override
    {
        closeWindow();
        // The log monitor can still hold the script of this test, which a contains() check of a
        // later one could match by mistake. existing() is used so that no monitor is created just
        // to be emptied.
        if (auto* l = frmLOG::existing()) l->setLogText(QString());
        // Both hooks hold lambdas that capture this fixture, so they must be put back before it is
        // destroyed.
        compare::setMakerClock(prevClock_);
        app::setPathOpener(prevOpener_);
        restore();
    }

    // The texts of the row in the record; rows listed in noOutline have no outline.
    frmCompare::MakerTexts texts(bool plans)
    {
        const app::CmpRow& r = app::gv().gv_CmpRow;
        // Counted so that a test can prove a maker stopped before reading anything.
        ++reads;
        frmCompare::MakerTexts t;
        t.sql = QStringLiteral("SELECT 'A' FROM T_") + r.BF_SQL_ID;
        if (plans) {
            t.planAsis = QStringLiteral("SELECT STATEMENT\r\n  TABLE ACCESS FULL T (Cost=2)");
            t.planTobe = QStringLiteral("SELECT STATEMENT\r\n  FAST DUAL");
        }
        compare::OutlineRow o;
        // The outline is looked up by BF_CAPTURE_ID, so a test names a row without outline as
        // "c4", not by its row number.
        o.found = !noOutline.contains(r.BF_CAPTURE_ID);
        o.p1 = QStringLiteral("FULL(T)\r\n");
        o.p2 = QStringLiteral("<outline_data/>");
        // One bind in the packed form of the repository: position, name, type and value, parted by
        // "/!/".
        const QStringList binds{QStringLiteral("1/!/:B1/!/NUMBER/!/10")};
        const compare::BindProfOut out = w->f_BindProfOut(t.sql, &binds, o);
        t.bind = out.bind;
        t.hint = out.hint;
        t.prof = out.prof;
        return t;
    }

    // n listed rows; with blankTail the two empty rows a long list ends with
    void list(int n, bool blankTail = false)
    {
        grid::FlexGrid* g = w->fgSQLGrid;
        g->clear();
        g->setCols(kHeaders.size());
        // One row more than n, because row 0 is the header. list(10, true) makes 13 rows: the
        // header, ten filled ones and two that stay empty, row number included.
        g->setRows(n + 1 + (blankTail ? 2 : 0));
        for (int c = 1; c < kHeaders.size(); ++c) g->setTextMatrix(0, c, kHeaders[c]);
        for (int i = 1; i <= n; ++i) row(i, i);
        g->setRow(1);
        // Moving the current row is not enough for texts(); s_fgVar copies that row into
        // gv_CmpRow.
        w->s_fgVar(QString());
    }
    // Fills one grid row. The number in column 0 is the grid row itself, while n only makes the
    // suffix of the ids, so the two can differ: row(32768, 5) gives number 32768 with the ids b5,
    // s5, p5, t5, q5, c5 and a5.
    void row(int gridRow, int n)
    {
        grid::FlexGrid* g = w->fgSQLGrid;
        const QString k = QString::number(n);
        const QStringList v{QString::number(gridRow), QStringLiteral("P1"), QStringLiteral("b") + k, QStringLiteral("s") + k,
                            QStringLiteral("p") + k, QStringLiteral("t") + k, QStringLiteral("q") + k, QStringLiteral("APP"),
                            QStringLiteral("c") + k, QStringLiteral("a") + k};
        for (int c = 0; c < v.size(); ++c) g->setTextMatrix(gridRow, c, v[c]);
    }
    // Scripts go one folder deeper than the .PTD files, so filesIn(ptdDir()) does not list them.
    QString profDir() const { return g_.path(QStringLiteral("Log/P1/T1/E1/SQL_PROFILES")); }
    QString ptdDir() const { return g_.path(QStringLiteral("Log/P1/T1/E1")); }

    // The opener and the clock that were set before this test, kept to be put back in TearDown.
    app::PathOpener prevOpener_;
    std::function<QDateTime()> prevClock_;
    // Fixed time of the makers. It fills the stamp in file names, where 10:40:00 becomes 104000,
    // and its day is also part of V_NAME.
    QDateTime now_{QDate(2025, 1, 14), QTime(10, 40, 0)};
    frmCompare* w = nullptr;
    // Folders handed to the path opener, in order. A batch is expected to add its folder once, not
    // once per file.
    QStringList opened;
    // BF_CAPTURE_ID values for which texts() reports no outline.
    QSet<QString> noOutline;
    int reads = 0;
};
} // namespace

// One switch has to move four things together: the tick, the global flag, the run type and the
// button caption. The generated script must follow it too. The tool tip is the one text that stays
// the same in both modes.
TEST_F(ProfTest, PatchSwitchDrivesKindRunTypeAndCaption)
{
    EXPECT_EQ(w->mnuUseSQLPatch->text(), QStringLiteral("* Use \"SQL Patch\" instead of \"SQL Profile\""));
    EXPECT_EQ(w->mnuProfCatAFUser->text(), QStringLiteral("Set Profile Category = TOBE DBUser"));
    list(1);
    // Checked before the first click, so the profile template has already been built once when the
    // switch is made and has to be replaced, not just built.
    EXPECT_TRUE(texts(false).prof.contains(QStringLiteral("DBMS_SQLTUNE.IMPORT_SQL_PROFILE( ")));

    struct Step {
        bool patch;
        const char* runType;
        const char* caption;
        const char* call;
    };
    // The window starts with the item unticked, so the first click leads to the patch state and
    // the second one back. The order of the steps therefore matters.
    const Step steps[] = {{true, "PLSQL_PATCH_QXM", "Make Patch", "DBMS_SQLDIAG.CREATE_SQL_PATCH( "},
                          {false, "PLSQL_PROFILE_QXM", "Make Profile", "DBMS_SQLTUNE.IMPORT_SQL_PROFILE( "}};
    for (const Step& s : steps) {
        w->mnuUseSQLPatch->trigger();   // as the user's menu click
        EXPECT_EQ(w->mnuUseSQLPatch->isChecked(), s.patch);
        EXPECT_EQ(app::gv().gv_UseSQLPatch, s.patch);
        EXPECT_EQ(w->profRunType(), QLatin1String(s.runType));
        EXPECT_EQ(w->cmdMakeProf->text(), QLatin1String(s.caption));
        EXPECT_EQ(w->cmdMakeProf->toolTip(), QStringLiteral("Make ASIS SQL Profile File to apply outline hint"));
        EXPECT_TRUE(texts(false).prof.contains(QLatin1String(s.call))) << s.call;
    }
}

// The category is worked into the script template when that is built, and ticking the item does
// not rebuild it. Switching the patch mode does, so the new category shows only after such a
// switch.
TEST_F(ProfTest, CategoryTakesEffectWhenTheTemplateIsBuiltAgain)
{
    list(1);
    EXPECT_TRUE(texts(false).prof.contains(QStringLiteral("    V_CATEGORY := 'DEFAULT'; \r\n")));
    w->mnuProfCatAFUser->trigger();
    EXPECT_TRUE(w->mnuProfCatAFUser->isChecked());
    EXPECT_TRUE(texts(false).prof.contains(QStringLiteral("    V_CATEGORY := 'DEFAULT'; \r\n")));   // cached
    // Two clicks end in the profile mode again, but with a freshly built template. One click would
    // leave the patch script, which is not what the checks below look for.
    w->mnuUseSQLPatch_Click();
    w->mnuUseSQLPatch_Click();
    EXPECT_FALSE(w->mnuUseSQLPatch->isChecked());
    const QString prof = texts(false).prof;
    // APP is the AF_DBUSER cell of the row; V_NAME takes BASE_SQL_ID, and V_DESC joins project,
    // user, base id and computer name.
    EXPECT_TRUE(prof.contains(QStringLiteral("    V_CATEGORY := 'APP'; \r\n")));
    EXPECT_TRUE(prof.contains(QStringLiteral("    V_NAME := 'QXM_250114_b1'; \r\n")));
    EXPECT_TRUE(prof.contains(QStringLiteral("    V_DESC := 'P1_APP_b1Applied by PC1 AT '||TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'); \r\n")));
}

// The category item heads the Options menu, the patch item is the second of the Action menu (the
// separator after the first item not counted); a click on the item there ticks it, a second unticks it.
TEST_F(ProfTest, CategoryAndPatchItemsStandWhereTheirMenusPutThem)
{
    // The clicks below aim at the geometry of menu bar and menu items, so the window must be on
    // screen first.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QMenuBar* bar = w->menuBar();
    struct Case {
        QMenu* menu;
        QAction* item;
        int place;   // among the items that are not separators
    };
    for (const Case& c : {Case{w->mnuOptions, w->mnuProfCatAFUser, 0}, Case{w->mnuAction, w->mnuUseSQLPatch, 1}}) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        // The same item is clicked twice through the real menu, which has to be opened again for
        // the second click because the first one closes it.
        for (bool ticked : {true, false}) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(c.menu->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
            // Separators are left out, so the place means the n-th real item and does not shift
            // when a separator is added.
            QList<QAction*> items;
            for (QAction* a : c.menu->actions())
                if (!a->isSeparator()) items << a;
            ASSERT_GT(items.size(), c.place);
            ASSERT_EQ(items[c.place], c.item);
            // For the first place the raw index is checked as well: after filtering, a separator
            // standing above the item would go unnoticed.
            if (c.place == 0) {
                EXPECT_EQ(c.menu->actions().indexOf(c.item), 0);
            }
            QTest::mouseClick(c.menu, Qt::LeftButton, {}, c.menu->actionGeometry(c.item).center());
            EXPECT_EQ(c.item->isChecked(), ticked);
            EXPECT_FALSE(c.menu->isVisible());
            if (c.item == w->mnuUseSQLPatch) {
                EXPECT_EQ(w->cmdMakeProf->text(), ticked ? QStringLiteral("Make Patch") : QStringLiteral("Make Profile"));
            }
        }
    }
}

// The saved tick alone must bring back the whole patch state. The window is deleted and made anew,
// so nothing can survive in its members.
TEST_F(ProfTest, RestoredPatchMarkIsThePatchState)
{
    w->mnuUseSQLPatch->setChecked(true);
    // Stores the state of the window's controls while it still exists; the new window gets the
    // tick from there.
    mdProc::s_FormCtlReg(QStringLiteral("SET"), w, QStringLiteral("DG"));
    // From here until instance() is called again, w points to a deleted window and must not be
    // used.
    delete frmCompare::instance();
    // The global flag outlives the window. Clearing it makes sure that a true value further down
    // was set by the restored tick.
    app::gv().gv_UseSQLPatch = false;

    w = frmCompare::instance();
    EXPECT_TRUE(w->mnuUseSQLPatch->isChecked());
    EXPECT_TRUE(app::gv().gv_UseSQLPatch);
    EXPECT_EQ(w->profRunType(), QStringLiteral("PLSQL_PATCH_QXM"));
    EXPECT_EQ(w->cmdMakeProf->text(), QStringLiteral("Make Patch"));
}

// A single script is made from the hint pane, and a pane with nothing but blanks and line ends
// counts as empty. The refusal names the kind in use, and it comes before any text is read.
TEST_F(ProfTest, SingleScriptNeedsTheHintPane)
{
    list(2);
    struct Case {
        bool patch;
        const char* message;
    };
    for (const Case& c : {Case{false, "대상 SQL Profile 값이 없습니다."}, Case{true, "대상 SQL Patch 값이 없습니다."}}) {
        // Each click flips the mode, so it is made only when the mode differs from the wanted one.
        if (w->mnuUseSQLPatch->isChecked() != c.patch) w->mnuUseSQLPatch_Click();
        trap_.texts.clear();
        w->txtHintProfR1->setPlainText(QStringLiteral("  \n "));
        w->s_MakeSQLProf(1, QStringLiteral("SINGLE"));
        EXPECT_EQ(trap_.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(reads, 0);
    }
}

// The single script is shown, not saved: no file and no message. Row 3 is asked for while row 1 is
// current, so the ids ending in 3 prove that the argument chooses the row.
TEST_F(ProfTest, SingleScriptGoesToTheLogMonitor)
{
    list(3);
    w->txtHintProfR1->setPlainText(QStringLiteral("FULL(T)"));
    w->s_MakeSQLProf(3, QStringLiteral("SINGLE"));
    ASSERT_NE(frmLOG::existing(), nullptr);
    const QString log = frmLOG::existing()->logText();
    EXPECT_TRUE(log.contains(QStringLiteral("    V_NAME := 'QXM_250114_b3'; ")));
    // Quotes inside the SQL are doubled because it stands in a quoted literal of the script: 'A'
    // becomes ''A''.
    EXPECT_TRUE(log.contains(QStringLiteral("    V_SQL_FULLTEXT := 'SELECT ''A'' FROM T_s3'; ")));
    EXPECT_TRUE(trap_.texts.isEmpty());
    EXPECT_TRUE(filesIn(profDir()).isEmpty());
}

// The script batch skips rows without a row number and rows without an outline, and neither counts
// as a failure: the closing message carries no counts.
TEST_F(ProfTest, ScriptBatchWritesOneFilePerRowWithAnOutline)
{
    list(10, true);   // rows 11 and 12 carry no row number
    noOutline << QStringLiteral("c4");
    // The batch starts from row 2 so that the check of the record at the end can tell "put back"
    // from "left at the first or last row".
    w->fgSQLGrid->setRow(2);
    w->s_fgVar(QString());
    w->s_AllMkProf();

    ASSERT_EQ(trap_.texts.size(), 2);
    // The question counts grid rows below the header, the two blank ones included: 13 - 1 = 12.
    // Only nine files follow, as rows 11 and 12 have no number and row 4 has no outline.
    EXPECT_EQ(trap_.texts[0], QStringLiteral(" 총 12건의 대상에 대해 \r\nAS-IS SQL의 Profile 생성 작업을 시작하시겠습니까?"));
    EXPECT_EQ(trap_.texts[1], QStringLiteral("SQL Profile 일괄 생성 작업이 완료되었습니다."));
    QStringList want;
    for (int i = 1; i <= 10; ++i)
        if (i != 4) want << QStringLiteral("%1.250114-104000_s%1 (p%1) - t%1.SQL").arg(i);
    QStringList got = filesIn(profDir());
    // The names were built in number order, but the folder is listed by name, where "10." comes
    // between "1." and "2.".
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    const QByteArray three = readBytes(profDir() + QStringLiteral("/3.250114-104000_s3 (p3) - t3.SQL"));
    EXPECT_TRUE(three.startsWith("DECLARE \r\n \r\n"));
    EXPECT_TRUE(three.contains("    V_SQL_FULLTEXT := 'SELECT ''A'' FROM T_s3'; \r\n"));
    EXPECT_TRUE(three.endsWith("END\r\n;\r\n"));
    EXPECT_EQ(opened, QStringList{profDir()});
    // The record describes the current row again; the panes were not used
    EXPECT_EQ(app::gv().gv_CmpRow.BF_SQL_ID, QStringLiteral("s2"));
    EXPECT_FALSE(w->pbDebug->isVisible());
}

// Three ways a batch ends before it makes anything: too few rows, the answer No, and no repository
// connection. In none of them may the folder be created.
TEST_F(ProfTest, BatchRefusals)
{
    // messages is the full list expected, so an empty one also says that the question was not
    // asked; logins holds the logins that were requested.
    struct Case {
        const char* what;
        int rows;
        bool connected;
        app::MsgAnswer answer;
        QStringList messages;
        QStringList logins;
    };
    // A single listed row is refused as no list at all. Without a connection the login comes
    // first, which is why that case expects no question.
    const QString ask = QStringLiteral(" 총 2건의 대상에 대해 \r\nAS-IS SQL의 Profile 생성 작업을 시작하시겠습니까?");
    const Case cases[] = {
        {"one row", 1, true, app::MsgAnswer::Yes, {QStringLiteral("대상 목록이 없습니다.")}, {}},
        {"no", 2, true, app::MsgAnswer::No, {ask}, {}},
        {"no connection", 2, false, app::MsgAnswer::Yes, {}, {QStringLiteral("R3")}},
    };
    for (const Case& c : cases) {
        trap_.texts.clear();
        trap_.answers = {c.answer};
        logins.clear();
        cn_->setOpen(c.connected);
        list(c.rows);
        w->s_AllMkProf();
        EXPECT_EQ(trap_.texts, c.messages) << c.what;
        EXPECT_EQ(logins, c.logins) << c.what;
        EXPECT_FALSE(QFileInfo::exists(profDir())) << c.what;
    }
}

// With every row failing for the same reason, only the first failure is told; the others show up
// in the counts at the end.
TEST_F(ProfTest, BatchTellsItsFirstFailure)
{
    list(3);
    // A plain file takes the place of the task folder, so E1 below it cannot be made. The message
    // names the part of the path that failed, not the full path.
    test::writeFile(g_.path(QStringLiteral("Log/P1/T1")), "in the way");
    w->s_AllMkPTD();
    // The question, one failure and the end message, although three rows failed.
    ASSERT_EQ(trap_.texts.size(), 3);
    EXPECT_EQ(trap_.texts[1], QStringLiteral("폴더를 만들지 못했습니다.\r\n") + g_.path(QStringLiteral("Log/P1/T1")));
    // no row made: the end gives the counts
    EXPECT_EQ(trap_.texts[2], QStringLiteral("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다.\r\n\r\n생성 : 0 건, 실패 : 3 건"));
    // Nothing was made, so there is no folder to open.
    EXPECT_TRUE(opened.isEmpty());
}

// Compares a whole .PTD file byte by byte with a stored example, so line ends, tab order and
// counts are all covered at once.
TEST_F(ProfTest, SinglePtdFileOfTheExample)
{
    list(1);
    grid::FlexGrid* g = w->fgSQLGrid;
    const QStringList v{QStringLiteral("1"), QStringLiteral("P1"), QStringLiteral("b"), QStringLiteral("1abc"),
                        QStringLiteral("11"), QStringLiteral("2def"), QStringLiteral("22"), QStringLiteral("APP"),
                        QStringLiteral("c"), QStringLiteral("a")};
    // The cells change after list() has filled the record, so the maker must read the row again;
    // the file name with 1abc shows that it does.
    for (int c = 0; c < v.size(); ++c) g->setTextMatrix(1, c, v[c]);
    now_ = QDateTime(QDate(2025, 1, 14), QTime(14, 5, 9));
    // The texts of the example file
    w->makerReader = [](bool plans) {
        EXPECT_TRUE(plans);
        frmCompare::MakerTexts t;
        t.sql = QStringLiteral("SELECT '@var1@'\nFROM DUAL");
        t.planAsis = QStringLiteral("SELECT STATEMENT  (Cost=2)\r\n  TABLE ACCESS FULL SYS.DUAL (Cost=2 Card=1)\r\n  FILTER");
        t.planTobe = QStringLiteral("SELECT STATEMENT\r\n  FAST DUAL");
        t.hint = QStringLiteral("FULL(@\"SEL$1\" \"DUAL\"@\"SEL$1\")");
        t.prof = QStringLiteral("DECLARE\r\nEND\r\n;\r\n");
        t.bind = QStringLiteral("1\t:B1\tNUMBER\t10\r\n------------------------------\r\n10\r\n\r\n");
        return t;
    };
    w->s_MakePtd(1, QStringLiteral("SINGLE"));
    // A file made singly gets 0 in place of the row number, even though the cell says 1. The time
    // 14:05:09 becomes 140509, with the leading zeros kept.
    const QString name = QStringLiteral("0.250114-140509_1abc (11) - 2def (22).PTD");
    EXPECT_EQ(filesIn(ptdDir()), QStringList{name});
    const QByteArray want = readBytes(test::sourceDir() + QStringLiteral("/tests/support/fixtures/compare/ptd_example.PTD"));
    // Needed because readBytes gives an empty result for a missing file: without it, two missing
    // files would compare as equal.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(readBytes(ptdDir() + u'/' + name), want);
    EXPECT_EQ(opened, QStringList{ptdDir()});
    EXPECT_TRUE(trap_.texts.isEmpty());
}

// Row 32,768 is one past the largest signed 16-bit number, 32,767, so a row counter of that size
// would not reach it.
TEST_F(ProfTest, PtdBatchTakesEveryNumberedRowAboveTheShortRange)
{
    // A long list: only rows 1, 2 and 32,768 carry a row number here
    list(2);
    grid::FlexGrid* g = w->fgSQLGrid;
    // Grows the grid and leaves the rows in between blank. They have no row number and must be
    // passed over, though the question still counts them: 32770 - 1 = 32769.
    g->setRows(32770);
    row(32768, 5);
    w->s_AllMkPTD();
    ASSERT_EQ(trap_.texts.size(), 2);
    EXPECT_EQ(trap_.texts[0], QStringLiteral(" 총 32769건의 대상에 대해 \r\nOrange PTD 파일 생성 작업을 시작하시겠습니까?"));
    EXPECT_EQ(trap_.texts[1], QStringLiteral("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다."));
    EXPECT_EQ(filesIn(ptdDir()), (QStringList{QStringLiteral("1.250114-104000_s1 (p1) - t1 (q1).PTD"),
                                              QStringLiteral("2.250114-104000_s2 (p2) - t2 (q2).PTD"),
                                              QStringLiteral("32768.250114-104000_s5 (p5) - t5 (q5).PTD")}));
    const QByteArray f = readBytes(ptdDir() + QStringLiteral("/32768.250114-104000_s5 (p5) - t5 (q5).PTD"));
    // STMT is the number of lines from there to VAR=0, with the leading blank line counted: the
    // blank one and one line of SQL make 2.
    EXPECT_TRUE(f.contains("NAME=Original\r\nSTMT=2\r\n\r\nSELECT 'A' FROM T_s5\r\nVAR=0\r\n"));
    EXPECT_TRUE(f.contains("    V_NAME := 'QXM_250114_b5'; \r\n"));
    EXPECT_EQ(opened, QStringList{ptdDir()});
    EXPECT_EQ(app::gv().gv_CmpRow.BF_SQL_ID, QStringLiteral("s1"));
}

// The maker buttons open the popup menus of frmMenu1 instead of making anything at once, and only
// when a listed row is current.
TEST_F(ProfTest, MakerButtonsPopTheirMenuOnAListedRow)
{
    list(2);
    w->show();
    struct Case {
        QPushButton* button;
        QMenu* menu;
    };
    frmMenu1* m = frmMenu1::instance();
    for (const Case& c : {Case{w->cmdMakeProf, m->mnuCmdMkProf}, Case{w->cmdMakePtd, m->mnuCmdMkPTD}}) {
        QWidget* popped = nullptr;
        // Set up before the click, because a menu that runs its own event loop would hold the
        // click until somebody closes it. The timer fires while the menu is up, notes which one it
        // is and closes it.
        QTimer::singleShot(0, [&] {
            popped = QApplication::activePopupWidget();
            if (popped) popped->close();
        });
        QTest::mousePress(c.button, Qt::LeftButton, {}, c.button->rect().center());
        QTest::mouseRelease(c.button, Qt::LeftButton, {}, c.button->rect().center());
        EXPECT_EQ(popped, c.menu);
    }
    // Header row current: nothing pops up
    w->fgSQLGrid->setRow(0);
    QWidget* popped = nullptr;
    // The null check matters here, since no popup is expected and close() must not be called on
    // nothing.
    QTimer::singleShot(0, [&] { popped = QApplication::activePopupWidget(); if (popped) popped->close(); });
    QTest::mousePress(w->cmdMakeProf, Qt::LeftButton, {}, w->cmdMakeProf->rect().center());
    QTest::mouseRelease(w->cmdMakeProf, Qt::LeftButton, {}, w->cmdMakeProf->rect().center());
    // No menu is there to run the timer, so events are processed by hand. This makes the check
    // meaningful, and it also lets the lambda run while the local it refers to still exists.
    QCoreApplication::processEvents();
    EXPECT_EQ(popped, nullptr);
}

namespace {
// Patterns that tell the window's statements apart: SQL text, binds, outline and stored plans. The
// answers and the checks of sent values share them, so a changed statement needs a change only
// here.
const QString kSqlRe = QStringLiteral("^SELECT /\\*\\+ INDEX_RS_ASC\\(T \\(SQL_ID\\)\\) \\*/ SQL_FULLTEXT, SQL_ID");
const QString kBindRe = QStringLiteral("QXM\\$SQL_BIND");
const QString kOutlineRe = QStringLiteral("XMLVAL P2");
const QString kStoredRe = QStringLiteral("^select \\r\\n    replace");
// A marker row that arrives among the binds but is not in the packed form. It begins with a bare
// carriage return, which ends up as a full line end in the file.
const QString kOrangeRow = QStringLiteral("\r----------- Bind Values for Orange ------------------------");

// Same window, but the texts come from scripted query answers, so the tests also see which
// statements were sent, with which keys, and what a failed read does.
class ProfRepoTest : public ProfTest {
protected:
    void SetUp() override
    {
        ProfTest::SetUp();
        // Takes back the reader set by ProfTest::SetUp; without this no statement would reach the
        // scripted connection.
        w->makerReader = nullptr;   // the row reads of the window itself
        w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
        w->setTabOwner(QStringLiteral("QXMREP"));
        w->setTabNm(QStringLiteral("QXM$WORK"));
        // Row 1 has an outline, row 2 none
        cn_->onPattern(kSqlRe).once().rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("A"), QStringLiteral("B")},
                                           {{QStringLiteral("SELECT 'A' FROM DUAL"), QStringLiteral("s1"), QString(), QString()}});
        // This SQL text contains "@XML@" itself, so a test can see that it gets into the file
        // unchanged.
        cn_->onPattern(kSqlRe).once().rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("A"), QStringLiteral("B")},
                                           {{QStringLiteral("SELECT '@XML@' FROM T2"), QStringLiteral("s2"), QString(), QString()}});
        cn_->onPattern(kBindRe).rows({QStringLiteral("B1"), QStringLiteral("TCNT")},
                                     {{QStringLiteral("1/!/:B1/!/NUMBER/!/10"), QStringLiteral("3")},
                                      {kOrangeRow, QStringLiteral("3")},
                                      {QStringLiteral("1/!/:B1/!/NUMBER/!/10"), QStringLiteral("3")}});
        cn_->onPattern(kOutlineRe).once().rows({QStringLiteral("P1"), QStringLiteral("P2")},
                                               {{QStringLiteral("FULL(@\"SEL$1\" \"T\"@\"SEL$1\")\r\n"),
                                                 QStringLiteral("<outline_data><hint><![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]></hint></outline_data>")}});
        // Answers every later outline read with no rows. That means "no outline", which is
        // different from a read that fails with an error.
        cn_->onPattern(kOutlineRe).rows({QStringLiteral("P1"), QStringLiteral("P2")}, {});
        cn_->onPattern(kStoredRe).rows({QStringLiteral("bf_plan"), QStringLiteral("af_plan"), QStringLiteral("bf_plan_hash"),
                                        QStringLiteral("af_plan_hash"), QStringLiteral("bf_src"), QStringLiteral("af_src")},
                                       {{QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL T (Cost=2)"),
                                         QStringLiteral("0   0   SELECT STATEMENT"), QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("AWR"), QStringLiteral("AWR")}});
    }
    // The values the statements of one kind were sent with, in order
    QStringList sentValues(const QString& re) const
    {
        QStringList v;
        const QRegularExpression rx(re);
        for (const test::Sent& s : cn_->statements())
            if (rx.match(s.sql).hasMatch())
                for (const db::Param& p : s.params) v << p.value.toString();
        return v;
    }
};
} // namespace

// Shows that a batch does not use what the panes hold: each row's SQL text is read by BASE_SQL_ID
// and its outline by BF_CAPTURE_ID. Row 2 has no outline, so it gets no file and also no failure
// message.
TEST_F(ProfRepoTest, ScriptBatchReadsEachRowsOwnTextsAndOutline)
{
    list(2);
    w->s_AllMkProf();
    ASSERT_EQ(trap_.texts.size(), 2);
    EXPECT_EQ(filesIn(profDir()), QStringList{QStringLiteral("1.250114-104000_s1 (p1) - t1.SQL")});
    const QByteArray f = readBytes(profDir() + QStringLiteral("/1.250114-104000_s1 (p1) - t1.SQL"));
    EXPECT_TRUE(f.contains("    V_NAME := 'QXM_250114_b1'; \r\n"));
    EXPECT_TRUE(f.contains("    V_SQL_FULLTEXT := 'SELECT ''A'' FROM DUAL'; \r\n"));
    EXPECT_TRUE(f.contains("    V_XML := '<outline_data><hint><![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]></hint></outline_data>';  \r\n"));
    EXPECT_TRUE(f.contains("    V_DESC := 'P1_APP_b1Applied by PC1 AT '||TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'); \r\n"));
    // Each row is read by its own keys; no plan is read for a script
    EXPECT_EQ(sentValues(kSqlRe), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
    EXPECT_EQ(sentValues(kOutlineRe), (QStringList{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_TRUE(sentValues(kStoredRe).isEmpty());
}

// Unlike a script, a .PTD file is made for a row without an outline too; only its profile tab
// stays nearly empty.
TEST_F(ProfRepoTest, PtdBatchPutsTheRowsTextsInTheirTabs)
{
    list(2);
    w->s_AllMkPTD();
    ASSERT_EQ(filesIn(ptdDir()), (QStringList{QStringLiteral("1.250114-104000_s1 (p1) - t1 (q1).PTD"),
                                              QStringLiteral("2.250114-104000_s2 (p2) - t2 (q2).PTD")}));
    const QString one = QString::fromUtf8(readBytes(ptdDir() + QStringLiteral("/1.250114-104000_s1 (p1) - t1 (q1).PTD")));
    EXPECT_TRUE(one.contains(QStringLiteral("NAME=Original\r\nSTMT=2\r\n\r\nSELECT 'A' FROM DUAL\r\nVAR=0\r\n")));
    // The old plan stands in the tab twice, parted by a rule of 77 dashes: first as read, then
    // with the cost notes cut off. Seven lines in all: a blank one, two of plan, a blank one, the
    // rule and two of plan.
    EXPECT_TRUE(one.contains(QStringLiteral("NAME=OLD Plan\r\nSTMT=7\r\n\r\n0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL T (Cost=2)\r\n\r\n")
                             + QString(77, u'-') + QStringLiteral("\r\n0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL T\r\nVAR=0\r\n")));
    EXPECT_TRUE(one.contains(QStringLiteral("NAME=NEW Plan\r\nSTMT=3\r\n\r\n0   0   SELECT STATEMENT\r\n\r\nVAR=0\r\n")));
    // The binds come as a table and then, after the rule, as bare values. The marker row shows up
    // in both parts, with fewer leading dashes in the second.
    EXPECT_TRUE(one.contains(QStringLiteral("NAME=binds\r\nSTMT=14\r\n\r\n1\t:B1\tNUMBER\t10\r\n\r\n----------- Bind Values for Orange ------------------------\r\n"
                                            "1\t:B1\tNUMBER\t10\r\n\r\n------------------------------\r\n10\r\n\r\n"
                                            "--------- Bind Values for Orange ------------------------\r\n10\r\n\r\n\r\n\r\nVAR=0\r\n")));
    EXPECT_TRUE(one.contains(QStringLiteral("NAME=OLD Profile\r\n")));
    EXPECT_TRUE(one.contains(QStringLiteral("\r\nFULL(@\"SEL$1\" \"T\"@\"SEL$1\")\r\n\r\n") + QString(37, u'-') + QStringLiteral("\r\nDECLARE \r\n")));
    // Row 2 has no outline: its profile tab holds the rule alone; "@XML@" of its SQL stays
    const QString two = QString::fromUtf8(readBytes(ptdDir() + QStringLiteral("/2.250114-104000_s2 (p2) - t2 (q2).PTD")));
    EXPECT_TRUE(two.contains(QStringLiteral("NAME=OLD Profile\r\nSTMT=4\r\n\r\n\r\n") + QString(37, u'-') + QStringLiteral("\r\n\r\nVAR=0\r\n")));
    EXPECT_TRUE(two.contains(QStringLiteral("\r\nSELECT '@XML@' FROM T2\r\n")));
    // Two values per row, the capture id of the old plan before that of the new one.
    EXPECT_EQ(sentValues(kStoredRe), (QStringList{QStringLiteral("c1"), QStringLiteral("a1"), QStringLiteral("c2"), QStringLiteral("a2")}));
}

// Each row passes through the plan panes as the row click shows it; after the batch the panes show the
// last row's plans, coloured and laid out, and the kind boxes its colours.
TEST_F(ProfRepoTest, PtdBatchLeavesTheLastRowsPlansInThePanes)
{
    g_.g().gv_KeywordColor = true;
    // A fresh connection drops the answers set up in SetUp, which would otherwise be matched
    // before the ones added here.
    cn_ = std::make_shared<test::ScriptedConnection>();
    g_.cn().rep = cn_;
    const QStringList planCols{QStringLiteral("bf_plan"), QStringLiteral("af_plan"), QStringLiteral("bf_plan_hash"),
                               QStringLiteral("af_plan_hash"), QStringLiteral("bf_src"), QStringLiteral("af_src")};
    struct Plans {
        QString asis, tobe, asisHash, tobeHash;
    };
    // The two rows have different plans, so panes left at row 1 would be noticed. The old plan of
    // row 2 also ends with a line end, which the pane has to keep.
    const Plans rows[] = {{QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL T1"),
                           QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     TABLE ACCESS FULL T1"), QStringLiteral("1"),
                           QStringLiteral("2")},
                          {QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     INDEX RANGE SCAN I2\r\n"),
                           QStringLiteral("0   0   SELECT STATEMENT\r\n1   0     INDEX UNIQUE SCAN U2"), QStringLiteral("7"),
                           QStringLiteral("7")}};
    cn_->onPattern(kSqlRe).rows({QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("A"), QStringLiteral("B")},
                                {{QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("s"), QString(), QString()}});
    for (const Plans& p : rows)
        cn_->onPattern(kStoredRe).once().rows(planCols, {{p.asis, p.tobe, p.asisHash, p.tobeHash, QStringLiteral("AWR"), QStringLiteral("AWR")}});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    list(2);
    w->s_AllMkPTD();

    ASSERT_EQ(filesIn(ptdDir()).size(), 2);
    EXPECT_TRUE(readBytes(ptdDir() + u'/' + filesIn(ptdDir())[0]).contains("TABLE ACCESS FULL T1"));
    EXPECT_TRUE(readBytes(ptdDir() + u'/' + filesIn(ptdDir())[1]).contains("INDEX RANGE SCAN I2"));
    for (const auto& [box, plan] : {std::pair{w->txtPlanOC1, rows[1].asis}, std::pair{w->txtPlanNC1, rows[1].tobe}}) {
        // The text box keeps line ends as a single line feed, so the plan is converted before it
        // is compared.
        EXPECT_EQ(box->toPlainText(), QString(plan).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Position 8 is the S of SELECT: "0", three blanks, "0" and three blanks take the
        // positions 0 to 7. The keyword colour is expected there.
        const QTextCharFormat select = sqltext::charFormatAt(box->document(), 8);
        EXPECT_EQ(select.foreground().color(), QColor(0, 0, 255)) << qPrintable(box->objectName());
        // The panes must be able to paint again after the batch.
        EXPECT_TRUE(box->updatesEnabled());
        // A block without laid out lines would take up no room on screen, so every block needs at
        // least one.
        for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next())
            EXPECT_GT(b.layout()->lineCount(), 0) << qPrintable(box->objectName()) << " line " << b.blockNumber();
    }
    for (QLineEdit* kind : {w->txtPlanGBO, w->txtPlanGBN})
        EXPECT_EQ(kind->palette().color(QPalette::Base), QColor(0xD0, 0xFF, 0xD0));
}

// Runs the makers through the popup items, which installCompare() connects. The single item uses
// the current row, the other one the whole list.
TEST_F(ProfTest, GridPopupItemsRunTheMakers)
{
    list(2);
    compare::installCompare();
    w->fgSQLGrid->setRow(2);
    frmMenu1::instance()->item(QStringLiteral("mnuSelMkPTD"))->trigger();
    // One row's file carries no row number; it is made from the current row
    EXPECT_EQ(filesIn(ptdDir()), QStringList{QStringLiteral("0.250114-104000_s2 (p2) - t2 (q2).PTD")});
    frmMenu1::instance()->item(QStringLiteral("mnuAllMkPTD"))->trigger();
    // The clock stands still, so only the leading number keeps the single file of row 2 apart from
    // the one made by the batch.
    EXPECT_EQ(filesIn(ptdDir()), (QStringList{QStringLiteral("0.250114-104000_s2 (p2) - t2 (q2).PTD"),
                                              QStringLiteral("1.250114-104000_s1 (p1) - t1 (q1).PTD"),
                                              QStringLiteral("2.250114-104000_s2 (p2) - t2 (q2).PTD")}));
    ASSERT_FALSE(trap_.texts.isEmpty());
    EXPECT_EQ(trap_.texts.last(), QStringLiteral("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다."));
}

// A row whose SQL text or plan read fails gets no .PTD file: the single item tells which read and the
// database's text; a batch goes on, names the first failed row and ends with the counts.
TEST_F(ProfRepoTest, PtdOfARowWhoseReadsFailedIsNotMade)
{
    auto cn = std::make_shared<test::ScriptedConnection>();
    g_.cn().rep = cn;
    const QStringList sqlCols{QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("A"), QStringLiteral("B")};
    const QStringList planCols{QStringLiteral("bf_plan"), QStringLiteral("af_plan"), QStringLiteral("bf_plan_hash"),
                               QStringLiteral("af_plan_hash"), QStringLiteral("bf_src"), QStringLiteral("af_src")};
    const QList<QStringList> plan{{QStringLiteral("0   0   SELECT STATEMENT"), QStringLiteral("0   0   SELECT STATEMENT"),
                                   QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AWR"), QStringLiteral("AWR")}};
    list(3);
    compare::installCompare();

    // the current row's SQL text read fails: the single item makes nothing and says why
    cn->onPattern(kSqlRe).once().error(3114, QStringLiteral("ORA-03114: not connected to ORACLE"));
    // This answer is used up although the SQL text read has failed: the plans are still read. If
    // they were not, it would be left over for the batch and shift every plan answer there by one
    // row.
    cn->onPattern(kStoredRe).once().rows(planCols, plan);
    w->fgSQLGrid->setRow(2);
    frmMenu1::instance()->item(QStringLiteral("mnuSelMkPTD"))->trigger();
    EXPECT_TRUE(filesIn(ptdDir()).isEmpty());
    const QString row2 = QStringLiteral("Row 2 (SQL_ID : s2)\r\nSQL Text 조회 실패 : 3114 - ORA-03114: not connected to ORACLE");
    // The single item gives just the reason, without a closing message.
    EXPECT_EQ(trap_.texts, QStringList{row2});
    EXPECT_EQ(w->outText(), row2);

    // batch: row 1 made, row 2's SQL text and row 3's plans fail
    trap_.texts.clear();
    cn->onPattern(kSqlRe).once().rows(sqlCols, {{QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("s1"), QString(), QString()}});
    cn->onPattern(kSqlRe).once().error(1013, QStringLiteral("ORA-01013: user requested cancel of current operation"));
    cn->onPattern(kSqlRe).once().rows(sqlCols, {{QStringLiteral("SELECT 3 FROM DUAL"), QStringLiteral("s3"), QString(), QString()}});
    // One plan answer per row, row 2 included, since its plans are read despite the failed SQL
    // text. The error thus falls to row 3; if row 2 skipped the read, row 3 would get a good
    // answer and be made.
    cn->onPattern(kStoredRe).once().rows(planCols, plan);
    cn->onPattern(kStoredRe).once().rows(planCols, plan);
    cn->onPattern(kStoredRe).once().error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    frmMenu1::instance()->item(QStringLiteral("mnuAllMkPTD"))->trigger();
    EXPECT_EQ(filesIn(ptdDir()), QStringList{QStringLiteral("1.250114-104000_s1 (p1) - t1 (q1).PTD")});
    ASSERT_GE(trap_.texts.size(), 2);
    // Only the last two messages matter here: the first failure, which is row 2, and the counts.
    // Row 3 adds to the count but gets no message of its own.
    EXPECT_EQ(trap_.texts.mid(trap_.texts.size() - 2),
              (QStringList{QStringLiteral("Row 2 (SQL_ID : s2)\r\nSQL Text 조회 실패 : 1013 - ORA-01013: user requested cancel of current operation"),
                           QStringLiteral("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다.\r\n\r\n생성 : 1 건, 실패 : 2 건")}));
}

// A bind or outline read that fails is no row without binds or outline: the row gets no .PTD or script
// file, the single item names the read and the database's text, and both batches count the row as failed.
TEST_F(ProfRepoTest, FailedBindOrOutlineReadIsAFailure)
{
    using test::u;
    const QStringList sqlCols{QStringLiteral("SQL_FULLTEXT"), QStringLiteral("SQL_ID"), QStringLiteral("A"), QStringLiteral("B")};
    const QStringList planCols{QStringLiteral("bf_plan"), QStringLiteral("af_plan"), QStringLiteral("bf_plan_hash"),
                               QStringLiteral("af_plan_hash"), QStringLiteral("bf_src"), QStringLiteral("af_src")};
    // Row 1's first read of the kind fails; everything else is found
    const auto repository = [&](const QString& failing) {
        auto cn = std::make_shared<test::ScriptedConnection>();
        g_.cn().rep = cn;
        // Has to be added before the good answers. The first matching read takes it, and later
        // reads of the same kind fall through to the lasting answer below.
        cn->onPattern(failing).once().error(3114, QStringLiteral("ORA-03114: not connected to ORACLE"));
        cn->onPattern(kSqlRe).rows(sqlCols, {{QStringLiteral("SELECT 1 FROM DUAL"), QStringLiteral("s"), QString(), QString()}});
        cn->onPattern(kBindRe).rows({QStringLiteral("B1"), QStringLiteral("TCNT")}, {{QStringLiteral("1/!/:B1/!/NUMBER/!/10"), QStringLiteral("1")}});
        cn->onPattern(kOutlineRe).rows({QStringLiteral("P1"), QStringLiteral("P2")}, {{QStringLiteral("FULL(T)\r\n"), QStringLiteral("<outline_data/>")}});
        cn->onPattern(kStoredRe).rows(planCols, {{QStringLiteral("0   0   SELECT STATEMENT"), QStringLiteral("0   0   SELECT STATEMENT"),
                                                  QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("AWR"), QStringLiteral("AWR")}});
    };
    const struct {
        const char* name;
        QString pattern;
        const char* read;
    } cases[] = {
        {"bind", kBindRe, "Bind 조회 실패 : 3114 - ORA-03114: not connected to ORACLE"},
        {"outline", kOutlineRe, "Outline 조회 실패 : 3114 - ORA-03114: not connected to ORACLE"},
    };
    list(2);
    compare::installCompare();
    for (const auto& c : cases) {
        const QString row1 = QStringLiteral("Row 1 (SQL_ID : s1)\r\n") + QString::fromUtf8(c.read);
        // Each run starts from nothing: no files of the run before, no old messages, a new
        // connection whose single error is unused, and row 1 current, so that the error falls to
        // row 1.
        auto run = [&](const char* item) {
            QDir(g_.path(QStringLiteral("Log"))).removeRecursively();
            trap_.texts.clear();
            repository(c.pattern);
            w->fgSQLGrid->setRow(1);
            frmMenu1::instance()->item(QLatin1String(item))->trigger();
        };
        run("mnuSelMkPTD");
        EXPECT_TRUE(filesIn(ptdDir()).isEmpty()) << c.name;
        EXPECT_EQ(trap_.texts, QStringList{row1}) << c.name;

        run("mnuAllMkPTD");
        EXPECT_EQ(filesIn(ptdDir()), QStringList{QStringLiteral("2.250114-104000_s2 (p2) - t2 (q2).PTD")}) << c.name;
        // mid(1) leaves out the question that opens a batch; the first failure and the end message
        // with its counts remain.
        EXPECT_EQ(trap_.texts.mid(1), (QStringList{row1, u("Orange용 .PTD 파일 일괄 생성 작업이 완료되었습니다.\r\n\r\n생성 : 1 건, 실패 : 1 건")}))
            << c.name;

        // A profile script holds no binds: a failed bind read alone fails no row of the profile batch.
        run("mnuAllMkPorf");
        // Both scripts are made, and the end message has no counts because no row failed.
        if (c.pattern == kBindRe) {
            EXPECT_EQ(filesIn(profDir()), (QStringList{QStringLiteral("1.250114-104000_s1 (p1) - t1.SQL"),
                                                       QStringLiteral("2.250114-104000_s2 (p2) - t2.SQL")}))
                << c.name;
            EXPECT_EQ(trap_.texts.mid(1), QStringList{u("SQL Profile 일괄 생성 작업이 완료되었습니다.")})
                << c.name;
            // The checks below expect row 1 to fail, which holds for the outline only: without it
            // there is nothing to put into the script.
            continue;
        }
        EXPECT_EQ(filesIn(profDir()), QStringList{QStringLiteral("2.250114-104000_s2 (p2) - t2.SQL")}) << c.name;
        EXPECT_EQ(trap_.texts.mid(1), (QStringList{row1, u("SQL Profile 일괄 생성 작업이 완료되었습니다.\r\n\r\n생성 : 1 건, 실패 : 1 건")}))
            << c.name;
    }
}

// Both batches started from their popup items: every move of the bar is seen over the status bar.
TEST_F(ProfTest, BatchBarsShowOverTheStatusBarWhileTheyRun)
{
    list(3);
    compare::installCompare();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const char* item : {"mnuAllMkPorf", "mnuAllMkPTD"}) {
        // One entry for each move of the bar above zero. Three rows give three entries, so a bar
        // that jumped or stood still would be noticed too.
        QStringList seen;
        const auto watch = QObject::connect(w->pbDebug, &QProgressBar::valueChanged, w, [&](int v) {
            // The bar is looked at inside the signal, while the batch is still running; afterwards
            // it is hidden again. A move to 0 is only a reset and is not counted.
            if (v > 0) seen << test::barSeen(w->pbDebug, w->sbDebug);
        });
        frmMenu1::instance()->item(QLatin1String(item))->trigger();
        // The lambda refers to seen, which ends with this turn of the loop, so the connection must
        // not outlive it.
        QObject::disconnect(watch);
        EXPECT_EQ(seen, (QStringList{QString(), QString(), QString()})) << item;
        EXPECT_FALSE(w->pbDebug->isVisible()) << item;
    }
}
