/*
 * Checks the way from a request for a database object to the window that shows it, first in pieces
 * and then as a whole. Specs, plan-node texts, lookup statements and window positions are plain
 * functions, so tables of inputs and expected results cover them. The later tests call GetObj
 * itself, which takes its connections and plan tree from the globals. Each of these tests
 * therefore builds an Env first, sets the globals, calls GetObj, and then reads the trapped
 * messages, the sent statements and the newest window slot.
 */
#include "objinfo/ObjLookup.h"
#include "objinfo/frmObjInfo.h"
#include "objinfo/mdObjInfo.h"

#include "app/Hooks.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace objinfo;

namespace {

// Copies the hooks when it is built and writes them back when it goes out of scope, also when an
// ASSERT leaves the test early, so a hook set by one test cannot reach the next.
struct HookGuard {
    app::Hooks saved = app::hooks();
    ~HookGuard() { app::hooks() = saved; }
};

// The destructor body runs before any member is destroyed, so the windows are deleted while the
// globals, the message trap and the hooks still exist. The members then go in reverse order, with
// the globals last.
struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    HookGuard hooks;
    ~Env()
    {
        // A slot can outlive its window, so each one is tested for null before the delete. The
        // const view keeps the loop from detaching the shared list.
        for (const auto& w : std::as_const(sg.g().gv_ObjForms))
            if (w) delete w.data();
    }
    // Null means either that no slot exists or that the window of the last slot is already gone,
    // so callers assert the result before they use it.
    frmObjInfo* last() { return sg.g().gv_ObjForms.isEmpty() ? nullptr : sg.g().gv_ObjForms.last().data(); }
};

// Turns the lookup kind into text, so a failed comparison prints a readable word. Every kind
// outside the three named ones, such as that of a LOBSEGMENT spec, reads "none".
const char* kindName(LookupKind k)
{
    switch (k) {
    case LookupKind::Table: return "table";
    case LookupKind::Index: return "index";
    case LookupKind::Cluster: return "cluster";
    default: return "none";
    }
}

} // namespace

TEST(GetObj, SpecParsing)
{
    // A spec is owner:name:kind, cut at the colons. A leading colon leaves the owner empty, a
    // fourth part is ignored, and without a third part there is no kind and no lookup. The kind
    // decides the rest: PART_INDEX looks in the indexes and takes the index layout, MAT_VIEW goes
    // through the table lookup, and SUBPARTITION in the kind sets subYN to YES.
    const struct { const char* spec; const char* owner; const char* name; const char* kind; const char* lookup; bool idx; const char* sub; } cases[] = {
        {"SCOTT:EMP:TABLE", "SCOTT", "EMP", "TABLE", "table", false, "NO"},
        {"SCOTT:EMP:TABLE SUBPARTITION", "SCOTT", "EMP", "TABLE SUBPARTITION", "table", false, "YES"},
        {":EMP_X1:PART_INDEX", "", "EMP_X1", "PART_INDEX", "index", true, "NO"},
        {"S:IX:INDEX SUBPARTITION:extra", "S", "IX", "INDEX SUBPARTITION", "index", true, "YES"},
        {"S:C1:CLUSTER", "S", "C1", "CLUSTER", "cluster", false, "NO"},
        {"S:MV:MAT_VIEW", "S", "MV", "MAT_VIEW", "table", false, "NO"},
        {"S:SYS_LOB01:LOBSEGMENT", "S", "SYS_LOB01", "LOBSEGMENT", "none", false, "NO"},
        {"S:EMP", "S", "EMP", "", "none", false, "NO"},
    };
    for (const auto& c : cases) {
        const SpecTarget t = parseSpec(QString::fromUtf8(c.spec));
        EXPECT_EQ(t.owner, QString::fromUtf8(c.owner)) << c.spec;
        EXPECT_EQ(t.name, QString::fromUtf8(c.name)) << c.spec;
        EXPECT_EQ(t.kind, QString::fromUtf8(c.kind)) << c.spec;
        // Both sides are C strings, so EXPECT_STREQ is needed to compare their characters;
        // EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(kindName(t.lookup), c.lookup) << c.spec;
        EXPECT_EQ(t.indexLayout, c.idx) << c.spec;
        EXPECT_EQ(t.subYN, QString::fromUtf8(c.sub)) << c.spec;
    }
}

