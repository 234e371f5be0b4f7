#include "plan/PlanDict.h"

#include "plan/PlanMenu.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Globals.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"
#include "repository/frmMenu1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
const QString NL = QStringLiteral("\r\n");

struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    QTemporaryDir base;
    std::shared_ptr<test::ScriptedConnection> rep = std::make_shared<test::ScriptedConnection>();
    frmPlan* w = nullptr;
    Env()
    {
        rep->open(S("Provider=X;User ID=QXM;Password=****;"));
        g.cn().rep = rep;
        g.g().gv_RepOwner = S("QXM");
        g.g().repFacts.dbType = S("ORACLE");
        g.g().gv_KeywordColor = false;
        g.g().gv_BaseDir = base.path();
        QDir(base.path()).mkdir(S("Log"));
        plan::installPlanMenu();
        w = new frmPlan();
        w->txtID->setText(S("1"));
        g.g().gv_PlanForms = {nullptr, w};
    }
    ~Env() { delete w; }
    void rightClick(const char* label, const char* image)
    {
        w->tvPlan->clearNodes();
        w->tvPlan->add(QString(), S("1KEY"), S(label), S(image));
        w->tvPlan->setCurrentItem(w->tvPlan->node(1));
        w->prepareTvMenu();
        rep->clearStatements();
    }
    static void trigger(const char* name) { frmMenu1::instance()->item(S(name))->trigger(); }
};
} // namespace

TEST(PlanDict, SummaryTexts)
{
    const QStringList table{S("EMP"), S("사원"), S("1,000"), S("20"), S("0"), S("DEFAULT")};
    EXPECT_EQ(plan::tabSummaryText(S("TABLE"), S("HR"), S("EMP"), table),
              S("* 테이블명 : HR.EMP") + NL + S("  - 코멘트 : 사원") + NL + S("  - BUFFER_POOL : DEFAULT") + NL + NL
                  + S("* 테이블명 : EMP") + NL + S("* 1,000 건 (테이블)") + NL + S("* 20 Blocks (테이블)") + NL + S("* 0 MB (테이블)") + NL);
    const QStringList index{S("EMP"), S(""), S("1,000"), S("20"), S("0"), S("1,600"), S("KEEP")};
    const QString t = plan::tabSummaryText(S("INDEX"), S("HR"), S("EMP_IX"), index);
    EXPECT_TRUE(t.startsWith(S("* 인덱스명 : HR.EMP_IX") + NL + S("  - 코멘트 : ") + NL + S("  - BUFFER_POOL : KEEP") + NL));
    EXPECT_TRUE(t.endsWith(NL + NL + S("* 204,800  Blocks (인덱스)") + NL + S("* 1,600 MB (인덱스)") + NL)) << t.toStdString();
    // an index without segments: no size, so an empty block count
    QStringList noSeg = index;
    noSeg[5].clear();
    EXPECT_TRUE(plan::tabSummaryText(S("INDEX"), S("HR"), S("EMP_IX"), noSeg).endsWith(S("*   Blocks (인덱스)") + NL + S("*  MB (인덱스)") + NL));
    EXPECT_EQ(plan::tabSummaryNone(S("INDEX"), S("HR"), S("IX")), S("* 인덱스명 : HR.IX") + NL + NL + S("  - 코멘트 : (없음)"));
    EXPECT_TRUE(plan::tabSummaryLogText(S("TABLE"), S("HR"), S("O'X")).endsWith(S("WHERE OWNER = 'HR' AND TABLE_NAME = 'O''X')")));
}

TEST(PlanDict, TableSummaryItem)
{
    Env e;
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).once().rows(
        {S("TABLE_NAME"), S("COMMENTS"), S("NUM_ROWS"), S("BLKS"), S("SIZE_MB"), S("BUFFER_POOL")},
        {{S("EMP"), S("사원"), S("14"), S("5"), S("0"), S("DEFAULT")}});
    // a table access by index counts as a table; the figures are not part of the name
    e.rightClick("TABLE ACCESS BY INDEX ROWID HR.EMP E (Cost=2 Card=1)", "g");
    Env::trigger("mnuShowTabCmt");
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].sql, plan::tabSummarySql(S("TABLE")));
    EXPECT_EQ(e.rep->statements()[0].params.value(0).value.toString(), S("HR"));
    EXPECT_EQ(e.rep->statements()[0].params.value(1).value.toString(), S("EMP"));
    EXPECT_TRUE(e.trap.last().endsWith(S("* 0 MB (테이블)") + NL + NL + NL + S("(클립보드로 복사됨)")));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(S("* 테이블명 : HR.EMP")));
    QFile log(e.base.filePath(S("Log/TabCmt.SQL")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(S("WHERE OWNER = 'HR' AND TABLE_NAME = 'EMP')")));

    // nothing found; an error; no node
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).once().rows({S("TABLE_NAME")}, {});
    e.rightClick("INDEX RANGE SCAN HR.EMP_IX", "i");
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), plan::tabSummaryNone(S("INDEX"), S("HR"), S("EMP_IX")));
    EXPECT_EQ(e.rep->statements()[0].params.size(), 4);
    e.rep->onPattern(S("^SELECT TABLE_NAME, COMMENTS")).error(942, S("ORA-00942: table or view does not exist"));
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), S("942 - ORA-00942: table or view does not exist"));
    e.w->tvPlan->setCurrentItem(nullptr);
    Env::trigger("mnuShowTabCmt");
    EXPECT_EQ(e.trap.last(), S("선택된 Row가 없습니다."));
}

