/*
 * Drives the capture form through its widgets and handlers, with a scripted repository and
 * temporary SQLite files in place of real databases. The base fixture copies configuration files
 * to a temporary folder, traps message boxes and installs a source factory that records the
 * connection texts. A test loads the form, sets fields, calls or clicks a handler, then compares
 * messages, focus, colours, layout or stored settings. The derived fixture swaps in a real SQLite
 * repository so that rows are copied end to end. The factories and the source connection are
 * static on the form, so they outlive a test unless they are reset.
 */
#include "capture/frmCapture.h"
#include "capture/OnTheFly.h"

#include "app/mdFile.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Converts twips to pixels at 96 dpi, where 1440 twips per inch make 15 per pixel. The integer
// division truncates: tw(1548) is 103, not 103.2.
int tw(int twips) { return twips / 15; }

// Counts the rounds in which a control was painted red.
class FlashWatch : public QObject {
public:
    explicit FlashWatch(QWidget* w) : w_(w) { if (w) w->installEventFilter(this); }
    ~FlashWatch() override { if (w_) w_->removeEventFilter(this); }
    int reds = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Qt sends this event after the palette has changed, so the new colour can be read here.
        // Going back from red to the normal colour also raises it but is not counted, which makes
        // one red-and-back round count once.
        if (e->type() == QEvent::PaletteChange && static_cast<QWidget*>(o)->palette().color(QPalette::Base) == QColor(Qt::red))
            ++reds;
        // Returning false lets the control handle the event as usual; the watcher only observes.
        return false;
    }
    // A guarded pointer, because the control may be destroyed before the watcher; the destructor
    // then finds null and skips the removal.
    QPointer<QWidget> w_;
};

// A source that opens the test's SQLite file whatever text it is given, and keeps the text.
class SqliteSource : public db::OdbcConnection {
public:
    // The list is borrowed, not owned, and has to outlive the connection. It may be null, in which
    // case nothing is recorded.
    explicit SqliteSource(QString path, QStringList* texts) : path_(std::move(path)), texts_(texts) {}
    bool open(const QString& text) override
    {
        if (texts_) *texts_ << text;
        return db::OdbcConnection::open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(path_));
    }

private:
    QString path_;
    QStringList* texts_;
};

// Base fixture holding the temporary globals, the message trap, the scripted repository and the
// form under test. Tests call load() first and then, for the on-the-fly panel, fly().
class CaptureFly : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_.g().gv_RepOwner = "QXM";
        g_.g().gv_KeywordColor = false;
        g_.g().gv_ConfigDir = g_.path("Config");
        g_.g().gv_BaseDir = g_.dir();
        // The tests work on copies in the temporary folder because some of them overwrite or
        // delete these files. No SQL_PLAN select is copied, and later tests rely on its absence to
        // reach the missing-file paths.
        for (const char* f : {"1.Setup/4.SQL Capture Job.Template.Oracle.SQL", "1.Setup/4.SQL Capture Job.Template.Tibero.V6.SQL",
                              "2.Capture/CaptureSQL_SQL.SQL", "2.Capture/CaptureSQL_SQL_BIND.SQL"}) {
            QFile src(test::sourceDir() + "/Config/" + f);
            ASSERT_TRUE(src.open(QIODevice::ReadOnly)) << f;
            test::writeFile(g_.path(QString("Config/") + f), src.readAll());
        }
        // Answers for the queries behind the project, task and run boxes. The single row in each
        // gives the form something to select, and the values P1, T1 and E1 come back in the
        // filled-in SELECT; the task kind ASIS appears there as AS-IS.
        QList<QStringList> rows{{"P1"}};
        cn_->onPattern("^SELECT DISTINCT PRJ_NM").rows({"PRJ_NM"}, rows);
        cn_->onPattern("^SELECT DISTINCT TASK_NM").rows({"TASK_NM", "TASK_GB"}, {{"T1", "ASIS"}});
        cn_->onPattern("^SELECT DISTINCT EXEC_NM").rows({"EXEC_NM"}, {{"E1"}});
        g_.cn().rep = cn_;
        // The lambda captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        frmCapture::setSourceFactory([this] { return std::make_shared<SqliteSource>(g_.path("src.db"), &opened_); });
    }
    void TearDown() override
    {
        // The form goes first, while the factory and connection it may use still exist. If a test
        // has already deleted it, the guarded pointer is null and the delete does nothing.
        delete w_;
        frmCapture::setSourceFactory(nullptr);
        frmCapture::sourceConnection().reset();
    }
    // Builds and shows a form with its clock fixed at 2025-01-14 10:40:30. The clock is set before
    // Form_Load so that loading already sees the fixed time. A second call overwrites w_ without
    // deleting the previous form, so loops delete it themselves.
    frmCapture* load()
    {
        w_ = new frmCapture;
        w_->now = [] { return QDateTime(QDate(2025, 1, 14), QTime(10, 40, 30)); };
        w_->Form_Load();
        w_->show();
        return w_;
    }
    void fly(frmCapture* w)
    {
        // setChecked() emits no clicked(), so the handler is called by hand. The same pairing of
        // setter and handler is used for the combo boxes below.
        w->optSrc[3]->setChecked(true);
        w->optSrc_Click(3);
    }
    void sourceFields(frmCapture* w)
    {
        w->txtUIDS->setText("scott");
        // The blanks around the password are deliberate: the connection texts expected later hold
        // "tiger" without them.
        w->txtPWDS->setText(" tiger ");
        w->txtServiceS->setText("ORCL");
    }

    test::ScopedGlobals g_;
    test::MessageTrap msgs_;
    std::shared_ptr<test::ScriptedConnection> cn_ = std::make_shared<test::ScriptedConnection>();
    QPointer<frmCapture> w_;
    QStringList opened_;
};

} // namespace

// ---- the capture call request

