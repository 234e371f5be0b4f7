// The plan tree popup's passes over a shown plan window of 5,000 nodes: highlighting (five modes) and
// plan as text (four forms) against a plain pass in the same run that reads the same 5,000 labels from
// the tree, joins them and shows the text in a plain text box. Every pass is timed up to the end of
// its repaint; the paint events of the window it draws into are counted. Best of ZV_BENCH_RUNS
// (default 3).
#include "plan/PlanMenu.h"
#include "plan/PlanText.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "repository/frmMenu1.h"
#include "sqltext/frmLOG.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Answers every input box with the next threshold; messages are only counted
class Answers : public app::MessageService {
public:
    QString next;
    int shown = 0;
    app::MsgAnswer message(const QString&, app::MsgButtons, app::MsgIcon, const QString&) override
    {
        ++shown;
        return app::MsgAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return next; }
};

class PaintCount : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

// A run-time plan: the header, then operations with an access and a filter node each, nested as a
// binary tree; the stored entries carry the id and row-header columns.
void fillTree(frmPlan& w, int nodes)
{
    PlanTree& t = *w.tvPlan;
    t.clearNodes();
    t.reserve(nodes);
    t.beginBatch();
    QStringList entries{QString()};
    t.add(QString(), QStringLiteral("0KEY1"), QStringLiteral("  SQL_ID= 7hs1xq2mzk1ab  [Runtime Plan by V$SQL_PLAN_STATISTICS_ALL] "),
          QStringLiteral("b"));
    entries << QStringLiteral("@#@@#@@#@@#@    @#@ rows ms");
    int op = 0;
    while (t.count() + 3 <= nodes) {
        ++op;
        const QString key = QStringLiteral("%1KEY1").arg(op);
        const QString parent = op == 1 ? QStringLiteral("0KEY1") : QStringLiteral("%1KEY1").arg(op / 2);
        const bool index = op % 3 == 0;
        const int starts = op % 4 == 0 ? 1 : 8;
        const double ms = (op * 37) % 90000 + 0.5;
        QString label = index ? QStringLiteral("INDEX RANGE SCAN SCOTT.IX_%1").arg(op)
                              : QStringLiteral("TABLE ACCESS BY INDEX ROWID SCOTT.T_%1 T%1").arg(op);
        label += QStringLiteral("  (starts=%1 cr=%2 cu=0 pr=%3 pw=0 time=%4ms").arg(starts).arg(op * 13).arg(op % 700).arg(ms, 0, 'f', 1);
        if (starts > 1) label += QStringLiteral("(%1ms)").arg(ms / starts, 0, 'f', 1);
        label += QStringLiteral(" rows=%1 )  (Cost=%2 Card=%3)").arg(op * 7).arg(op).arg(op * 2);
        t.add(parent, key, label, index ? QStringLiteral("i") : QStringLiteral("g"));
        entries << QStringLiteral("\"T\".\"C%1\"=:B1@#@\"T\".\"D%1\">0@#@\"T\".\"C%1\"[NUMBER,22]@#@SCOTT.T_%1 T@#@%2%3@#@%4  %5")
                       .arg(op)
                       .arg(op, 4)
                       .arg(QString(2 * (op % 12), QLatin1Char(' ')))
                       .arg(op * 7, 6)
                       .arg(qRound(ms), 6);
        t.add(key, QStringLiteral("KEY_Other11_%1").arg(op), QStringLiteral("\"T\".\"C%1\"=:B1").arg(op), QStringLiteral("PP"));
        entries << QString();
        t.add(key, QStringLiteral("KEY_Other31_%1").arg(op), QStringLiteral("\"T\".\"D%1\">0").arg(op), QStringLiteral("PF"));
        entries << QString();
    }
    while (t.count() < nodes) {
        t.add(QStringLiteral("0KEY1"), QStringLiteral("KEY_Q_%1").arg(t.count()), QStringLiteral("SEL$1"), QStringLiteral("PQ"));
        entries << QString();
    }
    t.endBatch();
    t.expandAll();
    w.m_NodeText = entries;
}

struct Figures {
    double ms = 1e9;      // to the end of the repaint
    double workMs = 0;    // of which the pass itself, before the repaint
    int paints = 0;
};

