/*
 * Checks how setup files become one script, and how the menu commands read those files, show the
 * result and report what is missing. The first tests hand texts in memory to assembleScript and
 * its neighbours and compare the output to the character, line ends included. The later ones run
 * the commands through SetupCommandsTest, whose services, globals and message trap catch the shown
 * text, status lines, prompts and messages. Files for them are written below the folder of the
 * scoped globals.
 */
#include "repository/RepServices.h"
#include "repository/SetupCommands.h"
#include "repository/SetupScripts.h"

#include "app/Hooks.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

using namespace repo;

namespace {
// Two dashes and 110 asterisks. These helpers spell out the frame around each file independently
// of the assembler, so a change to its layout shows up here.
const QString RULE = "--" + QString(110, '*');
QString banner(const QString& name) { return "\r\n" + RULE + "\r\n--**  " + name + "\r\n" + RULE + "\r\n"; }
QString created(const QString& n) { return "\r\n\r\nexec dbms_output.put_line('Created :: " + n + "');\r\n\r\n"; }

// Leaves the wrapper off, so that a test sees the file parts without the SQL*Plus settings and
// spool lines.
AssemblyParams plain(const QString& owner = "QXM01", const QString& tbs = "TBS1")
{
    AssemblyParams p;
    p.owner = owner;
    p.tablespace = tbs;
    p.wrapper = false;
    return p;
}
}

TEST(SetupScripts, AssemblyPlainWithoutWrapper)
{
    // The markers "@" and "#" vanish in the grant file, while the "@" in the third entry stays as
    // it is. The empty entry in between adds neither banner nor closing line and does not count as
    // missing.
    const QList<SetupFile> files{
        {"0.Grant Prv.SQL", "grant a to [user] @;\r\ngrant b on x to [user] #;"},
        {},
        {"1.1.Capture Table.SQL", "create table system.T (a number) [TBS];\r\ngrant c to u @;"}};
    const Assembly a = assembleScript(files, plain());
    EXPECT_TRUE(a.missing.isEmpty());
    EXPECT_EQ(a.script, "\r\n" + banner("0.Grant Prv.SQL") + "grant a to QXM01;\r\ngrant b on x to QXM01;"
                            + created("0.Grant Prv") + banner("1.1.Capture Table.SQL")
                            + "create table QXM01.T (a number) tablespace TBS1;\r\ngrant c to u @;"
                            + created("1.1.Capture Table") + "\r\n");
}

TEST(SetupScripts, GrantMarkersInAdministratorModeAndExactMatchOnly)
{
    AssemblyParams p = plain();
    p.adminGrant = true;
    // In this mode "@;" becomes "with admin option" and "#;" becomes "with grant option". In "d @
    // ;" a blank separates the two signs, so it is no marker and stays.
    const Assembly a = assembleScript({{"0.Grant Prv.SQL", "grant a to [user] @;\r\ngrant b on x to [user] #;\r\ngrant c to d @ ;"}}, p);
    EXPECT_TRUE(a.script.contains("grant a to QXM01 with admin option;\r\ngrant b on x to QXM01 with grant option;\r\n"
                                  "grant c to d @ ;"));
}

TEST(SetupScripts, PlaceholdersInAnyLetterCase)
{
    AssemblyParams p = plain("OWN", "USR");
    p.fillAdminUser = true;
    // [Tbs] is replaced by the keyword and the name together, and both spellings of SYSTEM. by the
    // owner's prefix. [admin_user] is filled only on request, as the second half shows.
    const Assembly a = assembleScript({{"g.SQL", ""}, {"x.SQL", "[Tbs] [USER] [Admin_User] System.t SYSTEM.u"}}, p);
    EXPECT_TRUE(a.script.contains("tablespace USR OWN OWN OWN.t OWN.u"));
    p.fillAdminUser = false;
    EXPECT_TRUE(assembleScript({{"g.SQL", ""}, {"x.SQL", "[admin_user]"}}, p).script.contains("[admin_user]"));
}