TEST_F(CaptureFly, EveryRefusalShowsItsMessageFlashesAndFocusesAndChangesNothing)
{
    // One refusal per case: set spoils a single input on a freshly loaded form, and the loop
    // expects that message alone, with the focus on the named control. The control is looked up by
    // object name, so renaming a widget breaks the lookup at run time and not at compile time.
    struct Case {
        const char* name;
        std::function<void(frmCapture*)> set;
        const char* message;
        const char* control;
        bool flash = true;
    };
    // A case that needs an option switched on first does so in its own lambda; M10, for instance,
    // selects the second source type and ticks the time condition before it empties the begin
    // time. M15 and M17 set flash to false: text that is not a number is refused with a message
    // and focus but without the red flash.
    const std::vector<Case> cases = {
        {"M1", [](frmCapture* w) { w->cbSrcTP->setCurrentIndex(-1); }, "\"Source :\"을 지정해야 합니다.", "cbSrcTP"},
        {"M2", [](frmCapture* w) { w->cbPrjNmR->setCurrentIndex(-1); }, "\"* Project : \"을 선택해야 합니다.", "cbPrjNmR"},
        {"M3", [](frmCapture* w) { w->cbTaskNmR->clear(); }, "\"작업 명 :\"을 지정해야 합니다.", "cbTaskNmR"},
        {"M4", [](frmCapture* w) { w->cbTaskGBR->setCurrentIndex(-1); }, " \"TASK 구분\"값(AS-IS / TO-BE)을 지정해야 합니다.", "cbTaskGBR"},
        {"M5", [](frmCapture* w) { w->cbExecNmR->setEditText("  "); }, "\"수행 명 :\"을 지정해야 합니다.", "cbExecNmR"},
        {"M6", [](frmCapture* w) { w->txtRepOwner->setText("  "); }, " \"* Repository Owner : \"을 지정해야 합니다.", "txtRepOwner"},
        {"M7", [](frmCapture* w) { w->chkSetSrcTab->setChecked(true); w->txtSetSrcTab->setPlainText(" "); },
         "\"Source Table명(SQL,BIND,PLAN)\"을 지정해야 합니다. ( 콤마구분) ", "txtSetSrcTab"},
        {"M8", [](frmCapture* w) { w->chkSetSrcTab->setChecked(true); w->txtSetSrcTab->setPlainText("a,b"); },
         "\",( 콤마구분)\"으로 v$sql,v$sql_bind_capture,v$sql_plan_statistics_all에 대응되는 테이블을 모두 지정해야 합니다.", "txtSetSrcTab"},
        {"M9", [](frmCapture* w) { w->chkSetTmTxt->setChecked(true); w->txtActDt->setText(" "); },
         " \"* last_active_time 조건(v$sql) >=\"을 지정해야 합니다.", "txtActDt"},
        {"M10", [](frmCapture* w) { w->cbSrcTP->setCurrentIndex(1); w->chkSetTmTxt->setChecked(true); w->txtBTm->clear(); },
         " BEGIN TIME(BEGIN_INTERVAL_TIME) 조건을 지정해야 합니다.", "txtBTm"},
        {"M11", [](frmCapture* w) { w->cbSrcTP->setCurrentIndex(1); w->chkSetTmTxt->setChecked(true); w->txtETm->clear(); },
         " END TIME(BEGIN_INTERVAL_TIME) 조건을 지정해야 합니다.", "txtETm"},
        {"M12", [](frmCapture* w) { w->cbOrdBy->setCurrentIndex(-1); }, "\"ORDER BY\" 방식을 지정해야 합니다.", "cbOrdBy"},
        {"M13", [](frmCapture* w) { w->cbAscDesc->setCurrentIndex(-1); }, "\"ORDER BY\" 정렬 방식(ASC, DESC)을 지정해야 합니다.", "cbAscDesc"},
        {"M14", [](frmCapture* w) { w->chkMaxSQLCnt->setChecked(true); w->txtMaxSQLCnt->clear(); },
         " \"# of Max Capture SQL <=\"을 지정해야 합니다.", "txtMaxSQLCnt"},
        {"M15", [](frmCapture* w) { w->chkMaxSQLCnt->setChecked(true); w->txtMaxSQLCnt->setText("abc"); },
         " \"# of Max Capture SQL <=\"는 숫자를 입력해야 합니다.", "txtMaxSQLCnt", false},
        {"M16", [](frmCapture* w) { w->cbCapTP->setCurrentIndex(2); w->txtUpdMaxExes->clear(); },
         " \"* Update 수행 기준 SQL Executions <=\"을 지정해야 합니다.", "txtUpdMaxExes"},
        {"M17", [](frmCapture* w) { w->cbCapTP->setCurrentIndex(1); w->txtUpdMaxExes->setText("x1"); },
         " \"* Update 수행 기준 SQL Executions <=\"는 숫자를 입력해야 합니다.", "txtUpdMaxExes", false},
        {"M18", [](frmCapture* w) { w->cbGrpSid->setCurrentIndex(-1); }, "\"* Filtering literal SQL By :\"을 지정해야 합니다.", "cbGrpSid"},
        {"M19", [](frmCapture* w) { w->chkDBLink->setChecked(true); w->txtDBLink->clear(); }, " \"DB Link명 :\"을 지정해야 합니다.", "txtDBLink"},
        {"M20", [](frmCapture* w) { w->cbCapDop->setCurrentIndex(-1); },
         "\"* Parallel Execution for Capture (Dop) :\"을 지정해야 합니다.", "cbCapDop"},
        {"M21", [](frmCapture* w) { w->cbDebugLvl->setCurrentIndex(-1); }, "\"* Logging Level ( QXM$LOG ) :\"을 지정해야 합니다.", "cbDebugLvl"},
        {"J1", [](frmCapture* w) { w->chkJob->setChecked(true); w->txtJobNm->setText(" "); }, "JOB NAME을 지정해야 합니다.", "txtJobNm"},
        {"J4", [](frmCapture* w) { w->chkJob->setChecked(true); w->txtJobClass->clear(); }, "\"Job Class\"을 지정해야 합니다.", "txtJobClass"},
        {"J5", [](frmCapture* w) { w->chkJob->setChecked(true); w->txtJobInt->clear(); }, "\"* repeat_interval : \"을 지정해야 합니다.", "txtJobInt"},
    };
    for (const Case& c : cases) {
        frmCapture* w = load();
        // A different owner is typed in so that the last check of the loop means something: after
        // a refusal the global owner must still be QXM.
        w->txtRepOwner->setText(" qxm2 ");
        // A disabled widget cannot take the focus, so boxes that the form may leave disabled are
        // enabled up front. The control is made visible further down for the same reason.
        for (QWidget* x : std::initializer_list<QWidget*>{w->txtActDt, w->txtBTm, w->txtETm, w->txtJobClass, w->txtJobInt, w->txtDBLink,
                                                          w->txtUpdMaxExes})
            x->setEnabled(true);
        c.set(w);
        w->txtOut->setPlainText("before");
        QWidget* ctl = w->findChild<QWidget*>(c.control);
        ASSERT_TRUE(ctl) << c.name;
        ctl->setVisible(true);
        // Installed after the case has been set up, so that palette changes caused by the setup
        // are not counted.
        FlashWatch flash(ctl);
        msgs_.texts.clear();
        w->cmdMakeSQL_Click();
        // Comparing the whole list, not just the last entry, also proves that checking stops at
        // the first refusal.
        EXPECT_EQ(msgs_.texts, QStringList{QString::fromUtf8(c.message)}) << c.name;
        EXPECT_EQ(flash.reds, c.flash ? 2 : 0) << c.name;
        EXPECT_EQ(w->focusWidget(), ctl) << c.name;
        EXPECT_EQ(w->txtOut->toPlainText(), "before") << c.name;
        EXPECT_EQ(g_.g().gv_RepOwner, "QXM") << c.name;
        delete w_;
    }
}