// Runs a pass, waits for its repaint, keeps the best time and the paint count of that run. A pass
// that draws nothing runs reps times and counts their mean.
void timePass(Figures& f, PaintCount& pc, const std::function<void()>& pass, int reps = 1)
{
    QApplication::processEvents();
    pc.n = 0;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < reps; ++i) pass();
    const double work = t.nsecsElapsed() / 1e6 / reps;
    QApplication::processEvents();
    const double ms = reps > 1 ? work : t.nsecsElapsed() / 1e6;
    if (ms < f.ms) f = {ms, work, pc.n};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    const int nodes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 5000;
    const int envRuns = qEnvironmentVariableIntValue("ZV_BENCH_RUNS");
    const int runs = std::max(1, envRuns ? envRuns : 3);

    QTemporaryDir base;
    app::gv().gv_BaseDir = base.path();
    app::gv().gv_RegKey = QStringLiteral("Software\\HalcyteSystems\\QXM_bench");
    Answers answers;
    app::setMessageService(&answers);
    plan::installPlanMenu();

    frmPlan w;
    w.txtID->setText(QStringLiteral("1"));
    app::gv().gv_PlanForms = {nullptr, &w};
    w.resize(900, 700);
    w.show();
    fillTree(w, nodes);
    w.txtPlan->hide();   // the tree view, as a loaded plan shows it
    w.tvPlan->show();
    w.tvPlan->raise();
    w.tvPlan->setCurrentItem(w.tvPlan->node(2));
    w.prepareTvMenu();   // records the window and its tree as the right button does
    QApplication::processEvents();

    PaintCount treePaints, logPaints, plainPaints;
    w.tvPlan->viewport()->installEventFilter(&treePaints);
    frmLOG* log = frmLOG::instance();
    log->txtLog->viewport()->installEventFilter(&logPaints);
    QTextEdit plain;
    plain.resize(900, 400);
    plain.show();
    plain.viewport()->installEventFilter(&plainPaints);

    struct Pnt { const char* mode; const char* input; };
    const Pnt pnts[] = {{"TIME", "500/8"}, {"TIME_SUM", "5,000"}, {"CR", "10,000"}, {"PR", "300"}, {"ROWS", "5,000"}};
    struct Text { const char* name; bool noCond, noCost; };
    const Text texts[] = {{"as text", false, false}, {"w/o cost", false, true}, {"w/o condition", true, false},
                          {"w/o condition, cost", true, true}};
    Figures plainF, joinF, pntF[5], textF[4], buildF, markF;
    int bold[5] = {};
    int keep = 0;
    QString plainOut;
    for (int r = 0; r < runs; ++r) {
        timePass(joinF, plainPaints, [&] {
            QStringList labels;
            labels.reserve(w.tvPlan->count());
            for (int i = 1; i <= w.tvPlan->count(); ++i) labels << w.tvPlan->node(i)->text(0);
            plainOut = labels.join(QLatin1Char('\n'));
        }, 20);
        timePass(plainF, plainPaints, [&] {
            QStringList labels;
            labels.reserve(w.tvPlan->count());
            for (int i = 1; i <= w.tvPlan->count(); ++i) labels << w.tvPlan->node(i)->text(0);
            plainOut = labels.join(QLatin1Char('\n'));
            plain.setPlainText(plainOut);
        });
        // the same reading and deciding without touching a widget: the text, and the marks of a time pass
        timePass(buildF, plainPaints, [&] {
            QList<plan::TextNode> ns;
            ns.reserve(w.tvPlan->count());
            for (int i = 1; i <= w.tvPlan->count(); ++i) {
                QTreeWidgetItem* n = w.tvPlan->node(i);
                ns.append({n->text(0), PlanTree::imageOf(n), n->parent() ? PlanTree::imageOf(n->parent()) : QString()});
            }
            keep += int(plan::planViewText(ns, w.m_NodeText, false, false).size());
        }, 20);
        timePass(markF, plainPaints, [&] {
            const plan::PntThreshold th = plan::pntThreshold(QStringLiteral("TIME"), QStringLiteral("500/8"));
            for (int i = 1; i <= w.tvPlan->count(); ++i) {
                QTreeWidgetItem* n = w.tvPlan->node(i);
                keep += int(plan::pntMark(QStringLiteral("TIME"), th, n->text(0), PlanTree::imageOf(n)));
            }
        }, 20);
        for (int i = 0; i < 5; ++i) {
            answers.next = QString::fromLatin1(pnts[i].input);
            timePass(pntF[i], treePaints, [&] { plan::s_PlanPnt(QString::fromLatin1(pnts[i].mode)); });
            bold[i] = 0;
            for (int k = 1; k <= w.tvPlan->count(); ++k) bold[i] += PlanTree::isBold(w.tvPlan->node(k)) ? 1 : 0;
        }
        for (int i = 0; i < 4; ++i)
            timePass(textF[i], logPaints,
                     [&] { plan::s_PlanViewText(QStringLiteral("FORM"), texts[i].noCond, texts[i].noCost); });
    }

    std::printf("nodes %d, runs %d, keyword colouring %s (skipped by its own rule above 30,000 characters), %lld characters as text\n",
                w.tvPlan->count(), runs, app::gv().gv_KeywordColor ? "on" : "off",
                static_cast<long long>(log->txtLog->toPlainText().size()));
    std::printf("plain pass (read %d labels, join, show in a plain text box): %.1f ms, %d paint(s)\n", w.tvPlan->count(),
                plainF.ms, plainF.paints);
    std::printf("bare read and join of the labels (nothing shown, mean of 20): %.2f ms\n", joinF.ms);
    std::printf("text of the tree built, nothing shown (mean of 20): %.2f ms (ratio %.2f to the bare pass)\n", buildF.ms, buildF.ms / joinF.ms);
    std::printf("time marks decided, no node touched (mean of 20): %.2f ms (ratio %.2f to the bare pass)%s\n", markF.ms, markF.ms / joinF.ms,
                keep < 0 ? " " : "");
    std::printf("%-29s %8s %7s %14s %7s %6s\n", "pass", "ms", "ratio", "before paint", "paints", "bold");
    for (int i = 0; i < 5; ++i)
        std::printf("highlight %-19s %8.1f %7.2f %11.2f ms %7d %6d\n", pnts[i].mode, pntF[i].ms, pntF[i].ms / plainF.ms,
                    pntF[i].workMs, pntF[i].paints, bold[i]);
    for (int i = 0; i < 4; ++i)
        std::printf("plan %-24s %8.1f %7.2f %11.2f ms %7d\n", texts[i].name, textF[i].ms, textF[i].ms / plainF.ms,
                    textF[i].workMs, textF[i].paints);
    std::printf("ratio: to the end of the repaint against the plain pass. Goal: ratio <= 3, one paint per pass\n");
    app::setMessageService(nullptr);
    return 0;
}
