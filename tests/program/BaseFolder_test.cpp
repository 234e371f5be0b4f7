// Setup > "Set Base Directory" while the program runs: the chosen folder gets what start-up gives a base
// folder, and the program's files go there at once.
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "app/Launcher.h"
#include "loadgen/KnFiles.h"
#include "app/mdRegistry.h"
#include "compare/frmCompare.h"
#include "program/Program.h"
#include "program/frmMain.h"
#include "replay/frmReplay.h"
#include "repository/RepServices.h"
#include "repository/frmCrRep.h"
#include "sqltext/TextServices.h"
#include "sqltext/frmLOG.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using test::u;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files below a folder, as paths relative to it
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Files and folders below a folder
QStringList entriesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The program as it starts from its folder, which ships the project's Config files.
class BaseFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString shipped = QDir(test::sourceDir()).filePath("Config");
        for (const QString& f : filesBelow(shipped))
            test::writeFile(QDir(prog_.path()).filePath("Config/" + f), readFile(QDir(shipped).filePath(f)));
        g_.g().gv_RepOwner = "QXM";
        g_.cn().rep = rep_;
        app::wireProgram(main_);
        main_.Form_Load({}, prog_.path());
        sqltext::services().openEditor = [this](const QString& p) { opened_ << p; };
    }
    void TearDown() override
    {
        delete frmLOG::existing();
        if (frmCompare::exists()) delete frmCompare::instance();
        if (frmReplay::exists()) {
            msgs_.answers = {app::MsgAnswer::Yes};   // the exit check closes what a test left running
            delete frmReplay::instance();
        }
        for (int n = 0; n <= 2; ++n) app::closeLaunched(loadgen::windowTitle(n, false));
    }
    // Setup > "Set Base Directory" picked with the mouse from the menu bar, the folder typed into its box.
    void chooseBase(const QString& folder)
    {
        msgs_.inputs << folder;
        if (!main_.isVisible()) {
            main_.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_));
        }
        QMenuBar* bar = main_.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main_.mnuSetup->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([this] { return main_.mnuSetup->isVisible(); }));
        QTest::mouseClick(main_.mnuSetup, Qt::LeftButton, {}, main_.mnuSetup->actionGeometry(main_.mnuSetBaseDir).center());
        ASSERT_EQ(msgs_.prompts.value(msgs_.prompts.size() - 1), "Base Directory :");
        msgs_.prompts.clear();
    }

    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> rep_ = std::make_shared<test::ScriptedConnection>();
    QTemporaryDir prog_;
    QTemporaryDir chosen_;
    frmMain main_;
    QStringList opened_;   // files the editor was asked to open
};

} // namespace

TEST_F(BaseFolder, ChosenFolderGetsLogTempAndTheShippedConfigItLacks)
{
    ASSERT_EQ(g_.g().gv_BaseDir, prog_.path());
    // The user's own copy of a setup file stays as it is.
    const QString mine = QDir(chosen_.path()).filePath("Config/1.Setup/0.Grant Prv.SQL");
    test::writeFile(mine, "-- my grants\r\n");

    chooseBase(chosen_.path());

    EXPECT_EQ(msgs_.texts, QStringList());
    EXPECT_EQ(app::regGet("Option", "BASE_DIRECTORY"), chosen_.path());
    EXPECT_TRUE(QDir(chosen_.filePath("Log")).exists());
    EXPECT_TRUE(QDir(chosen_.filePath("Temp")).exists());
    EXPECT_EQ(filesBelow(chosen_.filePath("Config")), filesBelow(prog_.filePath("Config")));
    EXPECT_EQ(readFile(mine), QByteArray("-- my grants\r\n"));

    // Every folder below the base follows at once; the start-up folder is kept as it was.
    const auto& g = g_.g();
    const QDir c(chosen_.path());
    const QStringList now = {g.gv_BaseDir, g.gv_ConfigDir, g.gv_LogDir, g.gv_TempDir, g.gv_ProfCaptureDir, g.gv_ProfReplayDir};
    const QStringList want = {chosen_.path(), c.filePath("Config"), c.filePath("Log"), c.filePath("Temp"),
                              c.filePath("Config/10.Profiles/Capture"), c.filePath("Config/10.Profiles/Replay")};
    EXPECT_EQ(now, want);
    EXPECT_EQ(g.gv_BaseDir0, prog_.path());
}

// After the change the Log Monitor writes its file in the new Log folder, and "Get Script" finds every
// setup file in the new Config.
TEST_F(BaseFolder, TheProgramWorksInTheNewFolderAtOnce)
{
    chooseBase(chosen_.path());
    ASSERT_EQ(msgs_.texts, QStringList());

    frmLOG* log = frmLOG::s_ShowText(QStringLiteral("select 1 from dual"), frmLOG::Style::None);
    log->mnuText->trigger();
    const QString exported = chosen_.filePath("Log/SQLFullText2.txt");
    EXPECT_EQ(readFile(exported), QByteArray("select 1 from dual\r\n"));
    EXPECT_EQ(opened_, QStringList{exported});
    log->mnuRTF->trigger();
    EXPECT_TRUE(readFile(exported).startsWith("{\\rtf1"));

    QString script;
    repo::services().showText = [&](const QString& t, bool, QWidget*) { script = t; };
    frmCrRep d;
    d.txtRepUser->setText("QXM01");
    d.cmdGetSQL->click();
    EXPECT_TRUE(d.lastAssembly().missing.isEmpty()) << d.lastAssembly().missing.join(", ").toStdString();
    EXPECT_TRUE(script.contains("CREATE TABLE QXM01.QXM$PRJ_INFO"));
    EXPECT_EQ(msgs_.texts, QStringList());
}