TEST_F(CaptureFly, RunAndJobScriptsGoToTheOutputBoxForTheType)
{
    frmCapture* w = load();
    w->txtRepOwner->setText(" qxm2 ");
    // The placeholder becomes the owner, trimmed and in upper case, and the quotes are doubled
    // because the text ends up inside another literal: '[user]' turns into 'QXM2', and quoted
    // again into '''QXM2'''. The EXEC line, by contrast, keeps the owner as typed, qxm2.
    w->txtDoId->setPlainText("'[user]'");
    FlashWatch flash(w->txtOut);
    w->cmdMakeSQL_Click();
    EXPECT_EQ(msgs_.last(), "SQL CAPTURE(수집)를 위한 SQL 스크립트가 생성되었습니다.");
    const QString run = w->txtOut->toPlainText();
    EXPECT_TRUE(run.contains("EXEC qxm2.qxmp$capture \n  (")) << qPrintable(run);
    EXPECT_TRUE(run.contains("i_do_id=>'''QXM2''', ")) << qPrintable(run);
    EXPECT_TRUE(run.contains("--delete from QXM2.qxm$sql; "));
    EXPECT_EQ(flash.reds, 2);
    EXPECT_EQ(w->focusWidget(), w->txtOut);
    EXPECT_EQ(g_.g().gv_RepOwner, "QXM");

    // Job: ticking the box names the job after the instance.
    w->cbInstNo->setCurrentIndex(1);
    // click() is used because it emits clicked(), on which the naming depends; the second entry of
    // the instance box gives the suffix 2.
    w->chkJob->click();
    EXPECT_EQ(w->txtJobNm->text(), "QXM_CAPTURE_2");
    w->cmdMakeSQL_Click();
    EXPECT_EQ(msgs_.last(), "SQL CAPTURE(수집)를 위한 JOB을 생성하기위한\r\nSQL 스크립트가 생성되었습니다.");
    const QString job = w->txtOut->toPlainText();
    EXPECT_TRUE(job.contains("QXM_CAPTURE_2")) << qPrintable(job);
    // No trace of "@BODY" may remain, which covers both the @BODY@ and the @BODY2@ placeholder of
    // the template.
    EXPECT_FALSE(job.contains("@BODY")) << qPrintable(job);

    // A missing template: the message ends with its path, nothing flashes.
    QFile::remove(g_.path("Config/1.Setup/4.SQL Capture Job.Template.Oracle.SQL"));
    w->txtOut->setPlainText("kept");
    w->cmdMakeSQL_Click();
    EXPECT_TRUE(msgs_.last().startsWith("JOB 스크립트 생성을 위한 다음의 Template 파일이 없습니다.\r\n\r\n--------------------------\r\n"));
    EXPECT_TRUE(msgs_.last().endsWith(QDir::toNativeSeparators(g_.path("Config/1.Setup/4.SQL Capture Job.Template.Oracle.SQL"))));
    EXPECT_EQ(w->txtOut->toPlainText(), "kept");

    // Tibero: its own call; UPDATE_STATS is refused at the capture type.
    w->chkJob->click();
    w->cbDBType->setCurrentText("TIBERO.V6");
    w->cbDBType_Click();
    w->cmdMakeSQL_Click();
    EXPECT_EQ(msgs_.last(), "SQL CAPTURE(수집)를 위한 SQL 스크립트가 생성되었습니다.");
    EXPECT_NE(w->txtOut->toPlainText(), "kept");
    w->cbCapTP->setCurrentIndex(1);
    w->cmdMakeSQL_Click();
    EXPECT_EQ(msgs_.last(), "Tibero의 SQL Capture 프로시저는 \"UPDATE_STATS\"를 지원하지 않습니다.");
    EXPECT_EQ(w->focusWidget(), w->cbCapTP);
}

TEST_F(CaptureFly, RightButtonOnTheMakeButtonPopsTheActionMenu)
{
    frmCapture* w = load();
    QTest::mouseClick(w->cmdMakeSQL, Qt::LeftButton);   // a left click builds, no menu
    EXPECT_FALSE(w->mnuAction->isVisible());
    // The check after the click is reached only if the menu pops up without blocking. It is hidden
    // again at the end because an open popup would keep grabbing the mouse.
    QTest::mouseClick(w->cmdMakeSQL, Qt::RightButton);
    EXPECT_TRUE(w->mnuAction->isVisible());
    w->mnuAction->hide();
}

// ---- job options

