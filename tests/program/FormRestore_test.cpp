// Windows that keep their state between runs: what a restore sets runs the handling a user's change
// runs, so every restored list follows its parent and the window's actions work after a restart.
#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "capture/frmCapture.h"
#include "compare/frmCompare.h"
#include "replay/frmReplay.h"

#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using test::u;

namespace {

// The project registry QXM$PRJ_INFO as the windows' list queries see it: every project, task and
// execution list is answered from these rows and the values the query binds.
class PrjInfoConnection : public test::ScriptedConnection {
public:
    struct Row { const char* project; const char* kind; const char* task; const char* exec; };
    QList<Row> rows = {
        {"MIG2025", "ASIS", "A25_T1", "E1"}, {"MIG2025", "TOBE", "B25_T1", "R1"},
        {"MIG2026", "ASIS", "A26_T1", "E1"}, {"MIG2026", "ASIS", "A26_T2", "E1"}, {"MIG2026", "ASIS", "A26_T2", "E2"},
        {"MIG2026", "TOBE", "B26_T1", "R1"}, {"MIG2026", "TOBE", "B26_T2", "R1"}, {"MIG2026", "TOBE", "B26_T2", "R2"}};

    db::RecordsetPtr execute(const QString& sql, const db::Params& params = {}, qint64* affected = nullptr) override
    {
        if (!sql.contains(QLatin1String("QXM$PRJ_INFO"))) return ScriptedConnection::execute(sql, params, affected);
        ScriptedConnection::execute(sql, params, affected);   // recorded like any other statement
        auto value = [&](int i) { return i < params.size() ? params[i].value.toString() : QString(); };
        // The kind is either a bound value after the names or a literal in the text.
        static const QRegularExpression literal(QStringLiteral("TASK_GB = '(\\w+)'"));
        const auto m = literal.match(sql);
        const bool execs = sql.contains(QLatin1String("SELECT DISTINCT EXEC_NM"));
        const bool tasks = sql.contains(QLatin1String("SELECT DISTINCT TASK_NM"));
        QString kind = m.hasMatch() ? m.captured(1) : sql.contains(QLatin1String("TASK_GB = ?")) ? value(execs ? 2 : 1) : QString();
        kind.remove(u'-');
        QStringList cols = {QStringLiteral("PRJ_NM")};
        if (tasks) cols = {QStringLiteral("TASK_NM"), QStringLiteral("TASK_GB")};
        if (execs) cols = {QStringLiteral("EXEC_NM")};
        auto rs = std::make_shared<db::Recordset>(cols);
        QStringList seen;
        for (const Row& r : rows) {
            QStringList out = {QLatin1String(r.project)};
            if (tasks || execs) {
                if (value(0) != QLatin1String(r.project) || (!kind.isEmpty() && kind != QLatin1String(r.kind))) continue;
                out = tasks ? QStringList{QLatin1String(r.task), QLatin1String(r.kind)} : QStringList{QLatin1String(r.exec)};
                if (execs && value(1) != QLatin1String(r.task)) continue;
            }
            if (seen.contains(out.join(u'|'))) continue;
            seen << out.join(u'|');
            rs->beginRow();
            for (const QString& v : out) rs->addValue(v);
        }
        rs->moveFirst();
        errors().clear();
        return rs;
    }
};

struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    std::shared_ptr<PrjInfoConnection> rep = std::make_shared<PrjInfoConnection>();
    Env()
    {
        sg.g().gv_RepOwner = QStringLiteral("QXM");
        sg.g().gv_KeywordColor = false;
        sg.g().gv_ConfigDir = sg.path(QStringLiteral("Config"));
        sg.g().gv_BaseDir = sg.dir();
        sg.g().gv_TempDir = sg.path(QStringLiteral("Temp"));
        sg.g().gv_DBType = QStringLiteral("ORACLE");
        sg.cn().rep = rep;
        sg.cn().objInfo = rep;
        sg.cn().lastLogin = rep;
        // The Config files the program ships (condition templates the windows read at load)
        const QDir shipped(QDir(test::sourceDir()).filePath(QStringLiteral("Config")));
        QDirIterator it(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile file(f);
            if (file.open(QIODevice::ReadOnly))
                test::writeFile(QDir(sg.g().gv_ConfigDir).filePath(shipped.relativeFilePath(f)), file.readAll());
        }
    }
};

