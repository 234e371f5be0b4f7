// 1,700 plan lines (an index operation with an access and a filter predicate each: about 5,100 nodes)
// drawn into a shown plan window's tree from an in-memory row set and opened as the plan loaders open it,
// against inserting the same items into a bare QTreeWidget, all opened, in the same run. Best of
// ZV_BENCH_RUNS (default 3).
#include "plan/PlanRender.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"

#include "db/Recordset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Compares drawing a plan into the plan window's tree with building an equal tree from plain Qt
// items. Each run renders generated rows first, then copies the texts and parent positions out of
// the finished tree, and inserts them into the bare one. The bare half therefore depends on the
// plan half having run. Row values are positional, so their order in makeRows must match this
// column list.
const QStringList kCols{"ID", "PARENT", "PLAN_STR", "OTHER", "OPERATION", "LVL", "ALL_CON", "FILTER_PREDICATES", "CHILD_NUMBER",
                        "SQL_ID", "CHK", "PLAN_HASH_VALUE", "PTM", "CN", "SP", "PCNT", "ROW_HD"};

db::RecordsetPtr makeRows(int lines)
{
    auto rs = std::make_shared<db::Recordset>(kCols);
    for (int i = 0; i < lines; ++i) {
        const QString id = QString::number(i), parent = QString::number(std::max(0, (i - 1) / 2));
        rs->addRow({id, i == 0 ? QStringLiteral("0") : parent,
                    QStringLiteral(" INDEX RANGE SCAN SCOTT.IX_%1 (starts=1 cr=%2 rows=%3)  (Cost=%4)").arg(i).arg(i * 3).arg(i * 7).arg(i),
                    QString(), QStringLiteral("INDEX"), QString(),
                    QStringLiteral("SEL$1 / T@SEL$1$$$     [ starts=1/1 ]$$$\"T\".\"C%1\"=:B1").arg(i),
                    QStringLiteral("\"T\".\"D%1\">0").arg(i), QStringLiteral("0_SCOTT(1)"), QStringLiteral("7hs1xq2mzk1ab"),
                    QStringLiteral("\"T\".\"C\"@#@SCOTT.T T"), QStringLiteral("1234(1)"), QStringLiteral("250114"),
                    QStringLiteral("0"), QString(), QStringLiteral("1:1700:1"), QStringLiteral("   10   1.5")});
    }
    return rs;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1700;
    const int runs = std::max(1, qEnvironmentVariableIntValue("ZV_BENCH_RUNS") ? qEnvironmentVariableIntValue("ZV_BENCH_RUNS") : 3);
    double bestPlan = 1e9, bestBare = 1e9;
    int nodes = 0;
    for (int r = 0; r < runs; ++r) {
        frmPlan w;
        w.show();
        w.tvPlan->show();
        QApplication::processEvents();
        // The rows are built before the timer starts, so generating them does not count towards
        // the render time.
        db::RecordsetPtr rows = makeRows(lines);
        plan::RenderCtx ctx;
        ctx.status = w.sbPlan;
        QElapsedTimer t;
        t.start();
        w.tvPlan->clearNodes();
        mdSQL::s_SetPlanTree(*w.tvPlan, rows, QStringLiteral(" [Runtime Plan by QXM$SQL_PLAN] "), true, true, QString(), ctx);
        w.tvPlan->openAsLoaded();
        QApplication::processEvents();
        bestPlan = std::min(bestPlan, t.nsecsElapsed() / 1e6);
        nodes = w.tvPlan->count();

        // The same items, texts and parents into a bare tree
        QStringList texts;
        QList<int> parents;
        // Nodes are numbered from 1 but the lists from 0, so node i lands at position i - 1. This
        // copying happens outside both timed stretches.
        for (int i = 1; i <= nodes; ++i) {
            texts << w.tvPlan->node(i)->text(0);
            parents << w.tvPlan->indexOf(w.tvPlan->node(i)->parent());
        }
        QTreeWidget bare;
        bare.show();
        // The empty tree is shown and its events are handled before the restart, which keeps the
        // first display out of the bare time.
        QApplication::processEvents();
        t.restart();
        QList<QTreeWidgetItem*> items;
        items.reserve(nodes);
        for (int i = 0; i < nodes; ++i) {
            auto* it = new QTreeWidgetItem(QStringList{texts[i]});
            // A parent position above 0 is a node number: with parents[2] = 1 the third item goes
            // under items[0]. This needs every parent to be numbered before its children, since
            // items holds only those already made. Other positions become top-level items.
            if (parents[i] > 0) items[parents[i] - 1]->addChild(it);
            else bare.addTopLevelItem(it);
            items << it;
        }
        bare.expandAll();
        QApplication::processEvents();
        // The two minima are kept separately, so the printed ratio may combine times from
        // different runs.
        bestBare = std::min(bestBare, t.nsecsElapsed() / 1e6);
    }
    std::printf("plan lines %d, nodes %d, runs %d\n", lines, nodes, runs);
    std::printf("plan window render: %.1f ms\nbare QTreeWidget:   %.1f ms\nratio: %.2f (goal <= 2)\n", bestPlan, bestBare,
                bestPlan / bestBare);
    return 0;
}