TEST_F(CaptureFly, JobOptionsFollowTheInstanceAndTheType)
{
    frmCapture* w = load();
    // With no instance selected the suffix is simply empty, and ticking the box still replaces the
    // name typed before.
    w->cbInstNo->setCurrentIndex(-1);
    w->txtJobNm->setText("TYPED");
    w->chkJob->click();
    EXPECT_EQ(w->txtJobNm->text(), "QXM_CAPTURE_");
    EXPECT_EQ(w->txtJobClass->text(), "JOB_CLASS_NODE_");
    w->chkJobClass->click();
    EXPECT_TRUE(w->txtJobClass->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->txtJobClass);
    w->chkJobEndDT->click();
    EXPECT_TRUE(w->dpJobEndDT->isEnabled());

    w->cbDBType->setCurrentText("TIBERO.V5SP1");
    w->cbDBType_Click();
    // isVisibleTo() asks whether a widget would show if the form were shown, so the result depends
    // on the hiding done by the type and not on the state of the window.
    for (QWidget* x : std::initializer_list<QWidget*>{w->chkJobEndDT, w->dpJobEndDT, w->chkJobClass, w->txtJobClass, w->cbJobFreq,
                                                      w->lblJobInt, w->txtJobInt, w->cmdJobHelp})
        EXPECT_FALSE(x->isVisibleTo(w)) << qPrintable(x->objectName());
    // Hiding is not enough: the ticks are cleared and the class box is disabled too, so options
    // made for another type do not stay active unseen.
    EXPECT_FALSE(w->chkJobClass->isChecked());
    EXPECT_FALSE(w->chkJobEndDT->isChecked());
    EXPECT_FALSE(w->txtJobClass->isEnabled());
    EXPECT_TRUE(w->txtJobNm->isVisibleTo(w));
    w->cbDBType->setCurrentText("TIBERO.V6");
    w->cbDBType_Click();
    EXPECT_TRUE(w->txtJobInt->isVisibleTo(w));

    // Unticking keeps everything; the interval comes back on a double click only when emptied.
    w->txtJobNm->setText("MINE");
    // Ticking through setChecked() leaves the name alone, as no clicked() is emitted. The click
    // that follows is therefore an untick, and MINE has to survive it.
    w->chkJob->setChecked(true);
    w->chkJob->click();
    EXPECT_EQ(w->txtJobNm->text(), "MINE");
    w->txtJobInt->setText("byday=sat;");
    QTest::mouseDClick(w->txtJobInt, Qt::LeftButton);
    EXPECT_EQ(w->txtJobInt->text(), "byday=sat;");
    w->txtJobInt->clear();
    QTest::mouseDClick(w->txtJobInt, Qt::LeftButton);
    EXPECT_EQ(w->txtJobInt->text(), "byday=mon,tue,wed,thu,fri;byhour=16,17,18,19;byminute=20,40;bysecond=0;");
    w->txtOut->setPlainText("script");
    // A single click on the name box copies the job name to the output box, replacing the script
    // that was there.
    QTest::mouseClick(w->txtJobNm, Qt::LeftButton);
    EXPECT_EQ(w->txtOut->toPlainText(), "MINE");

    fly(w);
    w->cmdGetSnapDT->click();
    // The stamp is the fixed clock written as yyMMdd-HHmmss, so 2025-01-14 10:40:30 gives
    // 250114-104030.
    EXPECT_EQ(w->txtSnapDT->text(), "250114-104030");
}

// Resting the mouse on the "Get" button beside the snapshot box tells what it does.
TEST_F(CaptureFly, SnapshotGetButtonTellsWhatItDoes)
{
    frmCapture* w = load();
    fly(w);
    QPushButton* b = w->cmdGetSnapDT;
    ASSERT_TRUE(b->isVisible());
    const QPoint at = b->rect().center();
    QTest::mouseMove(b, at);
    // The help event is sent directly, so the test does not wait for the hover delay.
    QHelpEvent hover(QEvent::ToolTip, at, b->mapToGlobal(at));
    QApplication::sendEvent(b, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Get Current DateTime");
    // The tooltip is shared by the whole application and would otherwise still be showing when the
    // next test starts.
    QToolTip::hideText();
}

// ---- the source connection

TEST_F(CaptureFly, SourceFieldsAreCheckedInOrderForTheType)
{
    struct Case {
        const char* type;
        const char *user, *pwd, *alias, *ip, *port, *sid;
        bool sidBox;
        const char* message;
        const char* control;
    };
    // The rows follow the order of the checks: user, password, alias, then for Tibero address,
    // port and service or SID. Each refused row fills the fields checked before the one it leaves
    // blank. ORACLE passes with address, port and SID empty, and a null message marks that row.
    // The last row ticks the SID box, which changes only the wording of the refusal.
    const Case cases[] = {
        {"ORACLE", " ", "p", "a", "", "", "", false, "Source DB의 User Name을 지정해야 합니다.", "txtUIDS"},
        {"ORACLE", "u", "   ", "a", "", "", "", false, "Source DB의 Password를 지정해야 합니다.", "txtPWDS"},
        {"ORACLE", "u", "p", "", "", "", "", false, "Source DB의 TNS Name을 지정해야 합니다.", "txtServiceS"},
        {"ORACLE", "u", "p", "a", "", "", "", false, nullptr, nullptr},
        {"TIBERO.V6", "u", "p", "", "1.2.3.4", "8629", "tb", false, "Source DB의 Alias Name을 지정해야 합니다.", "txtServiceS"},
        {"TIBERO.V6", "u", "p", "a", "", "8629", "tb", false, "Source DB의 IP Address를 지정해야 합니다.", "txtIPAddrS"},
        {"TIBERO.V6", "u", "p", "a", "h", " ", "tb", false, "Source DB의 Port를 지정해야 합니다.", "txtPortS"},
        {"TIBERO.V6", "u", "p", "a", "h", "1", "", false, "Source DB의 Service명을 지정해야 합니다.", "txtSidS"},
        {"TIBERO.V5SP1", "u", "p", "a", "h", "1", "", true, "Source DB의 SID명을 지정해야 합니다.", "txtSidS"},
    };
    frmCapture* w = load();
    fly(w);
    for (const Case& c : cases) {
        w->cbDBType->setCurrentText(c.type);
        w->cbDBType_Click();
        w->txtUIDS->setText(c.user);
        w->txtPWDS->setText(c.pwd);
        w->txtServiceS->setText(c.alias);
        w->txtIPAddrS->setText(c.ip);
        w->txtPortS->setText(c.port);
        w->txtSidS->setText(c.sid);
        // A click toggles, so it is made only when the box differs from what the row wants.
        if (w->chkSidS->isChecked() != c.sidBox) w->chkSidS->click();
        msgs_.texts.clear();
        const bool ok = w->f_ValCheck();
        EXPECT_EQ(ok, c.message == nullptr) << c.type << c.user << c.alias;
        if (!c.message) continue;
        EXPECT_EQ(msgs_.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(w->focusWidget(), w->findChild<QWidget*>(c.control)) << c.control;
    }
}

TEST_F(CaptureFly, ConnectionTestOpensBySourceTextAndColoursTheFields)
{
    frmCapture* w = load();
    fly(w);
    sourceFields(w);
    // The local box writes "(local)" into the service field and disables it, yet the connection
    // text must carry an empty Data Source and not that word. Unticking empties the field again.
    w->chkLocalS->click();
    EXPECT_EQ(w->txtServiceS->text(), "(local)");
    EXPECT_FALSE(w->txtServiceS->isEnabled());
    w->cmdTestS->click();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0], "Provider=OraOLEDB.Oracle;Data Source=;User ID=scott;Password=tiger;");
    EXPECT_EQ(msgs_.last(), "연결 성공!");
    EXPECT_EQ(w->txtUIDS->palette().color(QPalette::Base), QColor(0xD0, 0xFF, 0xD0));
    // Holding the first connection keeps it alive, so a later one cannot reuse its address and the
    // inequality check further down is reliable.
    auto first = frmCapture::sourceConnection();
    ASSERT_TRUE(first && first->isOpen());
    w->chkLocalS->click();
    EXPECT_EQ(w->txtServiceS->text(), "");

    // Tibero by address; a source that does not open restores the colours and reports the error.
    frmCapture::setSourceFactory([this] {
        auto c = std::make_shared<test::ScriptedConnection>();
        // The scripted source refuses to open and supplies the number and text that the failure
        // message must repeat.
        c->openFails = true;
        c->openErrNumber = 12541;
        c->openErrText = "TNS:no listener";
        opened_ << "scripted";
        return c;
    });
    w->cbDBType->setCurrentText("TIBERO.V6");
    w->cbDBType_Click();
    sourceFields(w);
    w->txtIPAddrS->setText(" 10.0.0.1 ");
    w->txtPortS->setText("8629");
    w->txtSidS->setText("tb");
    w->cmdTestS->click();
    EXPECT_EQ(msgs_.last(), "연결 실패!\r\n\r\n12541 - TNS:no listener");
    EXPECT_FALSE(msgs_.last().contains("tiger"));
    EXPECT_NE(w->txtUIDS->palette().color(QPalette::Base), QColor(0xD0, 0xFF, 0xD0));
    // After a failed attempt the connection that worked earlier must not remain as the current
    // source.
    EXPECT_NE(frmCapture::sourceConnection(), first);
    EXPECT_EQ(w->txtPWDS->echoMode(), QLineEdit::Password);
    // The address is trimmed, and the provider is trimmed and put in upper case. For Tibero, host,
    // port and SID are joined by commas in the Data Source. A password holding a semicolon is
    // quoted, since the semicolon would otherwise end the value after "p".
    EXPECT_EQ(capture::sourceConnectionText({"TIBERO.V6", "u", "p;q", "a", " 10.0.0.1 ", "8629", "tb", true, true, true, "SID :",
                                             " tbprov.Tbprov.6 "}),
              "Provider=TBPROV.TBPROV.6;Data Source=10.0.0.1,8629,tb;User ID=u;Password=\"p;q\";");
}