void closeAndDelete(QWidget* w)
{
    QPointer<QWidget> p(w);
    w->close();
    delete p.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmCapture* openCapture()
{
    auto* w = new frmCapture;
    w->Form_Load();
    return w;
}

// Picks "combo=entry" in order, as from the open lists.
void pick(QWidget* w, const QList<const char*>& picks)
{
    for (const char* p : picks) {
        const QString s = QLatin1String(p);
        auto* cb = w->findChild<QComboBox*>(s.section(u'=', 0, 0));
        const int i = cb->findText(s.section(u'=', 1));
        ASSERT_GE(i, 0) << p;
        cb->setCurrentIndex(i);
        emit cb->activated(i);
    }
}

const QList<const char*> kComparePicks = {"cbPrjNmR=MIG2026", "cbTaskNmR=A26_T2", "cbExecNmR=E2", "cbTaskNmT=B26_T2",
                                          "cbExecNmT=R2"};

// A list as the user sees it after the restart: its entries and its choice.
struct ListState {
    const char* combo;
    QStringList entries;
    const char* chosen;
};

struct Selection {
    const char* window;
    std::function<QWidget*()> open;
    QList<const char*> picks;
    QList<ListState> lists;
};

} // namespace

// The user picks a project, tasks and executions, closes the window and opens it again (as after a
// restart): each list holds its parent's entries with the saved choice, not the first project's.
TEST(FormRestore, RestoredListsFollowTheirParent)
{
    const QStringList tasksR = {"[ALL]", "A26_T1", "A26_T2"}, execsR = {"[ALL]", "E1", "E2"};
    const Selection cases[] = {
        {"frmCompare", [] { return static_cast<QWidget*>(frmCompare::instance()); }, kComparePicks,
         {{"cbPrjNmR", {"MIG2025", "MIG2026"}, "MIG2026"},
          {"cbTaskNmR", tasksR, "A26_T2"},
          {"cbExecNmR", execsR, "E2"},
          {"cbTaskNmT", {"[ALL]", "B26_T1", "B26_T2"}, "B26_T2"},
          {"cbExecNmT", {"[ALL]", "R1", "R2"}, "R2"}}},
        {"frmReplay", [] { return static_cast<QWidget*>(frmReplay::instance()); },
         {"cbPrjNmR=MIG2026", "cbTaskNmR=A26_T2", "cbExecNmR=E2", "cbTaskNmT=B26_T2", "cbExecNmT=R2"},
         {{"cbPrjNmR", {"[ALL]", "MIG2025", "MIG2026"}, "MIG2026"},
          {"cbTaskNmR", tasksR, "A26_T2"},
          {"cbExecNmR", execsR, "E2"},
          {"cbTaskNmT", {"B26_T1", "B26_T2"}, "B26_T2"},
          {"cbExecNmT", {"R1", "R2"}, "R2"}}},
        {"frmCapture", [] { return static_cast<QWidget*>(openCapture()); },
         {"cbPrjNmR=MIG2026", "cbTaskNmR=A26_T2", "cbExecNmR=E2"},
         {{"cbPrjNmR", {"MIG2025", "MIG2026"}, "MIG2026"},
          {"cbTaskNmR", {"A26_T1", "A26_T2"}, "A26_T2"},
          {"cbExecNmR", {"E1", "E2"}, "E2"}}},
    };
    for (const Selection& c : cases) {
        Env e;
        QWidget* w = c.open();
        pick(w, c.picks);
        closeAndDelete(w);

        w = c.open();
        for (const ListState& l : c.lists) {
            const auto* cb = w->findChild<QComboBox*>(QLatin1String(l.combo));
            QStringList entries;
            for (int i = 0; i < cb->count(); ++i) entries << cb->itemText(i);
            EXPECT_EQ(entries, l.entries) << c.window << " " << l.combo;
            EXPECT_EQ(cb->currentText(), QString::fromLatin1(l.chosen)) << c.window << " " << l.combo;
        }
        EXPECT_EQ(e.msgs.texts, QStringList()) << c.window;
        closeAndDelete(w);
    }
}

// After the restart the compare list ("데이터 조회") runs on the restored selection.
TEST(FormRestore, CompareListRunsOnTheRestoredSelection)
{
    Env e;
    frmCompare* w = frmCompare::instance();
    pick(w, kComparePicks);
    closeAndDelete(w);

    w = frmCompare::instance();
    w->show();
    e.rep->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}});
    auto clickAt = [](QWidget* c) { QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center()); };
    clickAt(w->optMkData[1]);
    if (!w->chkUsePrj->isChecked()) clickAt(w->chkUsePrj);
    if (w->chkSO->isChecked()) clickAt(w->chkSO);
    e.rep->clearStatements();
    clickAt(w->cmdDo);

    // It ran: the empty answer is told, not a missing selection.
    EXPECT_EQ(e.msgs.texts, QStringList{u("대상 SQL 결과 건수가 없습니다.")});
    const test::Sent* list = nullptr;
    for (const test::Sent& s : e.rep->statements())
        if (s.sql.startsWith(QLatin1String("SELECT * FROM ("))) list = &s;
    ASSERT_NE(list, nullptr) << e.rep->sqlTexts().join(u'\n').toStdString();
    QStringList values;
    for (const db::Param& p : list->params) values << p.value.toString();
    EXPECT_EQ(values, QStringList({"MIG2026", "A26_T2", "E2", "B26_T2", "R2"}));
    closeAndDelete(w);
}