// The compare window's test-script template comes from the new folder at the next click.
TEST_F(BaseFolder, ATemplateReadFromTheOldFolderIsReadAgain)
{
    test::writeFile(prog_.filePath("Config/4.Tuning/SQLText.Template.SQL"), "-- old @SQLTEXT@");
    test::writeFile(chosen_.filePath("Config/4.Tuning/SQLText.Template.SQL"), "-- new @SQLTEXT@");
    frmCompare* w = frmCompare::instance();
    w->txtSQLR1->setPlainText(QStringLiteral("select 1 from dual"));
    w->txtSQLR1_Click();
    ASSERT_TRUE(w->outText().startsWith("-- old ")) << w->outText().toStdString();

    chooseBase(chosen_.path());
    w->txtSQLR1_Click();
    EXPECT_TRUE(w->outText().startsWith("-- new ")) << w->outText().toStdString();
}

// While load generators of a replay run use the job and command files in the Temp folder, the base
// folder stays: the replay window would no longer find them, nor remove the passwords they hold.
TEST_F(BaseFolder, StaysWhileAReplayRunUsesItsTempFolder)
{
    frmReplay::setRunValidator([](frmReplay* w, const QString&) {
        w->m_CnT1 = QStringLiteral("CN_T:=u1::pw1::DSN=t1::N::ORACLE!@!");
        return QStringLiteral("@PRJ_INFO@PRJ_INFO:=P1::T1::E1::TT::TE!@!START_ID:=#gv_START_ID#!@!\r\n"
                              "@DBCON@CN_R:=rep::secret::DSN=rep!@!");
    });
    const QString fake = test::writeFile(QDir(prog_.path()).filePath("bin/fakerun"), "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    app::regSet(QStringLiteral("Option"), QStringLiteral("KESTRUN_PATH"), fake);
    frmReplay* w = frmReplay::instance();
    for (QComboBox* cb : {w->cbPrjNmR, w->cbTaskNmR, w->cbExecNmR, w->cbTaskNmT, w->cbExecNmT}) {
        cb->clear();
        cb->addItem(cb->objectName());
    }
    msgs_.answers = {app::MsgAnswer::Yes};
    w->chkReplay->click();
    ASSERT_TRUE(QFile::exists(prog_.filePath("Temp/1.KN.cfg")));
    msgs_.texts.clear();

    chooseBase(chosen_.path());
    EXPECT_EQ(msgs_.texts, QStringList{u("Replay 화면에서 실행한 Load Generator가 현재 Base Directory의 Temp 폴더에 있는 "
                                          "파일을 사용하고 있습니다.\r\nLoad Generator 작업을 중지하거나 Replay 화면을 닫은 후 다시 "
                                          "지정하십시오.")});
    EXPECT_EQ(g_.g().gv_BaseDir, prog_.path());
    EXPECT_EQ(g_.g().gv_TempDir, prog_.filePath("Temp"));

    // Stopped, its files are gone and the folder may change.
    w->chkReplay->click();
    EXPECT_FALSE(QFile::exists(prog_.filePath("Temp/1.KN.cfg")));
    msgs_.texts.clear();
    chooseBase(chosen_.path());
    EXPECT_EQ(msgs_.texts, QStringList());
    EXPECT_EQ(g_.g().gv_BaseDir, chosen_.path());
    frmReplay::setRunValidator(nullptr);
}

namespace {

// Folders that cannot be base folders, as a user meets them, below one temporary folder: a file where
// Log or Temp would be, a folder below a file, a folder that is gone (with its drive or share) where it
// could be made again, a folder nothing can be written in.
class UnusableFolders {
public:
    struct Case {
        QString folder;    // the folder given
        QString failing;   // the first of its Log and Temp that cannot be had
        QString reason;
        bool exists;       // the folder itself is there (only such a folder gets to the check at all)
    };
    UnusableFolders()
    {
        test::writeFile(dir_.filePath("logfile/Log"), "a file where the folder would be");
        test::writeFile(dir_.filePath("tempfile/Temp"), "a file where the folder would be");
        test::writeFile(dir_.filePath("below-a-file"), "a file where a folder would be");
        QDir().mkpath(dir_.filePath("readonly"));
        readOnly_ = std::make_unique<test::ReadOnlyFolder>(dir_.filePath("readonly"));
    }
    QList<Case> cases() const
    {
        const QString noFolder = u("같은 이름의 파일이 있어 폴더를 만들 수 없습니다.");
        QList<Case> out{{dir_.filePath("logfile"), dir_.filePath("logfile/Log"), noFolder, true},
                        {dir_.filePath("tempfile"), dir_.filePath("tempfile/Temp"), noFolder, true},
                        {dir_.filePath("below-a-file/QXM"), dir_.filePath("below-a-file/QXM"), u("폴더가 없습니다."), false},
                        {dir_.filePath("gone/QXM"), dir_.filePath("gone/QXM"), u("폴더가 없습니다."), false}};
        if (readOnly_->how() == test::ReadOnlyFolder::None)
            std::cout << "[ SKIPPED  ] a read-only folder: none can be made here\n";
        else
            out.append({dir_.filePath("readonly"), dir_.filePath("readonly/Log"),
                        readOnly_->how() == test::ReadOnlyFolder::Mode ? u("폴더를 만들 수 없습니다. (Permission denied)")
                                                                       : u("폴더를 만들 수 없습니다. (Read-only file system)"),
                        true});
        return out;
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<test::ReadOnlyFolder> readOnly_;   // undone before the folder goes
};

} // namespace

// A folder where Log or Temp cannot be made, or nothing can be written, is refused with one message
// that names it and why: the base folder, its option and every folder below it stay, and the refused
// folder keeps nothing of the attempt.
TEST_F(BaseFolder, RefusesAFolderWhereLogOrTempCannotBeWritten)
{
    chooseBase(chosen_.path());
    ASSERT_EQ(msgs_.texts, QStringList());
    const auto& g = g_.g();
    const auto folders = [&g] {
        return QStringList{g.gv_BaseDir, g.gv_ConfigDir, g.gv_LogDir, g.gv_TempDir, g.gv_ProfCaptureDir, g.gv_ProfReplayDir};
    };
    const QStringList kept = folders();
    const UnusableFolders bad;
    for (const auto& c : bad.cases()) {
        if (!c.exists) continue;
        const QStringList before = entriesBelow(c.folder);
        msgs_.texts.clear();
        chooseBase(c.folder);
        EXPECT_EQ(msgs_.texts, QStringList{u("다음 폴더는 Base Directory로 지정할 수 없습니다 : ") + c.folder + "\r\n" + c.failing + " : "
                                           + c.reason
                                           + u("\r\n\r\nLog, Temp 폴더를 만들고 파일을 쓸 수 있는 폴더를 지정하십시오. "
                                               "Base Directory는 바뀌지 않았습니다.")});
        EXPECT_EQ(folders(), kept) << c.folder.toStdString();
        EXPECT_EQ(app::regGet("Option", "BASE_DIRECTORY"), chosen_.path()) << c.folder.toStdString();
        EXPECT_EQ(entriesBelow(c.folder), before) << c.folder.toStdString();
    }
    // The program goes on writing where it did.
    frmLOG* log = frmLOG::s_ShowText(QStringLiteral("select 1 from dual"), frmLOG::Style::None);
    log->mnuText->trigger();
    EXPECT_EQ(readFile(chosen_.filePath("Log/SQLFullText2.txt")), QByteArray("select 1 from dual\r\n"));
}

// At start a stored base folder that cannot be used is told once; the program's own folder takes its
// place for the run, and the option stays for the next start, when the folder may be back.
TEST(BaseFolderAtStart, AStoredFolderThatCannotBeWrittenIsToldOnceAndTheProgramFolderUsed)
{
    const UnusableFolders bad;
    for (const auto& c : bad.cases()) {
        test::ScopedGlobals sg;
        test::MessageTrap msgs;
        QTemporaryDir prog;
        app::regSet("Option", "BASE_DIRECTORY", c.folder);
        {
            frmMain main;
            main.Form_Load({}, prog.path());
            EXPECT_EQ(msgs.texts,
                      QStringList{u("Base Directory(Option\\BASE_DIRECTORY)로 저장된 폴더를 사용할 수 없습니다 : ") + c.folder + "\r\n"
                                  + c.failing + " : " + c.reason
                                  + u("\r\n\r\n이번 실행은 다음 폴더를 Base Directory로 사용합니다 : ") + prog.path()
                                  + u("\r\n저장된 설정은 그대로 두었습니다. 폴더에 쓸 수 있게 한 후 다시 시작하거나, Setup 메뉴의 Set Base "
                                      "Directory로 다른 폴더를 지정하십시오.")});
            const auto& g = sg.g();
            const QDir p(prog.path());
            EXPECT_EQ((QStringList{g.gv_BaseDir, g.gv_BaseDir0, g.gv_ConfigDir, g.gv_LogDir, g.gv_TempDir}),
                      (QStringList{prog.path(), prog.path(), p.filePath("Config"), p.filePath("Log"), p.filePath("Temp")}))
                << c.folder.toStdString();
            EXPECT_TRUE(QFileInfo(p.filePath("Log")).isDir() && QFileInfo(p.filePath("Temp")).isDir()) << c.folder.toStdString();
            EXPECT_EQ(app::regGet("Option", "BASE_DIRECTORY"), c.folder) << c.folder.toStdString();
            EXPECT_EQ(QFileInfo::exists(c.folder), c.exists) << c.folder.toStdString();   // a folder gone is not made
        }
    }
}