// ---- the panel

TEST_F(CaptureFly, LayoutFollowsTheSourceModeAndCaptureType)
{
    frmCapture* w = load();
    w->cbCapTP->setCurrentText("ON THE FLY");
    w->cbCapTP_Click();
    EXPECT_TRUE(w->frSrcCn->isVisibleTo(w));
    EXPECT_TRUE(w->frFlyCapture->isVisibleTo(w));
    EXPECT_FALSE(w->frCapture->isVisibleTo(w));
    EXPECT_FALSE(w->chkJob->isVisibleTo(w));
    EXPECT_FALSE(w->txtDoId->isVisibleTo(w));
    // Positions are given in twips and compared in pixels: 1548 gives 103, and the gap of 60 below
    // the connection frame gives 4. The second frame is placed from the actual height of the
    // first, so a change in that height moves it too.
    EXPECT_EQ(w->frSrcCn->y(), tw(1548));
    EXPECT_EQ(w->frFlyCapture->y(), w->frSrcCn->y() + w->frSrcCn->height() + tw(60));
    EXPECT_EQ(w->frSrcCn->x(), w->frCapture->x());
    EXPECT_EQ(w->frFlyCapture->width(), w->frCapture->width());
    EXPECT_EQ(w->txtFilter1->x(), w->txtDoId->x());
    EXPECT_EQ(w->txtFilter1->width(), tw(12330));
    EXPECT_EQ(w->txtMask2->geometry().x(), w->txtFilter1->x());
    EXPECT_EQ(w->lblFilter1->x(), w->chkUseFt->x() + tw(828));

    w->cbCapTP->setCurrentText("CAPTURE_SQL");
    w->cbCapTP_Click();
    EXPECT_FALSE(w->frSrcCn->isVisibleTo(w));
    EXPECT_TRUE(w->chkJob->isVisibleTo(w));
    // With a stored capture type the filter box returns to its narrower place, 452 pixels wide
    // from 380, where it no longer takes the position of the hidden txtDoId.
    EXPECT_EQ(w->txtFilter1->x(), tw(5700));
    EXPECT_EQ(w->txtFilter1->width(), tw(6792));

    fly(w);
    EXPECT_TRUE(w->frSrcCn->isVisibleTo(w));
    EXPECT_FALSE(w->frFlyCapture->isVisibleTo(w));
    // In this mode the connection frame sits higher, at 61 pixels, and takes its left edge and
    // width from frFly, not from frCapture.
    EXPECT_EQ(w->frSrcCn->y(), tw(915));
    EXPECT_EQ(w->frSrcCn->x(), w->frFly->x());
    EXPECT_EQ(w->frSrcCn->width(), w->frFly->width());
    w->optSrc[1]->setChecked(true);
    w->optSrc_Click(1);
    EXPECT_FALSE(w->frSrcCn->isVisibleTo(w));
}