TEST(SetupScripts, TiberoAdjustment)
{
    AssemblyParams p = plain();
    p.tibero = true;
    const Assembly a = assembleScript(
        {{"g.SQL", ""},
         {"3.SQL Capture procedure.Tibero.V5SP1.SQL",
          "EXEC DBMS_OUTPUT.PUT_LINE('x');\r\n-- exec dbms_output.put_line('y');\r\nexecute DBMS_STATS.gather_table_stats('a','b');"}},
        p);
    // The statements are commented out wherever they stand, so a line that already was a comment
    // gets a second "-- ". The matched part is rewritten in lower case while the rest keeps its
    // letters: EXEC DBMS_OUTPUT.PUT_LINE becomes exec dbms_output.PUT_LINE.
    EXPECT_TRUE(a.script.contains("-- exec dbms_output.PUT_LINE('x');\r\n-- -- exec dbms_output.put_line('y');\r\n"
                                  "-- execute dbms_stats.gather_table_stats('a','b');"));
    // The assembler's own closing line is commented out as well, not only those inside the files.
    EXPECT_TRUE(a.script.contains("-- exec dbms_output.put_line('Created :: 3 Capture procedure.Tibero.V5SP1');"));
    EXPECT_FALSE(a.script.contains("\nexec dbms_output"));
}

TEST(SetupScripts, Wrapper)
{
    AssemblyParams p = plain();
    p.wrapper = true;
    const QString s = assembleScript({{"a.SQL", "x"}}, p).script;
    EXPECT_TRUE(s.startsWith("set SERVEROUTPUT on\r\nset linesize 200\r\nset pagesize 30\r\ncol owner for A20\r\n"
                             "col object_name for A25\r\ncol object_type for A15\r\ncol STATUS for A10\r\n"
                             "col SIZE_MB for 9999\r\ncol LAST_DDL_TIME for A20\r\ncol TCNT for 99\r\ncol DCNT for 99\r\n"
                             "spool create_obj.log\r\n\r\n\r\n--**"));
    EXPECT_TRUE(s.endsWith("Created :: a');\r\n\r\n\r\n\r\nspool off\r\n"));
}

TEST(SetupScripts, MissingFileIsNamedAndTheAssemblyIsNotComplete)
{
    QStringList progress;
    // The third member is the found flag. A file that was not found still gets its banner, with a
    // line naming it in place of the text, and still reports progress.
    const Assembly a = assembleScript({{"0.Grant Prv.SQL", "g"}, {"3.SQL Capture procedure.Oracle.SQL", "", false}},
                                      plain(), [&](const QString& t) { progress << t; });
    EXPECT_EQ(a.missing, QStringList({"3.SQL Capture procedure.Oracle.SQL"}));
    EXPECT_TRUE(a.script.contains(banner("3.SQL Capture procedure.Oracle.SQL")
                                  + missingFileLine("3.SQL Capture procedure.Oracle.SQL")));
    EXPECT_EQ(progress, QStringList({"Getting... 0.Grant Prv.SQL", "Getting... 3.SQL Capture procedure.Oracle.SQL"}));
    EXPECT_NE(assemblyStatusText(a), "Getting Complete!");
    // Completeness depends on the missing list, so an assembly with no files at all also reads as
    // complete.
    EXPECT_EQ(assemblyStatusText(Assembly{}), "Getting Complete!");
    // The folder is built with native separators here too, so the comparison holds on Windows as
    // well as elsewhere.
    EXPECT_EQ(missingFilesMessage(a.missing, "/data/qxm/Config/1.Setup"),
              QString::fromUtf8("다음 설치 파일을 찾을 수 없습니다. 스크립트가 완전하지 않습니다.\r\n"
                                "폴더 : ") + QDir::toNativeSeparators("/data/qxm/Config/1.Setup")
                  + "\r\n\r\n3.SQL Capture procedure.Oracle.SQL");
}