TEST(GetObj, PlanNodeParsing)
{
    // The key decides before the text does: PF or an empty key ends the work even if the text
    // names a table. Otherwise the object is found in the text: "SCOTT.EMP E (Cost=3)" gives SCOTT
    // and EMP, without alias and cost. INDEX MAINTENANCE carries the index key yet names a table.
    // UPDATE is an object node with a name behind it, but not as UPDATE STATEMENT.
    const struct { const char* key; const char* text; bool ends, object; const char* owner; const char* name; const char* lookup; bool idx; } cases[] = {
        {"i", " INDEX RANGE SCAN SCOTT.EMP_X1 (Cost=2)", false, true, "SCOTT", "EMP_X1", "index", true},
        {"g", " TABLE ACCESS BY INDEX ROWID SCOTT.EMP E (Cost=3)", false, true, "SCOTT", "EMP", "table", false},
        {"g", " TABLE ACCESS FULL EMP (Cost=3)", false, true, "", "EMP", "table", false},
        {"i", " INDEX MAINTENANCE SCOTT.EMP", false, true, "SCOTT", "EMP", "table", false},
        {"f", " UPDATE STATEMENT", false, false, "", "", "table", false},
        {"f", " UPDATE SCOTT.EMP", false, true, "SCOTT", "EMP", "table", false},
        {"f", " LOAD AS SELECT", false, false, "", "", "table", false},
        {"g", " TABLE ACCESS FULL", false, true, "", "", "table", false},
        {"PF", " TABLE filter", true, false, "", "", "table", false},
        {"", " TABLE ACCESS FULL SCOTT.EMP", true, false, "", "", "table", false},
    };
    for (const auto& c : cases) {
        const NodeTarget n = parsePlanNode(QString::fromUtf8(c.key), QString::fromUtf8(c.text));
        EXPECT_EQ(n.ends, c.ends) << c.text;
        EXPECT_EQ(n.objectNode, c.object) << c.text;
        // For a node that is no object only the two flags are a promise; the other columns of such
        // a row are not compared.
        if (!c.object) continue;
        EXPECT_EQ(n.owner, QString::fromUtf8(c.owner)) << c.text;
        EXPECT_EQ(n.name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_STREQ(kindName(n.lookup), c.lookup) << c.text;
        EXPECT_EQ(n.indexLayout, c.idx) << c.text;
    }
    // The first argument is the PARTITIONED answer of the lookup: YES puts PART_ before the kind,
    // a null string leaves it plain. The second line shows that the operation outweighs the index
    // key.
    EXPECT_EQ(nodeKind(QStringLiteral("YES"), QStringLiteral("i"), QStringLiteral(" INDEX RANGE SCAN")), QStringLiteral("PART_INDEX"));
    EXPECT_EQ(nodeKind(QStringLiteral("YES"), QStringLiteral("i"), QStringLiteral(" INDEX MAINTENANCE")), QStringLiteral("PART_TABLE"));
    EXPECT_EQ(nodeKind(QString(), QStringLiteral("f"), QStringLiteral(" DELETE S.T")), QStringLiteral("TABLE"));
}

TEST(GetObj, LookupStatements)
{
    // The texts are compared whole, so blanks count: without an owner, a spec request has two
    // blanks after WHERE and a plan request one. The parameter count has to match the question
    // marks, two with an owner and one without. Clusters select the literal 'NO', which keeps the
    // three-column shape of the other lookups.
    const struct { LookupKind k; bool spec; const char* owner; const char* sql; int params; } cases[] = {
        {LookupKind::Table, true, "S", "SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE OWNER =? AND TABLE_NAME =?", 2},
        {LookupKind::Table, false, "", "SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE TABLE_NAME =?", 1},
        {LookupKind::Table, true, "", "SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE  TABLE_NAME =?", 1},
        {LookupKind::Index, true, "", "SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_INDEXES WHERE  INDEX_NAME =?", 1},
        {LookupKind::Cluster, true, "S", "SELECT 'NO', OWNER, CLUSTER_NAME FROM DBA_CLUSTERS WHERE OWNER =? AND CLUSTER_NAME =?", 2},
    };
    for (const auto& c : cases) {
        const Stmt s = lookupStatement(c.k, c.spec, QString::fromUtf8(c.owner), QStringLiteral("N"));
        EXPECT_EQ(s.sql(), QString::fromUtf8(c.sql));
        EXPECT_EQ(s.params().size(), c.params);
    }
    EXPECT_EQ(subPartitionCheck(false, QStringLiteral("S"), QStringLiteral("I"), true).sql(),
              QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_IND_PARTITIONS  WHERE OWNER = ? AND INDEX_NAME = ? AND ROWNUM = 1"));
}

TEST(GetObj, Placement)
{
    // screen 9000 x 12000 twips; window 10500 x 9855
    const struct { bool plan; int count, objTop, objLeft, planTop, planLeft, top, left; } cases[] = {
        {false, 1, 0, 0, 0, 0, 2500, 5000},
        {false, 2, 1500, 1000, 0, 0, 2000, 1400},
        {false, 2, 1751, 1000, 0, 0, 2500, 5000},
        {true, 5, 0, 0, 300, 600, -1855, 1500},
    };
    for (const auto& c : cases) {
        const Place p = lookupPlacement(c.plan, c.count, c.objTop, c.objLeft, c.planTop, c.planLeft, 10500, 9855, 12000, 9000);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.left, c.left);
    }
    // Tests both sides of the limit: 4000 + 500 is 4500, exactly half of 9000, and is kept. One
    // twip more passes the half, and the top returns to 1125, an eighth of 9000, while the left
    // still moves on by 20.
    EXPECT_EQ(halfScreenCascade(4000, 100, 9000).top, 4500);
    EXPECT_EQ(halfScreenCascade(4001, 100, 9000).top, 1125);
    EXPECT_EQ(halfScreenCascade(4001, 100, 9000).left, 120);
}

TEST(GetObj, RefusedAndMissingObjects)
{
    Env e;
    auto cn = std::make_shared<test::ScriptedConnection>();
    // One connection serves both roles, so a statement sent by either route would show up in the
    // same list.
    e.sg.cn().lastLogin = cn;
    e.sg.cn().objInfo = cn;
    // A LOBSEGMENT spec parses to no lookup kind, so GetObj has to stop with the message before it
    // sends a statement or takes a window slot.
    mdProc::GetObj(QStringLiteral("REMOTE"), QStringLiteral("S:SYS_LOB01:LOBSEGMENT"), {});
    EXPECT_EQ(e.msgs.texts, QStringList({noStatementText()}));
    EXPECT_TRUE(cn->statements().isEmpty());
    EXPECT_TRUE(e.sg.g().gv_ObjForms.isEmpty());
    // found nowhere: the window is made, filled with nothing and discarded; its slot stays
    e.msgs.texts.clear();
    mdProc::GetObj(QStringLiteral("REMOTE"), QStringLiteral("S:NOPE:TABLE"), {});
    EXPECT_EQ(e.msgs.texts, QStringList({QStringLiteral("\"S.NOPE (TABLE)\" 에 대한 정보가 없습니다.")}));
    QCoreApplication::processEvents();
    // Windows are numbered from 1, so the first one sits at index 1 and the list then has two
    // entries. The next check accepts a null slot as well as a hidden window, because a deferred
    // delete may still be pending after processEvents.
    ASSERT_EQ(e.sg.g().gv_ObjForms.size(), 2);
    EXPECT_TRUE(e.sg.g().gv_ObjForms[1].isNull() || !e.sg.g().gv_ObjForms[1]->isVisible());
    EXPECT_TRUE(e.sg.g().gv_CurObjForm.isNull());
}

// A plan node of an AS-IS plan: the request names that database, so nothing goes to the last login.
TEST(GetObj, PlanNodeOnTheNamedDatabase)
{
    Env e;
    auto asis = std::make_shared<test::ScriptedConnection>();
    auto last = std::make_shared<test::ScriptedConnection>();
    // The last login gets a connection of its own with no scripted answers; its empty statement
    // list later proves that the request stayed on the named database.
    e.sg.cn().lastLogin = last;
    asis->on(QStringLiteral("SELECT PARTITIONED, OWNER, TABLE_NAME FROM DBA_TABLES WHERE OWNER =? AND TABLE_NAME =?"))
        .rows({QStringLiteral("PARTITIONED"), QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME")},
              {{QStringLiteral("YES"), QStringLiteral("SCOTT"), QStringLiteral("EMP")}});
    // The answers steer the kind: YES above makes it PART_TABLE, and a count of 0 here leaves the
    // subpartition flag at NO. The row that follows gives the window something to show, since a
    // window filled with nothing is discarded.
    asis->onPattern(QStringLiteral("DBA_TAB_PARTITIONS")).rows({QStringLiteral("SUBPARTITION_COUNT")}, {{QStringLiteral("0")}});
    asis->onPattern(QStringLiteral("DBA_PART_TABLES T1")).rows({QStringLiteral("OWNER"), QStringLiteral("TABLE_NAME")},
                                                               {{QStringLiteral("SCOTT"), QStringLiteral("EMP")}});
    QTreeWidget tree;
    auto* node = new QTreeWidgetItem(&tree, {QStringLiteral(" TABLE ACCESS FULL SCOTT.EMP E (Cost=3)")});
    node->setData(0, app::PlanImageKeyRole, QStringLiteral("g"));
    tree.setCurrentItem(node);
    // With an empty spec GetObj works on the current item of this tree, reading its image key from
    // the role data and its object from the text.
    e.sg.g().gv_CurPlanTree = &tree;
    db::DbRef d{QStringLiteral("AS"), asis, {}};
    d.facts.dbType = QStringLiteral("ORACLE");
    d.facts.majorVer = QStringLiteral("19");
    mdProc::GetObj(QStringLiteral("LOCAL"), {}, {}, &d);

    EXPECT_TRUE(last->statements().isEmpty());
    frmObjInfo* w = e.last();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtObjType->text(), QStringLiteral("PART_TABLE"));
    EXPECT_EQ(w->lblSubYN->text(), QStringLiteral("NO"));
    EXPECT_EQ(w->db.role, QStringLiteral("AS"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SCOTT.EMP [PART_TABLE] 정보  ::   (없 음)"));
    EXPECT_TRUE(node->isExpanded());
    EXPECT_EQ(w->parentWidget(), &tree);
    EXPECT_FALSE(asis->statements().isEmpty());
    // Statement 0 is the lookup, so the subpartition check has to be the second. For tables it
    // filters on TABLE_OWNER, unlike the index form, which uses OWNER.
    EXPECT_TRUE(asis->statements()[1].sql.startsWith(QLatin1String("SELECT SUBPARTITION_COUNT FROM DBA_TAB_PARTITIONS  WHERE TABLE_OWNER = ?")));
    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    // a predicate node does nothing at all
    auto* pred = new QTreeWidgetItem(node, {QStringLiteral("filter")});
    pred->setData(0, app::PlanImageKeyRole, QStringLiteral("PF"));
    tree.setCurrentItem(pred);
    const qsizetype n = asis->statements().size();
    mdProc::GetObj(QStringLiteral("LOCAL"), {}, {}, &d);
    EXPECT_EQ(asis->statements().size(), n);
    // The tree is a local declared after e and is destroyed first, and the window is its child. So
    // the global pointer is reset, the windows are deleted and the slots cleared here, while
    // everything they refer to still exists.
    e.sg.g().gv_CurPlanTree = nullptr;
    for (const auto& p : std::as_const(e.sg.g().gv_ObjForms))
        if (p) delete p.data();
    e.sg.g().gv_ObjForms.clear();
}

// End to end on the SQLite ODBC driver: dictionary views of our own, the real lookup and comment
// statements, the slot texts in SQLite's dialect with the same tokens.
TEST(GetObj, SqliteSpecFillsAWindow)
{
    Env e;
    auto cn = std::make_shared<db::OdbcConnection>();
    ASSERT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(e.sg.path("dict.db")))) << qPrintable(cn->errDescription());
    // SQLite has no ROWNUM, so each view adds the constant 1 under that name and conditions such
    // as ROWNUM = 1 hold for every row. EMP exists for two owners with different row counts, 14
    // and 107, so a lookup that lost the owner would show.
    for (const char* sql : {
             "CREATE TABLE T_TABLES (OWNER TEXT, TABLE_NAME TEXT, PARTITIONED TEXT, NUM_ROWS INTEGER)",
             "CREATE TABLE T_COLS (OWNER TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT, DATA_TYPE TEXT, COLUMN_ID INTEGER)",
             "CREATE TABLE T_IDX (OWNER TEXT, INDEX_NAME TEXT, TABLE_OWNER TEXT, TABLE_NAME TEXT, INDEX_TYPE TEXT)",
             "CREATE TABLE T_CMT (OWNER TEXT, TABLE_NAME TEXT, TABLE_TYPE TEXT, COMMENTS TEXT)",
             "CREATE VIEW DBA_TABLES AS SELECT *, 1 ROWNUM FROM T_TABLES",
             "CREATE VIEW DBA_TAB_COLS AS SELECT *, 1 ROWNUM FROM T_COLS",
             "CREATE VIEW DBA_INDEXES AS SELECT *, 1 ROWNUM FROM T_IDX",
             "CREATE VIEW DBA_TAB_COMMENTS AS SELECT OWNER, TABLE_NAME, TABLE_TYPE, COMMENTS, 1 ROWNUM FROM T_CMT",
             "INSERT INTO T_TABLES VALUES ('SCOTT', 'EMP', 'NO', 14)",
             "INSERT INTO T_TABLES VALUES ('HR', 'EMP', 'NO', 107)",
             "INSERT INTO T_COLS VALUES ('SCOTT', 'EMP', 'EMPNO', 'NUMBER', 1)",
             "INSERT INTO T_COLS VALUES ('SCOTT', 'EMP', 'ENAME', 'VARCHAR2(10)', 2)",
             "INSERT INTO T_IDX VALUES ('SCOTT', 'EMP_PK', 'SCOTT', 'EMP', 'NORMAL')",
             "INSERT INTO T_CMT VALUES ('SCOTT', 'EMP', 'TABLE', '사원 정보')"})
        ASSERT_TRUE(cn->execute(QString::fromUtf8(sql))) << sql << ": " << qPrintable(cn->errDescription());
    e.sg.cn().objInfo = cn;
    e.sg.cn().lastLogin = cn;
    e.sg.g().cur.majorVer = QStringLiteral("11");
    // The three texts fill the object, column and index grids in that order. The source is shared
    // state, so the old one is kept and put back right after the call, before an ASSERT could
    // leave the test.
    const SlotSource prev = setSlotSource([](const ObjArgs& a, const QueryCtx&) {
        if (a.kind != QLatin1String("TABLE")) return QStringList{QString(), QString(), QString()};
        return QStringList{
            QStringLiteral("SELECT OWNER, TABLE_NAME, PARTITIONED, NUM_ROWS FROM DBA_TABLES\r\nWHERE OWNER LIKE @@OWNER@@ \r\n  AND TABLE_NAME = @@TNAME@@"),
            QStringLiteral("SELECT COLUMN_NAME NAME, DATA_TYPE FROM DBA_TAB_COLS WHERE OWNER LIKE @@OWNER@@ AND TABLE_NAME = @@TNAME@@ ORDER BY COLUMN_ID"),
            QStringLiteral("SELECT OWNER, INDEX_NAME, INDEX_TYPE FROM DBA_INDEXES WHERE TABLE_OWNER LIKE @@OWNER@@ AND TABLE_NAME = @@TNAME@@")};
    });
    mdProc::GetObj(QStringLiteral("REMOTE"), QStringLiteral("SCOTT:EMP:TABLE"), {});
    setSlotSource(prev);

    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    frmObjInfo* w = e.last();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SCOTT.EMP [TABLE] 정보  ::  사원 정보"));
    grid::FlexGrid* o = w->fgObjInfo->grid();
    // The object grid shows name and value pairs, filled downwards first: OWNER and TABLE_NAME
    // take columns 1 and 2, PARTITIONED and NUM_ROWS columns 3 and 4. That is why the row count 14
    // is found at row 2, column 4. Names carry two trailing blanks.
    EXPECT_EQ(o->textMatrix(1, 1), QStringLiteral("OWNER  "));
    EXPECT_EQ(o->textMatrix(1, 2), QStringLiteral("SCOTT"));
    EXPECT_EQ(o->textMatrix(2, 4), QStringLiteral("14"));
    grid::FlexGrid* c = w->fgColInfo->grid();
    EXPECT_EQ(c->rows(), 3);
    EXPECT_EQ(c->textMatrix(2, 2), QStringLiteral("VARCHAR2(10)"));
    EXPECT_EQ(w->fgIdxInfo->grid()->textMatrix(1, 2), QStringLiteral("EMP_PK"));
    QFile log(e.sg.path(QStringLiteral("Log/ObjInfo_0_TABLE_fgObjInfo.sql")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The logged statement has its tokens replaced by quoted values and is followed by the list of
    // those values. The file is read in binary mode, so the CR LF pairs are compared as well.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              QStringLiteral("SELECT OWNER, TABLE_NAME, PARTITIONED, NUM_ROWS FROM DBA_TABLES\r\nWHERE OWNER LIKE 'SCOTT' \r\n  AND TABLE_NAME = 'EMP'\r\n\r\n"
                             "-- OWNER : 'SCOTT'\r\n-- TNAME : 'EMP'\r\n\r\n"));
}