TEST_F(CaptureFly, TargetLoadsTakeTheStoredDefinitionAndFillTheDefaultSelect)
{
    struct Case {
        int target;
        const char* stored;   // nullptr: none stored
        const char *owner, *table;
        bool filter;
        const char* filterTable;
    };
    // A stored definition reads owner.table.flag.filter table, split at the first three dots, so
    // the last row keeps OWNER.QXM$NOTIN whole. Missing parts take defaults: "SCOTT" alone gives
    // TMP$SQL and QXM$NOTIN. Parts that are present but empty behave differently: "SCOTT..0."
    // gives the table QXM$SQL_PLAN and leaves the filter table empty.
    const Case cases[] = {
        {1, nullptr, "SYSTEM", "TMP$SQL_BIND", false, "QXM$NOTIN"},
        {0, "SYSTEM.QXM$SQL.1.QXM$NOTIN", "SYSTEM", "QXM$SQL", true, "QXM$NOTIN"},
        {2, "SCOTT..0.", "SCOTT", "QXM$SQL_PLAN", false, ""},
        {0, "SCOTT", "SCOTT", "TMP$SQL", false, "QXM$NOTIN"},
        {0, "OWN.T1.1.OWNER.QXM$NOTIN", "OWN", "T1", true, "OWNER.QXM$NOTIN"},
    };
    for (const Case& c : cases) {
        if (c.stored) app::regSet("Form_CP", QStringLiteral("CAPTURE_TAB_") + QStringList{"SQL", "SQL_BIND", "SQL_PLAN"}[c.target], c.stored);
        frmCapture* w = load();
        fly(w);
        w->cbTargetTab->setCurrentIndex(c.target);
        w->cbTargetTab_Click();
        EXPECT_EQ(w->txtTgtOwner->text(), c.owner) << c.stored;
        EXPECT_EQ(w->txtTargetTab->text(), c.table) << c.stored;
        EXPECT_EQ(w->chkFtSQLID->isChecked(), c.filter) << c.stored;
        if (c.filter) {
            EXPECT_TRUE(w->txtFtSQLID->isEnabled()) << c.stored;
        }
        EXPECT_EQ(w->txtFtSQLID->text(), c.filterTable) << c.stored;
        delete w_;
        // The stored definition would otherwise reach the next row or the part after the loop,
        // both of which load a new form.
        mdRegistry::f_RegDeleteKey(mdRegistry::HKEY_CURRENT_USER, g_.g().gv_RegKey + "\\Form_CP");
    }

    // The text mixes the case of the placeholders, repeats one and has blanks around it. The
    // result must have every occurrence filled in whatever its case, the ends trimmed, and [user]
    // replaced by the target owner as TGT, although " tgt " was typed.
    test::writeFile(g_.path("Config/2.Capture/CaptureSQL_SQL.SQL"),
                    "  select '[prjval]', '[TaskVal]', '[TASKGB]', '[EXECVAL]', '[user]', '[SNAP_DT]', '[PRJVAL]' from x  \r\n");
    frmCapture* w = load();
    fly(w);
    w->txtTgtOwner->setText(" tgt ");
    w->txtSnapDT->setText("250101-000000");
    w->cbTargetTab->setCurrentIndex(0);
    w->cbTargetTab_Click();
    EXPECT_EQ(w->txtFlySQL->toPlainText(), "select 'P1', 'T1', 'AS-IS', 'E1', 'TGT', '250101-000000', 'P1' from x");
    EXPECT_TRUE(w->cmdSaveTabSQL->isVisibleTo(w));

    // The user's own table: buttons and stamp hidden, table and SELECT emptied, focus on the table.
    w->cbTargetTab->setCurrentIndex(3);
    w->cbTargetTab_Click();
    EXPECT_FALSE(w->cmdSaveTabSQL->isVisibleTo(w));
    EXPECT_FALSE(w->cmdResetCapSQL->isVisibleTo(w));
    EXPECT_FALSE(w->txtSnapDT->isVisibleTo(w));
    EXPECT_EQ(w->txtTargetTab->text(), "");
    EXPECT_EQ(w->txtFlySQL->toPlainText(), "");
    EXPECT_EQ(w->focusWidget(), w->txtTargetTab);
    EXPECT_EQ(w->txtTgtOwner->text(), " tgt ");

    // A missing default SELECT: the reader's message, an empty box.
    msgs_.texts.clear();
    // The third target is SQL_PLAN, for which the fixture copied no file.
    w->cbTargetTab->setCurrentIndex(2);
    w->cbTargetTab_Click();
    EXPECT_TRUE(msgs_.last().contains("파일이 존재하지 않습니다.")) << qPrintable(msgs_.last());
    EXPECT_EQ(w->txtFlySQL->toPlainText(), "");
}

TEST_F(CaptureFly, SaveAndResetRefuseAndStoreAsTold)
{
    frmCapture* w = load();
    fly(w);
    // The cases build on each other: each lambda first repairs the field spoiled by the one before
    // and then spoils the next, so their order matters and follows the order of the checks.
    const std::vector<std::tuple<std::function<void()>, QString, QWidget*>> cases = {
        {[w] { w->txtTgtOwner->setText("  "); }, "저장할 Target Owner명이 없습니다.", w->txtTgtOwner},
        {[w] { w->txtTgtOwner->setText("SYSTEM"); w->txtTargetTab->clear(); }, "저장할 Target Table명이 없습니다.", w->txtTargetTab},
        {[w] { w->txtTargetTab->setText("TMP$SQL"); w->chkFtSQLID->setChecked(true); w->txtFtSQLID->setText(" "); },
         "SQL_ID를 필터할 Table명이 없습니다.", w->txtFtSQLID},
        {[w] { w->txtFtSQLID->setText("QXM$NOTIN"); w->txtFlySQL->setPlainText(" \t\r\n "); }, "저장할 SQLText가 없습니다.", w->txtFlySQL},
    };
    for (const auto& [set, message, box] : cases) {
        set();
        FlashWatch flash(box);
        w->cmdSaveTabSQL->click();
        EXPECT_EQ(msgs_.last(), message);
        EXPECT_EQ(flash.reds, 2) << qPrintable(message);
    }
    // Starts as true so that the check proves regGet() cleared it, meaning that none of the
    // refused saves stored a definition.
    bool found = true;
    app::regGet("Form_CP", "CAPTURE_TAB_SQL", {}, &found);
    EXPECT_FALSE(found);

    // Answered No: nothing stored. Yes: the definition and the file.
    w->txtFlySQL->setPlainText(" select a from b ");
    // The queue holds one answer, No, for the first question. The next save finds it used up and
    // goes ahead as if answered Yes.
    msgs_.answers = {app::MsgAnswer::No};
    w->cmdSaveTabSQL->click();
    EXPECT_EQ(msgs_.last(), "다음 설정을 저장하시겠습니까?\r\n----------------- 다 음 --------------------\r\n\r\n"
                            "테이블명 : SYSTEM.TMP$SQL\r\n* SQL : select a from b");
    app::regGet("Form_CP", "CAPTURE_TAB_SQL", {}, &found);
    EXPECT_FALSE(found);
    // This text has 30 characters. The question shows the first 25, which end in "f f", and then
    // the marker for the cut, whereas the 15 characters of the earlier text were shown whole. The
    // file and the box still get the full text.
    w->txtFlySQL->setPlainText("select a, b, c, d, e, f from t");
    w->cmdSaveTabSQL->click();
    // A successful save gives two messages, so the question is the last but one.
    EXPECT_TRUE(msgs_.texts[msgs_.texts.size() - 2].endsWith("* SQL : select a, b, c, d, e, f f\r\n ...(하략).."));
    EXPECT_EQ(msgs_.last(), "\"CaptureSQL_SQL.SQL\" 파일이 저장되었습니다.");
    EXPECT_EQ(app::regGet("Form_CP", "CAPTURE_TAB_SQL"), "SYSTEM.TMP$SQL.1.QXM$NOTIN");
    EXPECT_EQ(mdFile::f_ReadFile(g_.path("Config/2.Capture/CaptureSQL_SQL.SQL")), "select a, b, c, d, e, f from t");

    // Reset: Yes shows the file as it is; a missing file is reported whatever the answer.
    w->txtFlySQL->clear();
    w->cmdResetCapSQL->click();
    EXPECT_EQ(w->txtFlySQL->toPlainText(), "select a, b, c, d, e, f from t");
    w->cbTargetTab->setCurrentIndex(2);
    w->cbTargetTab_Click();
    // Typed text that must survive: with no file to read, resetting may not empty the box.
    w->txtFlySQL->setPlainText("mine");
    msgs_.answers = {app::MsgAnswer::No};
    w->cmdResetCapSQL->click();
    EXPECT_TRUE(msgs_.last().startsWith("Default SQLText를 찾을 수 없습니다.(파일없음)\r\n\r\n"));
    EXPECT_EQ(w->txtFlySQL->toPlainText(), "mine");

    // Choice boxes: the user's value box comes and goes with its text kept.
    w->cbCmtUnit->setCurrentIndex(4);
    w->cbCmtUnit_Click();
    EXPECT_TRUE(w->txtCmtUnit->isVisibleTo(w));
    EXPECT_EQ(w->txtCmtUnit->text(), "10000");
    w->cbCmtUnit->setCurrentIndex(1);
    w->cbCmtUnit_Click();
    EXPECT_FALSE(w->txtCmtUnit->isVisibleTo(w));
    EXPECT_EQ(w->txtCmtUnit->text(), "10000");
}