TEST(SetupScripts, CreatedNameDropsEverySqlSuffix)
{
    // ".SQL" is removed wherever it occurs: "3.SQL Capture procedure.Oracle.SQL" loses it twice,
    // behind the 3 and at the end. The second case shows that letter case does not matter.
    EXPECT_EQ(createdName("3.SQL Capture procedure.Oracle.SQL"), "3 Capture procedure.Oracle");
    EXPECT_EQ(createdName("1.4.Project_Info.sql"), "1.4.Project_Info");
}

TEST(SetupScripts, KindLists)
{
    EXPECT_EQ(kindFileNames(RepKind::OracleAll).size(), 14);
    EXPECT_EQ(kindFileNames(RepKind::OracleCapture),
              QStringList({"0.Grant Prv.SQL", "1.1.Capture Table.SQL", "1.2.AddOn Table.SQL", "1.3.Logging Object.SQL",
                           "1.4.Project_Info.SQL",
                           "1.5.Explan Table.SQL", "1.6.TempTable 4 OnTheFly.Oracle.SQL",
                           "2.Get SQL_Hash.function.Oracle.SQL", "3.SQL Capture procedure.Oracle.SQL",
                           "5.Get SQL_Plan function.SQL", "8.Get Clob function.Oracle.SQL", "99.Object Valid Check.SQL"}));
    const QStringList t = kindFileNames(RepKind::TiberoAll);
    EXPECT_EQ(t, kindFileNames(RepKind::TiberoCapture));
    EXPECT_EQ(t.size(), 10);
    EXPECT_EQ(t.first(), "0.Grant Prv.Tibero.SQL");
    // The lists are in run order and not sorted by number: for Tibero file 8 comes before file 3.
    EXPECT_LT(t.indexOf("8.Get Clob function.Tibero.V5SP1.SQL"), t.indexOf("3.SQL Capture procedure.Tibero.V5SP1.SQL"));
    // The empty names are gaps that the assembly passes over.
    EXPECT_EQ(kindFileNames(RepKind::WebUiAdmin), QStringList({"0.Grant Prv.SQL", "", "", ""}));
    EXPECT_FALSE(repKindFromText("oracle_all").has_value());
}

TEST(SetupScripts, KindParameters)
{
    // Among these kinds only TiberoCapture sets the tibero flag and replaces SYSAUX, trimmed and
    // in any letter case, by USR. TiberoAll keeps both as they are.
    const struct { RepKind kind; const char* tbs; const char* outTbs; bool tibero; bool admin; } cases[] = {
        {RepKind::TiberoCapture, " sysaux ", "USR", true, false},
        {RepKind::TiberoCapture, "TBS_DATA", "TBS_DATA", true, false},
        {RepKind::TiberoAll, "SYSAUX", "SYSAUX", false, false},
        {RepKind::OracleAll, "SYSAUX", "SYSAUX", false, false},
        {RepKind::WebUiAdmin, "SYSAUX", "SYSAUX", false, true},
    };
    for (const auto& c : cases) {
        const AssemblyParams p = kindParams(c.kind, "OWN", c.tbs);
        EXPECT_EQ(p.tablespace, c.outTbs) << c.tbs;
        EXPECT_EQ(p.tibero, c.tibero);
        EXPECT_EQ(p.adminGrant, c.admin);
        EXPECT_TRUE(p.wrapper);
        EXPECT_FALSE(p.fillAdminUser);
    }
}