TEST(PlanDict, IndexedColumnsAndScriptOfAnIndexNode)
{
    Env e;
    e.rep->onPattern(S("^SELECT TABLE_OWNER, TABLE_NAME")).rows({S("TABLE_OWNER"), S("TABLE_NAME")}, {});
    e.rightClick("INDEX RANGE SCAN IDXOWN.EMP_IX (Cost=1)", "i");
    Env::trigger("mnuShowAllIdxCols");
    ASSERT_FALSE(e.rep->statements().isEmpty());
    EXPECT_EQ(e.rep->statements()[0].sql, S("SELECT TABLE_OWNER, TABLE_NAME") + NL + S("FROM DBA_INDEXES DI ") + NL
                                              + S("WHERE OWNER = ? AND INDEX_NAME = ?"));
    EXPECT_EQ(e.trap.last(), S("GET TAB_NAME : 관련 테이블명이 없습니다."));

    e.rep->onPattern(S("^SELECT TABLE_NAME FROM DBA_INDEXES")).once().rows({S("TABLE_NAME")}, {});
    e.rightClick("INDEX RANGE SCAN IDXOWN.EMP_IX * (Cost=1)", "i");
    Env::trigger("mnuPlanScriptView");
    ASSERT_EQ(e.rep->statements().size(), 1);
    EXPECT_EQ(e.rep->statements()[0].params.value(0).value.toString(), S("IDXOWN"));
    EXPECT_EQ(e.rep->statements()[0].params.value(1).value.toString(), S("EMP_IX"));
    EXPECT_EQ(e.trap.last(), S("\"IDXOWN\".\"EMP_IX\"인덱스의 테이블에 대한 정보를 찾을 수 없습니다."));

    e.rep->onPattern(S("^SELECT TABLE_NAME FROM DBA_INDEXES")).error(1031, S("ORA-01031: insufficient privileges"));
    Env::trigger("mnuPlanScriptView");
    EXPECT_EQ(e.trap.last(), S("TABLE명 구하기 에러\nORA-01031: insufficient privileges"));
}

TEST(PlanDict, SegmentCacheHitRatio)
{
    const QString sql = plan::segBchrSql(S("HR"), S("O'X"));
    const QStringList lines = sql.split(NL);
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], S("SELECT  "));
    EXPECT_EQ(lines[6], S("        SUM(DECODE(STATISTIC_NAME, 'physical reads', value,0)) PhyRd, "));
    EXPECT_EQ(lines[9], S("        SUM(DECODE(STATISTIC_NAME, 'physical writes direct', value,0)) PhyWR_Direct, "));
    EXPECT_EQ(lines[19], S("        SUM(DECODE(STATISTIC_NAME, 'space allocated', value,0)) space_allocated "));
    EXPECT_EQ(lines[23], S("    FROM V$SEGSTAT WHERE DATAOBJ# = (SELECT DATA_OBJECT_ID FROM DBA_OBJECTS WHERE OWNER = 'HR' AND OBJECT_NAME = 'O''X' AND ROWNUM = 1)) S2 "));
    EXPECT_EQ(lines[24], S("    )"));

    Env e;
    e.rep->onPattern(S("V\\$SEGSTAT")).rows({S("HIT_RATIO")}, {});
    e.rightClick("INDEX RANGE SCAN HR.EMP_IX", "i");
    Env::trigger("mnuSegBCHR");
    frmGrid* g = mdGrid::f_DefaultGridForm();
    EXPECT_EQ(g->lblRunSQL->text(), plan::segBchrSql(S("HR"), S("EMP_IX")));
    EXPECT_EQ(g->lblMode->text(), S("OBJINFO::HR.EMP_IX"));
    EXPECT_EQ(g->windowTitle(), S(" :: Segment Cache HitRatio (%) :: HR.EMP_IX"));
    EXPECT_TRUE(g->chkVertical->isChecked());
    ASSERT_FALSE(e.rep->statements().isEmpty());
    EXPECT_EQ(e.rep->statements().last().sql, plan::segBchrSql(S("HR"), S("EMP_IX")));
    EXPECT_TRUE(e.trap.texts.join(S("|")).contains(S("'HR.EMP_IX'에 해당하는 데이터가 없습니다."))) << e.trap.texts.join(S("|")).toStdString();
    delete g;
}