// ---- the copy, end to end over SQLite

class CaptureFlyCopy : public CaptureFly {
protected:
    // Adds a source table of 30 rows and a SQLite repository with three empty targets. The base
    // setup has to run first, as it provides the temporary folder and the copied files that are
    // overwritten here.
    void SetUp() override
    {
        CaptureFly::SetUp();
        auto src = openDb("src.db");
        ASSERT_TRUE(src->execute("CREATE TABLE S (SQL_ID VARCHAR(13), PHV NUMERIC(12))"));
        src->beginTrans();
        for (int i = 1; i <= 30; ++i) src->execute(QStringLiteral("INSERT INTO S VALUES ('id%1', %1)").arg(i));
        src->commitTrans();
        rep = openDb("work.db");
        // Attaching the file under the name QXM lets owner-qualified names such as QXM.TMP$SQL
        // work in SQLite.
        ASSERT_TRUE(rep->execute(QStringLiteral("ATTACH DATABASE '%1' AS QXM").arg(g_.path("rep.db"))));
        for (const char* t : {"TMP$SQL", "TMP$SQL_BIND", "TMP$SQL_PLAN"})
            ASSERT_TRUE(rep->execute(QStringLiteral("CREATE TABLE QXM.%1 (SQL_ID VARCHAR(13), PHV NUMERIC(12))").arg(t)));
        // Also creates the SQL_PLAN file that the base fixture lacks. The closing semicolon is
        // part of the test: the script shown later comes without it.
        for (const char* t : {"SQL", "SQL_BIND", "SQL_PLAN"})
            test::writeFile(g_.path(QStringLiteral("Config/2.Capture/CaptureSQL_%1.SQL").arg(t)), "select SQL_ID, PHV from S;");
    }
    std::shared_ptr<db::OdbcConnection> openDb(const QString& name)
    {
        auto c = std::make_shared<db::OdbcConnection>();
        if (!c->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(g_.path(name)))) return nullptr;
        return c;
    }
    // Prepares the panel for a run. The form is loaded against the scripted repository, which
    // answers the queries for its boxes, and only then is the real one put in its place. Messages
    // are cleared last, so the first one a test sees belongs to the run.
    frmCapture* ready()
    {
        frmCapture* w = load();
        fly(w);
        g_.cn().rep = rep;
        sourceFields(w);
        w->txtTgtOwner->setText("qxm");
        w->cbTargetTab->setCurrentIndex(0);
        w->cbTargetTab_Click();
        msgs_.texts.clear();
        return w;
    }
    qint64 count(const char* table)
    {
        auto rs = rep->execute(QStringLiteral("SELECT count(*) FROM QXM.%1").arg(table));
        // A failed query gives -1, which cannot be mistaken for an empty table.
        return rs ? rs->value(0).toLongLong() : -1;
    }
    std::shared_ptr<db::OdbcConnection> rep;
};

TEST_F(CaptureFlyCopy, SingleRunCopiesWithTheRunBoxAndLeavesThePanelIdle)
{
    frmCapture* w = ready();
    bool lockedDuringCopy = false, stopOffered = false;
    // The factory is called in the middle of a run, which makes it a probe: it notes whether the
    // panel is locked and the stop box usable at that moment, then hands over the usual source.
    frmCapture::setSourceFactory([&] {
        lockedDuringCopy = !w->txtFlySQL->isEnabled() && !w->optSrc[0]->isEnabled() && w->chkRunStop->isEnabled();
        stopOffered = w->chkRunStop->isVisibleTo(w);
        return std::make_shared<SqliteSource>(g_.path("src.db"), &opened_);
    });
    w->chkFlyRun->click();
    EXPECT_EQ(msgs_.texts.value(0), "TMP$SQL 테이블에 대한 INSERT 작업을 수행하시겠습니까?");
    EXPECT_EQ(msgs_.last(), "SQL:: 총 30건 진행이 완료되었습니다. (에러건수 : 0건)");
    EXPECT_EQ(count("TMP$SQL"), 30);
    EXPECT_TRUE(lockedDuringCopy);
    EXPECT_TRUE(stopOffered);
    EXPECT_EQ(opened_.value(0), "Provider=OraOLEDB.Oracle;Data Source=ORCL;User ID=scott;Password=tiger;");
    EXPECT_FALSE(w->chkFlyRun->isChecked());
    EXPECT_FALSE(w->chkRunStop->isVisibleTo(w));
    EXPECT_TRUE(w->chkSOFly->isVisibleTo(w));
    EXPECT_TRUE(w->txtFlySQL->isEnabled());
    EXPECT_TRUE(w->optSrc[0]->isEnabled());
    EXPECT_EQ(w->sbPanels[0]->text(), "100% 진행완료.");
    EXPECT_TRUE(w->txtOut->toPlainText().startsWith("\nOn ther fly Capture 작업이 완료되었습니다. (총 30건 진행)\n"))
        << qPrintable(w->txtOut->toPlainText());
    // The flag is false after a finished run; the refused runs below leave it true.
    EXPECT_FALSE(w->mv_FlyStop);

    // Checks of the panel stop before anything is sent.
    struct Case {
        std::function<void()> set;
        QString message;
    };
    // These cases build on each other as well, the third restoring the owner and the fourth the
    // SELECT. For the owner "qxm x" only the prefix of the message is checked.
    const std::vector<Case> cases = {
        {[w] { w->txtTgtOwner->clear(); }, "SQL:: Target Table의 Owner명을 지정해야 합니다."},
        {[w] { w->txtTgtOwner->setText("qxm x"); }, "SQL:: "},
        {[w] { w->txtTgtOwner->setText("qxm"); w->txtFlySQL->setPlainText("with a as (select 1 from s) select * from a"); },
         "SQL:: Source SQL은 SELECT 문이어야 합니다."},
        {[w] { w->txtFlySQL->setPlainText("select SQL_ID, PHV from S"); w->cbCmtUnit->setCurrentIndex(4); w->cbCmtUnit_Click();
               w->txtCmtUnit->setText("-5"); },
         "Commit 단위를 양의 정수로 입력해야 합니다."},
    };
    for (const Case& c : cases) {
        c.set();
        opened_.clear();
        w->chkFlyRun->click();
        EXPECT_TRUE(msgs_.last().startsWith(c.message)) << qPrintable(msgs_.last());
        // An empty list shows that the refusal came before any attempt to open the source.
        EXPECT_TRUE(opened_.isEmpty());
        EXPECT_TRUE(w->mv_FlyStop);
        EXPECT_FALSE(w->chkFlyRun->isChecked());
    }
}