TEST(SetupScripts, DialogLists)
{
    CrRepChoice c;
    c.owner = "QXM01";
    EXPECT_EQ(dialogFileNames(c), kindFileNames(RepKind::OracleAll));
    c.captureOnly = true;
    EXPECT_EQ(dialogFileNames(c), kindFileNames(RepKind::OracleCapture));
    // With SYSTEM as the owner the plan table file is left out.
    c.owner = "SYSTEM";
    EXPECT_FALSE(dialogFileNames(c).contains("1.5.Explan Table.SQL"));
    // captureOnly is still set here, yet the list is the full Tibero one, as the two Tibero lists
    // are the same.
    c.tibero = true;
    EXPECT_EQ(dialogFileNames(c), kindFileNames(RepKind::TiberoAll));
    c = {};
    c.webUiObjects = true;
    const QStringList w = dialogFileNames(c);
    EXPECT_EQ(w.at(w.size() - 2), "1.1.Capture Table for WebUI.SQL");
    // webUiObjects stays on, so this also shows that the administrator choice wins over it.
    c.webUiAdmin = true;
    EXPECT_EQ(dialogFileNames(c),
              QStringList({"0.Grant Prv.SQL", "1.1.Table for WebUI Admin.SQL", "99.Object Valid Check.SQL"}));
    const AssemblyParams p = dialogParams(c);
    EXPECT_TRUE(p.adminGrant);
    EXPECT_TRUE(p.fillAdminUser);
    // Unlike kindParams, the dialog's parameters leave the wrapper off.
    EXPECT_FALSE(p.wrapper);
}

TEST(SetupScripts, TiberoTablespaceRule)
{
    // The name is trimmed and compared as a whole without regard to case: "user" is replaced, but
    // "USERS" merely starts the same and is kept.
    const struct { const char* in; const char* out; } cases[] = {
        {"", "USR"}, {" sysaux ", "USR"}, {"user", "USR"}, {"SYSAUX", "USR"}, {"TBS_DATA", "TBS_DATA"}, {"USERS", "USERS"}};
    for (const auto& c : cases) EXPECT_EQ(tiberoTablespace(c.in), c.out) << c.in;
}

TEST(SetupScripts, EmptyTablespaceSettingLeavesNoClause)
{
    // No lone "tablespace" keyword may remain, as the statement would be invalid; just the blank
    // before the semicolon is left. dropScript treats a setting of blanks the same way.
    EXPECT_TRUE(assembleScript({{"g.SQL", ""}, {"x.SQL", "create table [user].T (a number) [tbs];"}}, plain("OWN", ""))
                    .script.contains("create table OWN.T (a number) ;"));
    EXPECT_EQ(dropScript("create table [user].T (a number) [TBS];", " ", "qxm"),
              "set SERVEROUTPUT on \r\n\r\ncreate table qxm.T (a number) ;");
}

TEST(SetupScripts, DropAndValidate)
{
    // The drop script fills in owner and tablespace but leaves SYSTEM. alone, unlike the assembly.
    EXPECT_EQ(dropScript("drop table [USER].A; [tbs] SYSTEM.x", "SYSAUX", "qxm"),
              "set SERVEROUTPUT on \r\n\r\ndrop table qxm.A; tablespace SYSAUX SYSTEM.x");
    // Joins the two texts and replaces nothing, not even [user].
    EXPECT_EQ(validateScript("a [user]", "b"), "a [user]\r\n\r\nb");
}

namespace {
// Keeps the last text and owner passed to showText, with a count so that a test can also prove
// that nothing was shown.
struct Shown { QString text; QWidget* owner = nullptr; int count = 0; };

class SetupCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callbacks capture the fixture, so they must not outlive it; TearDown restores the
        // earlier services and clears the status hook for that reason.
        services_.showText = [this](const QString& t, bool, QWidget* o) { shown_.text = t; shown_.owner = o; ++shown_.count; };
        prev_ = setServices(&services_);
        app::hooks().setStatusText = [this](const QString& t) { status_ << t; };
    }
    void TearDown() override
    {
        setServices(prev_);
        app::hooks().setStatusText = nullptr;
    }
    void setupFile(const QString& name, const QByteArray& text)
    {
        test::writeFile(QDir(g_.dir()).filePath("Config/1.Setup/" + name), text);
    }
    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    Services services_;
    Services* prev_ = nullptr;
    Shown shown_;
    QStringList status_;
};
}