// The Run box copies through a repository connection of its own: a transaction the project manager
// begins and rolls back on the shared connection during the copy takes none of the copy's rows.
TEST_F(CaptureFlyCopy, TheCopyWritesThroughItsOwnRepositoryConnection)
{
    frmCapture* w = ready();
    std::shared_ptr<db::OdbcConnection> own;
    // Opens a second connection to the same work file and attaches the repository again, since an
    // attachment belongs to one connection. Failure is reported through the text pointer together
    // with a null result.
    frmCapture::setRepositoryOpener([&](QString* e) -> db::ConnectionPtr {
        own = openDb("work.db");
        if (!own || !own->execute(QStringLiteral("ATTACH DATABASE '%1' AS QXM").arg(g_.path("rep.db")))) {
            *e = "open failed";
            return nullptr;
        }
        return own;
    });
    // TearDown does not reset the opener, and the lambda refers to locals of this test, so it must
    // be removed however the test ends.
    auto restore = qScopeGuard([] { frmCapture::setRepositoryOpener(nullptr); });
    bool sharedFree = false;
    frmCapture::setSourceFactory([&] {
        // Another window on the shared connection while the copy starts: its own transaction, ended by it.
        sharedFree = !rep->inTransaction() && rep->beginTrans() && rep->rollbackTrans();
        return std::make_shared<SqliteSource>(g_.path("src.db"), &opened_);
    });
    w->chkFlyRun->click();
    EXPECT_EQ(msgs_.last(), "SQL:: 총 30건 진행이 완료되었습니다. (에러건수 : 0건)");
    EXPECT_TRUE(sharedFree);
    EXPECT_EQ(count("TMP$SQL"), 30);
    ASSERT_TRUE(own);
    // The run has to close the connection it opened, even though the test still holds a pointer to
    // it.
    EXPECT_FALSE(own->isOpen());
    EXPECT_FALSE(rep->inTransaction());
}

TEST_F(CaptureFlyCopy, BatchCopiesTheThreeTargetsAndScriptOnlyShowsTheFirst)
{
    frmCapture* w = ready();
    w->chkBatchRun->setChecked(true);
    // Script-only takes precedence over the batch: the output shows the SELECT of the first target
    // alone, and no row is copied.
    w->chkSOFly->setChecked(true);
    w->chkFlyRun->click();
    EXPECT_EQ(w->txtOut->toPlainText(), "\n***** 수행 SQL *******\n\nselect SQL_ID, PHV from S");
    EXPECT_EQ(count("TMP$SQL"), 0);
    EXPECT_FALSE(w->chkFlyRun->isChecked());

    w->chkSOFly->setChecked(false);
    msgs_.texts.clear();
    w->chkFlyRun->click();
    EXPECT_EQ(msgs_.texts.value(0), "(SQL/BIND/PLAN) 테이블들에 대한...\r\n\r\n배치 INSERT 작업을 수행하시겠습니까?");
    // The three targets run one after another, so the last message is that of SQL_PLAN.
    EXPECT_EQ(msgs_.last(), "SQL_PLAN:: 총 30건 진행이 완료되었습니다. (에러건수 : 0건)");
    for (const char* t : {"TMP$SQL", "TMP$SQL_BIND", "TMP$SQL_PLAN"}) EXPECT_EQ(count(t), 30) << t;
    EXPECT_FALSE(w->chkFlyRun->isChecked());
}

TEST_F(CaptureFlyCopy, ClosingDuringACopyAsksTheStopQuestionAndClosesAfterTheRun)
{
    frmCapture* w = ready();
    w->cbFlyBatch->setCurrentIndex(0);   // blocks of 100
    w->cbCmtUnit->setCurrentIndex(0);    // commit every 10 rows
    frmCapture::setSourceFactory([&] {
        // Closing from inside the factory happens while the run is under way. The form must
        // refuse, ask the stop question and remember the request until the run has ended.
        EXPECT_FALSE(w->close());        // refused while the copy runs
        return std::make_shared<SqliteSource>(g_.path("src.db"), &opened_);
    });
    // The first Yes starts the run and the second picks "commit, then stop". With a commit every
    // 10 rows, 10 of the 30 rows are kept.
    msgs_.answers = {app::MsgAnswer::Yes, app::MsgAnswer::Yes};
    w->chkFlyRun->click();
    EXPECT_TRUE(msgs_.texts.contains("SQL:: 작업을 commit후 중단하시겠습니까? (예)\r\n작업을 rollback후 중단하시겠습니까? (아니오)\r\n"
                                     "작업을 계속하시겠습니까? (취소)"));
    EXPECT_EQ(count("TMP$SQL"), 10);
    // No event loop runs here to carry out a deferred delete, so it is delivered by hand before
    // checking that the form is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w_.isNull());
}