TEST_F(SetupCommandsTest, MenuPathAsksForOwnerAndNamesMissingFiles)
{
    g_.g().gv_RepOwner = "QXM";
    g_.g().gv_RepTBS = "SYSAUX";
    setupFile("0.Grant Prv.SQL", "grant x to [user] #;");
    // Written under a name in other letter case than the list's "1.1.Capture Table.SQL": the
    // command must find it all the same.
    setupFile("1.1.capture table.sql", "create table [user].QXM$SQL (a number) [tbs];");
    // The entry is trimmed and raised to upper case, giving QXM02 in the script.
    msgs_.inputs << std::optional<QString>(" qxm02 ");
    s_RepCR("ORACLE_CAPTURE", nullptr);
    ASSERT_EQ(msgs_.prompts, QStringList({"Repository를 생성할 유저명을 지정해야 합니다."}));
    EXPECT_EQ(shown_.count, 1);
    EXPECT_TRUE(shown_.text.contains("grant x to QXM02;"));
    EXPECT_TRUE(shown_.text.contains("create table QXM02.QXM$SQL (a number) tablespace SYSAUX;"));
    EXPECT_TRUE(shown_.text.contains(missingFileLine("3.SQL Capture procedure.Oracle.SQL")));
    EXPECT_TRUE(shown_.text.startsWith("set SERVEROUTPUT on\r\n"));
    // The name typed in applies to this script alone; the owner in the globals stays.
    EXPECT_EQ(g_.g().gv_RepOwner, "QXM");
    ASSERT_FALSE(status_.isEmpty());
    EXPECT_EQ(status_.first(), "Getting... 0.Grant Prv.SQL");
    // The capture list has 12 files and two were written, which leaves 10.
    EXPECT_EQ(status_.last(), "Getting Incomplete! 10 setup file(s) missing");   // the add-on tables too
    ASSERT_EQ(msgs_.texts.size(), 1);
    EXPECT_TRUE(msgs_.texts[0].contains("\r\n3.SQL Capture procedure.Oracle.SQL"));
    EXPECT_FALSE(msgs_.texts[0].contains("1.1.Capture Table.SQL"));
}

TEST_F(SetupCommandsTest, MenuPathRefusals)
{
    // Without a repository owner the command stops at its message, so no input needs to be queued.
    // The next two calls get as far as the prompt.
    s_RepCR("ORACLE_All", nullptr);
    EXPECT_EQ(msgs_.last(), noOwnerText());
    EXPECT_EQ(noOwnerText(), "\"Setup\" - \"Set Repository Owner\" 메뉴에서\r\nRepository Owner를 지정해야 합니다.");
    g_.g().gv_RepOwner = "QXM";
    // No value stands for a cancelled prompt.
    msgs_.inputs << std::nullopt;
    s_RepCR("ORACLE_All", nullptr);
    EXPECT_EQ(msgs_.last(), "epository를 생성할 유저명을 지정하지 않았습니다.");
    // Text that is no plain name is refused and quoted in the message in upper case, before any
    // script is shown.
    msgs_.inputs << std::optional<QString>("qxm; drop user x");
    s_RepCR("ORACLE_All", nullptr);
    EXPECT_TRUE(msgs_.last().contains("\"QXM; DROP USER X\""));
    EXPECT_EQ(shown_.count, 0);
}

TEST_F(SetupCommandsTest, DropAndValidateCommands)
{
    g_.g().gv_RepOwner = "qxm";
    g_.g().gv_RepTBS = "USERS";
    setupFile("100.Drop Object.SQL", "drop table [user].QXM$SQL purge; -- [tbs]");
    mnuRepDrop_Click(nullptr);
    // Here the owner is used as it is stored, in lower case; only the prompt of the menu path
    // raises it.
    EXPECT_EQ(shown_.text, "set SERVEROUTPUT on \r\n\r\ndrop table qxm.QXM$SQL purge; -- tablespace USERS");
    EXPECT_TRUE(msgs_.texts.isEmpty());

    setupFile("99.Object Valid Check.SQL", "select 1 from [user].x;");
    mnuChkObj_Click(nullptr);
    // The missing second file does not hold back the first: the text is shown with a line in its
    // place, and a message names the file.
    EXPECT_EQ(shown_.text, "select 1 from [user].x;\r\n\r\n" + missingFileLine("_OBJECT LIST_.SQL"));
    EXPECT_TRUE(msgs_.last().endsWith("_OBJECT LIST_.SQL"));
}

TEST_F(SetupCommandsTest, EncodeSkipsAMissingSourceAndKeepsItsTarget)
{
    services_.encode = [](const QString& t) { return "ENC:" + t; };
    setupFile("3.SQL Capture procedure.Oracle.SQL", "body");
    // The target of the second pair exists but its source does not, so its old content must
    // survive.
    setupFile("8.Get Clob function.Enc.SQL", "old");
    mnuEncPkg_Click();
    EXPECT_EQ(readTextFile(QDir(setupDir()).filePath("3.SQL Capture procedure.Enc.SQL")), "ENC:body");
    EXPECT_EQ(readTextFile(QDir(setupDir()).filePath("8.Get Clob function.Enc.SQL")), "old");
    // The closing status is the same although one source was skipped; the message checked below is
    // what tells of it.
    EXPECT_EQ(status_.last(), "Encoding Complete!");
    // The file reader's own report, with the path on the clipboard as it says.
    const QString missing = QDir(setupDir()).filePath("8.Get Clob function.SQL");
    ASSERT_EQ(msgs_.texts.size(), 1);
    EXPECT_EQ(msgs_.last(), missing + "\n\n파일이 존재하지 않습니다.(파일명 클립보드 복사).");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), missing);
}

TEST_F(SetupCommandsTest, SetupAndAdminMenuItems)
{
    QWidget mainWindow;
    QMenu setup, admin;
    addSetupMenuItems(&setup, &mainWindow);
    addAdminMenuItems(&admin);
    const struct { const char* name; bool visible; bool enabled; } items[] = {
        {"mnuCrRep", true, true},       {"mnuRepCRWebUI", false, true}, {"mnuRepCR", false, true},
        {"mnuRepCapCR", false, false},  {"mnuRepCRT", false, true},     {"mnuRepCapCRT", false, true},
        {"mnuRepCapSample", false, false}, {"mnuRepDrop", true, true},  {"mnuChkObj", true, true}};
    for (const auto& it : items) {
        // Items are looked up by object name, so renaming an action breaks this test even when its
        // caption stays.
        QAction* a = setup.findChild<QAction*>(it.name);
        ASSERT_TRUE(a) << it.name;
        EXPECT_EQ(a->isVisible(), it.visible) << it.name;
        if (it.visible) {   // a hidden action reads disabled
            EXPECT_EQ(a->isEnabled(), it.enabled) << it.name;
        }
    }
    // A hidden item still works when triggered, and with no owner set it ends in the refusal
    // message.
    setup.findChild<QAction*>("mnuRepCR")->trigger();
    EXPECT_EQ(msgs_.last(), noOwnerText());

    QAction* enc = admin.findChild<QAction*>("mnuEncPkg");
    ASSERT_TRUE(enc);
    EXPECT_FALSE(enc->isVisible());
    // Made visible first, since isEnabled() would be false for a hidden action whatever the run
    // mode.
    enc->setVisible(true);
    // The enabled state is worked out when the menu is about to open, so the signal has to be sent
    // after each change of gv_RunMode.
    emit admin.aboutToShow();
    EXPECT_FALSE(enc->isEnabled());
    g_.g().gv_RunMode = "ADMIN";
    emit admin.aboutToShow();
    EXPECT_TRUE(enc->isEnabled());
    // Only "DBA" disables them again; another mode leaves them as they are.
    g_.g().gv_RunMode = "GUEST";
    emit admin.aboutToShow();
    EXPECT_TRUE(enc->isEnabled());
    g_.g().gv_RunMode = "DBA";
    emit admin.aboutToShow();
    EXPECT_FALSE(enc->isEnabled());
    EXPECT_FALSE(admin.findChild<QAction*>("mnuDecPkg")->isEnabled());
}
