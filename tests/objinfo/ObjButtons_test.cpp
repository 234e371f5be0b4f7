/*
 * Drives the buttons, menus and double-clicks of the object window and checks what each one sends,
 * to which database, and which window or message follows. Env provides separate connections for
 * the fill, the last login and a named AS-IS database, so a statement on the wrong one is noticed.
 * Its window() builds an object window with ready facts, and the tests then call the click
 * handlers directly. Results are read back from the scripted connections, the trapped messages,
 * the login record, the log files and the window lists in the globals. The last tests cover the
 * single-value select with its picker and the snapshot id lookups.
 */
#include "objinfo/ObjServices.h"
#include "objinfo/TiberoTemplates.h"
#include "objinfo/frmObjInfo.h"
#include "objinfo/frmSegOwner.h"
#include "objinfo/mdObjInfo.h"

#include "app/Hooks.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"
#include "sqltext/frmLOG.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives the same empty string as an empty file. A test that must know
// whether the file was created asks QFile::exists instead. Binary mode keeps the CR LF pairs.
QString readLog(const test::ScopedGlobals& sg, const QString& name)
{
    QFile f(sg.path(QStringLiteral("Log/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Saves both hook sets, because the tests replace entries in each of them, and puts both back at
// the end of the scope.
struct HookGuard {
    app::Hooks saved = app::hooks();
    objinfo::Hooks savedObj = objinfo::hooks();
    ~HookGuard()
    {
        app::hooks() = saved;
        objinfo::hooks() = savedObj;
    }
};

using Cn = std::shared_ptr<test::ScriptedConnection>;

// Fresh state: the object-info connection, the last login, and a named AS-IS database of its own
struct Env {
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    // Has to be a member: it copies the hooks before the constructor body replaces two of them,
    // and its restore drops those lambdas, which hold a pointer to this Env.
    HookGuard hooks;
    // The connection that currentDb() hands out in these tests; windows of the named database must
    // leave it unused.
    Cn fill = std::make_shared<test::ScriptedConnection>();
    Cn last = std::make_shared<test::ScriptedConnection>();
    Cn asis = std::make_shared<test::ScriptedConnection>();
    // Records each request for a login: the role for a named database, "plan" for the current one.
    // A button without a connection is expected to add one entry and send nothing.
    QStringList logins;
    Env()
    {
        sg.cn().objInfo = fill;
        sg.cn().lastLogin = last;
        sg.g().gv_DBType = QStringLiteral("ORACLE");
        sg.g().cur.majorVer = QStringLiteral("11");
        app::hooks().compare.reconnect = [this](const QString& role) { logins << role; };
        app::hooks().planSelCn = [this] { logins << QStringLiteral("plan"); };
    }
    // Windows are deleted before the members, so they still find their connections and globals. A
    // drill-down window is a child of the window it came from and goes with it, which is why each
    // slot is tested again for null.
    ~Env()
    {
        for (const auto& w : std::as_const(sg.g().gv_ObjForms))
            if (w) delete w.data();
        for (const auto& w : std::as_const(sg.g().gv_GridForms))
            if (w) delete w.data();
    }
    // A complete database reference. The dbid 4242 and the instance 2 appear in the expected
    // statements, and tests that need an unknown value clear that one fact from the returned copy.
    db::DbRef asisDb(const char* type = "ORACLE", const char* major = "11")
    {
        db::DbRef d;
        d.role = QStringLiteral("AS");
        d.cn = asis;
        d.facts.dbType = QLatin1String(type);
        d.facts.majorVer = QLatin1String(major);
        d.facts.dbid = QStringLiteral("4242");
        d.facts.instNo = QStringLiteral("2");
        return d;
    }
    // A window showing owner.name of kind, with its object grid facts
    frmObjInfo* window(const QString& kind, const db::DbRef& d, const QList<QPair<QString, QString>>& facts = {})
    {
        frmObjInfo* w = objinfo::newObjForm();
        w->db = d;
        w->txtOwner->setText(QStringLiteral("SCOTT"));
        w->txtNAME->setText(QStringLiteral("SALES"));
        w->txtObjType->setText(kind);
        grid::FlexGrid* g = w->fgObjInfo->grid();
        // Row 0 is the heading, so n facts need n + 1 rows, and without facts only the heading is
        // left. Five columns match the row number and two name/value pairs; only the first pair is
        // used.
        g->setRows(int(facts.size()) + 1);
        g->setCols(5);
        for (int i = 0; i < facts.size(); ++i) {
            // The two blanks copy the padding that a real fill puts behind a fact name, so code
            // that looks up a fact meets the same text here.
            g->setTextMatrix(i + 1, 1, facts[i].first + QStringLiteral("  "));
            g->setTextMatrix(i + 1, 2, facts[i].second);
        }
        return w;
    }
    // Null either when no grid window was made or when the last one has been deleted; the tests
    // for "no window" depend on that.
    frmGrid* lastGrid() { return sg.g().gv_GridForms.isEmpty() ? nullptr : sg.g().gv_GridForms.last().data(); }
    frmObjInfo* lastObj() { return sg.g().gv_ObjForms.isEmpty() ? nullptr : sg.g().gv_ObjForms.last().data(); }
};

// The first row sets the column count, so no later row may be longer. For an empty list value(0)
// gives an empty row, and the grid ends up with no rows and no columns.
void setCells(grid::FlexGrid* g, const QList<QStringList>& rows)
{
    g->setRows(int(rows.size()));
    g->setCols(int(rows.value(0).size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) g->setTextMatrix(r, c, rows[r][c]);
}

// Column 0 is the unnamed row number. The order matters to the drill-down tests, whose data rows
// are written to match it: segment in column 2, partition in column 3.
QStringList segHeader()
{
    return {QString(), QStringLiteral("OWNER"), QStringLiteral("SEGMENT_NAME"), QStringLiteral("PARTITION_NAME"),
            QStringLiteral("PART_POSITION"), QStringLiteral("OBJECT_ID")};
}

} // namespace

TEST(SegmentSteps, SegmentButtonChecksSubpartitionsAndFreezesFive)
{
    Env e;
    // The check is answered with a heading but no row, which has to count as "no subpartitions".
    e.asis->onPattern(QStringLiteral("^SELECT SUBPARTITION_COUNT")).rows({QStringLiteral("SUBPARTITION_COUNT")}, {});
    e.asis->onPattern(QStringLiteral("'2','소 계'"))
        .rows({QStringLiteral("OWNER"), QStringLiteral("SEGMENT_NAME"), QStringLiteral("PARTITION_NAME"), QStringLiteral("PART_POSITION"),
               QStringLiteral("OBJECT_ID"), QStringLiteral("SEGMENT_TYPE")},
              {{QStringLiteral("SCOTT"), QStringLiteral("SALES"), QStringLiteral("P01"), QStringLiteral("1"), QStringLiteral("77"), QStringLiteral("TABLE PARTITION")},
               {QStringLiteral("소 계"), QString(), QString(), QString(), QString(), QString()}});
    frmObjInfo* w = e.window(QStringLiteral("PART_TABLE"), e.asisDb());
    // Starts with the opposite of the expected flag, so the NO found later can only come from the
    // check made by the click.
    w->lblSubYN->setText(QStringLiteral("YES"));
    w->cmdPartKey->setEnabled(true);
    w->cmdSegInfo_Click();

    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    ASSERT_GE(e.asis->statements().size(), 2);   // then the table comment of the caption
    // The check has to come before the list, because its answer decides whether the list reads
    // partitions or subpartitions: with NO, statement 1 reads DBA_TAB_PARTITIONS.
    const test::Sent& check = e.asis->statements()[0];
    EXPECT_EQ(check.sql, QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_TAB_PARTITIONS  WHERE TABLE_OWNER = ? AND TABLE_NAME = ? AND ROWNUM <= 1"));
    EXPECT_EQ(check.params.size(), 2);
    EXPECT_EQ(w->lblSubYN->text(), QStringLiteral("NO"));   // no row: no subpartitions
    EXPECT_TRUE(e.asis->statements()[1].sql.contains(QLatin1String("FROM DBA_TAB_PARTITIONS D ")));
    EXPECT_TRUE(e.asis->statements()[1].async);
    EXPECT_TRUE(e.fill->statements().isEmpty() && e.last->statements().isEmpty());
    EXPECT_EQ(w->lblSegMode->text(), QStringLiteral("SEGINFO"));
    grid::FlexGrid* s = w->fgSegInfo->grid();
    EXPECT_EQ(s->textMatrix(1, 3), QStringLiteral("P01"));
    // Columns 0 to 4 stay in place when the grid is scrolled sideways: row number, owner, segment,
    // partition and position.
    EXPECT_EQ(s->fixedCols(), 5);
    EXPECT_EQ(e.sg.g().gv_CurGrid.data(), s);
    EXPECT_FALSE(e.sg.g().gv_CurObjForm);
    EXPECT_FALSE(readLog(e.sg, QStringLiteral("ObjInfo_3_PART_TABLE_fgSegInfo.sql")).isEmpty());

    // Tibero names the owner column OWNER; a count above 0 reads YES; a failure keeps the flag
    auto tb = std::make_shared<test::ScriptedConnection>();
    // The first answer is used up by one call, so the first click reads a count of 4 and the
    // second click runs into the error scripted below.
    tb->onPattern(QStringLiteral("^SELECT SUBPARTITION_COUNT")).rows({QStringLiteral("C")}, {{QStringLiteral("4")}}).once();
    tb->onPattern(QStringLiteral("^SELECT SUBPARTITION_COUNT")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    db::DbRef d = e.asisDb("TIBERO", "6");
    d.cn = tb;
    frmObjInfo* t = e.window(QStringLiteral("PART_INDEX"), d);
    t->cmdSegInfo_Click();
    EXPECT_EQ(tb->statements()[0].sql, QStringLiteral("SELECT SUBPARTITION_COUNT FROM DBA_IND_PARTITIONS  WHERE OWNER = ? AND INDEX_NAME = ? AND ROWNUM <= 1"));
    EXPECT_TRUE(tb->statements()[1].sql.contains(QLatin1String("PARTITION_NO PART_POSITION")));
    EXPECT_EQ(t->lblSubYN->text(), QStringLiteral("YES"));
    t->cmdSegInfo_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("942:ORA-00942: table or view does not exist [cmdSegInfo-SubPartition Check]"));
    EXPECT_EQ(t->lblSubYN->text(), QStringLiteral("YES"));
    // The last statement is the comment lookup for the caption, so the list is the one before it.
    // It still reads the subpartitions, because the failed check left the flag at YES.
    EXPECT_TRUE(tb->statements()[tb->statements().size() - 2].sql.contains(QLatin1String("DBA_IND_SUBPARTITIONS D2")));   // the list runs after a failed check too
}

TEST(SegmentSteps, PartitionKeyAndLobLists)
{
    Env e;
    e.fill->onPattern(QStringLiteral("DBA_PART_KEY_COLUMNS"))
        .rows({QStringLiteral("KEY_TYPE"), QStringLiteral("COLUMN_POSITION"), QStringLiteral("COLUMN_NAME"), QStringLiteral("COMMENTS")},
              {{QStringLiteral("PART_KEY"), QStringLiteral("1"), QStringLiteral("SALE_DT"), QString()}});
    // Uses the current database instead of the named one, so the statements are expected on the
    // fill connection.
    frmObjInfo* w = e.window(QStringLiteral("PART_TABLE"), objinfo::currentDb());
    w->lblParent->setText(QStringLiteral("PARENT"));
    w->cmdPartKey_Click();
    EXPECT_TRUE(e.msgs.texts.isEmpty()) << qPrintable(e.msgs.texts.join(u'|'));
    EXPECT_EQ(w->lblSegMode->text(), QStringLiteral("PartKey"));
    EXPECT_EQ(w->fgSegInfo->grid()->colWidth(1), 1700);
    EXPECT_EQ(w->fgSegInfo->grid()->textMatrix(1, 3), QStringLiteral("SALE_DT"));
    // Dividing by 100 drops the rest: 10500 to 10599 twips all give 105, which leaves room for the
    // rounding between twips and pixels.
    EXPECT_EQ(w->widthTwips() / 100, 105);   // a list other than the segments sets the width
    // A key row is no partition: a double-click only fits the column.
    w->fgSegInfo->grid()->setRow(1);
    w->fgSegInfo_DblClick();
    EXPECT_EQ(e.sg.g().gv_ObjForms.size(), 2);

    // Empties the record, so the count of one below covers the LOB click alone.
    e.fill->clearStatements();
    w->cmdLobInfo_Click();
    EXPECT_EQ(w->lblSegMode->text(), QStringLiteral("LOB_INFO"));
    ASSERT_EQ(e.fill->statements().size(), 1);
    EXPECT_TRUE(e.fill->statements()[0].sql.contains(QLatin1String("FROM DBA_LOB_PARTITIONS D1")));
    EXPECT_FALSE(readLog(e.sg, QStringLiteral("ObjInfo_5_PART_TABLE_fgSegInfo.sql")).isEmpty());
    // With the LOB list showing, the usage click has to end with its own button disabled.
    w->cmdSegUsage_Click();
    EXPECT_FALSE(w->cmdSegUsage->isEnabled());
}

TEST(SegmentDrillDown, PartitionRowOpensAPartitionWindowOnTheSameDatabase)
{
    Env e;
    e.asis->onPattern(QStringLiteral("DBA_TAB_PARTITIONS")).rows({QStringLiteral("TABLE_NAME"), QStringLiteral("PARTITION_NAME")},
                                                            {{QStringLiteral("SALES"), QStringLiteral("P02")}});
    frmObjInfo* w = e.window(QStringLiteral("PART_TABLE"), e.asisDb());
    w->lblSubYN->setText(QStringLiteral("YES"));
    // The double-click goes by this mode text. Only a list marked SEGINFO has rows that stand for
    // partitions; the key list in the test above opens nothing.
    w->lblSegMode->setText(QStringLiteral("SEGINFO"));
    grid::FlexGrid* s = w->fgSegInfo->grid();
    setCells(s, {segHeader(),
                 {QStringLiteral("1"), QStringLiteral("SCOTT"), QStringLiteral("SALES"), QStringLiteral("P02"), QStringLiteral("2"), QStringLiteral("88")},
                 {QString(), QStringLiteral("소 계"), QString(), QString(), QString(), QString()}});
    // The subtotal row opens nothing.
    s->setRow(2);
    s->setCol(1);
    w->fgSegInfo_DblClick();
    // Slots count from 1, so two entries mean that only the first window exists. The real
    // partition row then brings the count to three.
    EXPECT_EQ(e.sg.g().gv_ObjForms.size(), 2);
    s->setRow(1);
    w->fgSegInfo_DblClick();
    ASSERT_EQ(e.sg.g().gv_ObjForms.size(), 3);
    frmObjInfo* p = e.lastObj();
    // The ID is the slot number of the new window, here 2.
    EXPECT_EQ(p->txtID->text(), QStringLiteral("2"));
    EXPECT_EQ(p->txtOwner->text(), QStringLiteral("SCOTT"));
    EXPECT_EQ(p->txtNAME->text(), QStringLiteral("P02"));   // the partition, whatever the flag
    // The kind follows the window that was double-clicked: a partitioned table gives
    // TAB_PARTITION, a partitioned index IDX_PARTITION, as the end of the test shows.
    EXPECT_EQ(p->txtObjType->text(), QStringLiteral("TAB_PARTITION"));
    // The name field holds the partition, so the table name has to be kept in the parent and base
    // fields. Later steps build their statements from the base and partition names.
    EXPECT_EQ(p->lblParent->text(), QStringLiteral("SALES"));
    EXPECT_EQ(p->lblBaseName->text(), QStringLiteral("SALES"));
    EXPECT_EQ(p->lblPartName->text(), QStringLiteral("P02"));
    EXPECT_TRUE(p->lblSubPartName->text().isEmpty());
    EXPECT_EQ(p->lblSubYN->text(), QStringLiteral("YES"));
    EXPECT_EQ(p->lblObjInfo->text(), QStringLiteral("[ PARTITION TABLE 정보 ]"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("SCOTT.P02 정보"));
    EXPECT_EQ(p->lblObjType->property("backColor").toUInt(), 12632256u);
    EXPECT_EQ(p->db.role, QStringLiteral("AS"));
    EXPECT_EQ(p->db.cn, e.asis);
    EXPECT_TRUE(p->isVisible());
    // Being a child, the partition window is deleted together with the window it was opened from.
    EXPECT_EQ(p->parentWidget(), w);
    // These controls have no use for a single partition and are hidden one by one. isHidden() is
    // asked because it reports a widget's own state, while isVisible() is also false when just a
    // parent is hidden.
    for (QWidget* c : std::initializer_list<QWidget*>{p->cmdSegInfo, p->cmdSegUsage, p->cmdPartKey, p->lblIdxInfo, p->fgIdxInfo,
                                                      p->lblSegInfo, p->fgSegInfo, p->cmdTableView, p->cmdTabCmt, p->cmdTrigger,
                                                      p->cmdConst, p->cmdAllCols, p->cmdLobInfo, p->cmdIndDetail})
        EXPECT_TRUE(c->isHidden()) << qPrintable(c->objectName());
    EXPECT_FALSE(p->cmdStatsScript->isHidden());
    EXPECT_FALSE(p->fgColInfo->isHidden());
    // The position is stored in the globals, where the placement of a following window can start
    // from it.
    EXPECT_EQ(e.sg.g().gv_ObjTop, p->topTwips());
    EXPECT_FALSE(e.sg.g().gv_CurObjForm);
    // Filled on the parent's database with the partition bound
    ASSERT_FALSE(e.asis->statements().isEmpty());
    EXPECT_TRUE(e.fill->statements().isEmpty());
    // Any of the fill statements may carry the partition name, so the parameters of all of them
    // are searched instead of a fixed position.
    bool partBound = false;
    for (const auto& st : e.asis->statements())
        for (const auto& prm : st.params) partBound |= prm.value.toString() == QLatin1String("P02");
    EXPECT_TRUE(partBound);
    // From an index window: an index partition window
    frmObjInfo* iw = e.window(QStringLiteral("PART_INDEX"), e.asisDb());
    iw->lblSegMode->setText(QStringLiteral("SEGINFO"));
    setCells(iw->fgSegInfo->grid(), {segHeader(), {QStringLiteral("1"), QStringLiteral("SCOTT"), QStringLiteral("SALES_IX"), QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("9")}});
    iw->fgSegInfo->grid()->setRow(1);
    iw->fgSegInfo_DblClick();
    EXPECT_EQ(e.lastObj()->txtObjType->text(), QStringLiteral("IDX_PARTITION"));
    EXPECT_EQ(e.lastObj()->lblObjInfo->text(), QStringLiteral("[ PARTITION INDEX 정보 ]"));
}

TEST(DetailPopups, ColumnAndIndexCopies)
{
    Env e;
    // The facts say EMP while the window's name field says SALES. The popup's SCOTT.EMP label
    // therefore shows that the name is taken from the facts.
    frmObjInfo* w = e.window(QStringLiteral("TABLE"), objinfo::currentDb(),
                             {{QStringLiteral("OWNER"), QStringLiteral("SCOTT")}, {QStringLiteral("TABLE_NAME"), QStringLiteral("EMP")}});
    setCells(w->fgColInfo->grid(), {{QString(), QStringLiteral("NAME"), QStringLiteral("DATA_TYPE"), QStringLiteral("NULLABLE")},
                                    {QStringLiteral("1"), QStringLiteral("EMPNO   "), QStringLiteral("NUMBER"), QStringLiteral("N")}});
    w->cmdColDetail_Click();
    frmGrid* g = e.lastGrid();
    ASSERT_TRUE(g);
    grid::FlexGrid* o = g->grid();
    EXPECT_EQ(o->rows(), 2);
    EXPECT_EQ(o->cols(), 4);
    // The grid's heading NAME is changed to COLUMN_NAME in the copy; the cells are taken over as
    // they are.
    EXPECT_EQ(o->textMatrix(0, 1), QStringLiteral("COLUMN_NAME"));
    EXPECT_EQ(o->textMatrix(1, 3), QStringLiteral("N"));
    EXPECT_EQ(o->colWidth(0), 450);
    EXPECT_EQ(o->colWidth(1), 2500);
    EXPECT_EQ(o->colWidth(2), 2500);
    EXPECT_EQ(o->fixedCols(), 3);
    EXPECT_EQ(g->lblMode->text(), QStringLiteral("OBJINFO::SCOTT.EMP"));
    // The popup is a copy of cells with no statement behind it, so there is nothing to run again,
    // and the button for that is hidden along with the vertical switch. The empty statement list
    // below confirms that nothing was queried.
    EXPECT_TRUE(g->chkVertical->isHidden());
    EXPECT_TRUE(g->cmdReRun->isHidden());
    EXPECT_TRUE(g->isVisible());
    EXPECT_TRUE(e.fill->statements().isEmpty());

    setCells(w->fgIdxInfo->grid(), {{QString(), QStringLiteral("OWNER"), QStringLiteral("INDEX_NAME"), QStringLiteral("BLEVEL")},
                                    {QStringLiteral("1"), QStringLiteral("SCOTT"), QStringLiteral("EMP_PK"), QStringLiteral("1")}});
    w->cmdIndDetail_Click();
    grid::FlexGrid* i = e.lastGrid()->grid();
    EXPECT_EQ(i->textMatrix(0, 1), QStringLiteral("OWNER"));
    EXPECT_EQ(i->colWidth(1), 1500);
    EXPECT_EQ(i->fixedCols(), 3);
    // A never-filled index grid gives no window.
    frmObjInfo* empty = e.window(QStringLiteral("TABLE"), objinfo::currentDb());
    empty->cmdIndDetail_Click();
    // Passes if the last slot is empty or its window is hidden. The index popup opened above is
    // still visible, so this also shows that it is no longer the last slot.
    EXPECT_FALSE(e.lastGrid() && e.lastGrid()->isVisible());
}

TEST(GridOut, ConstraintsRunOnTheWindowsDatabaseWithTheirDrillDown)
{
    Env e;
    e.asis->onPattern(QStringLiteral("FROM DBA_CONSTRAINTS"))
        .rows({QStringLiteral("OWNER"), QStringLiteral("CONSTRAINT_NAME"), QStringLiteral("STATUS"), QStringLiteral("DESC1")},
              {{QStringLiteral("SCOTT"), QStringLiteral("PK_EMP"), QStringLiteral("ENABLED"), QStringLiteral("d")}});
    // Major version 8 selects the older form of the statement, which must do without INDEX_OWNER.
    frmObjInfo* w = e.window(QStringLiteral("TABLE"), e.asisDb("ORACLE", "8"));
    // The apostrophe has to be doubled where the name becomes a literal in the statement,
    // 'O''EMP', but stay single in the caption and the mode text.
    w->txtNAME->setText(QStringLiteral("O'EMP"));
    w->cmdConst_Click();
    frmGrid* g = e.lastGrid();
    ASSERT_TRUE(g);
    ASSERT_EQ(e.asis->statements().size(), 1);
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(QLatin1String("  AND TABLE_NAME = 'O''EMP'")));
    EXPECT_FALSE(e.asis->statements()[0].sql.contains(QLatin1String("INDEX_OWNER")));
    EXPECT_TRUE(e.fill->statements().isEmpty() && e.last->statements().isEmpty());
    // The grid window keeps the connection of the object window, so whatever it runs later goes to
    // the same database.
    EXPECT_EQ(g->cn, e.asis);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("SCOTT.O'EMP 테이블 제약조건 조회"));
    EXPECT_EQ(g->lblMode->text(), QStringLiteral("OBJINFO::SCOTT.O'EMP"));
    EXPECT_EQ(g->lblColorSelRed->text(), QStringLiteral("STATUS"));
    // These hidden labels tell the grid how to react to its rows: which column to write out as
    // text, and which statement to run for a row. In the second, the key column stands before @@@
    // and the statement after it.
    EXPECT_EQ(g->lbltxtOut->text(), QStringLiteral("COL:DESC1$ ^SEARCH_CONDITION"));
    EXPECT_TRUE(g->lblOutSQL->text().startsWith(QStringLiteral("CONSTRAINT_NAME@@@SELECT \r\n")));
    EXPECT_FALSE(g->chkGridFull->isChecked());
    EXPECT_TRUE(g->isVisible());
    // Expects 9665 twips. The height is held in whole pixels, 15 twips each at 96 dpi, so a
    // difference of up to 30 twips is accepted.
    EXPECT_NEAR(grid::pxToTwips(g->height()), 7665 + 2000, 30);   // grown before it is kept on the screen

    // Triggers without rows: the grid's own message and no window
    e.asis->onPattern(QStringLiteral("FROM DBA_TRIGGERS")).rows({QStringLiteral("OWNER")}, {});
    w->cmdTrigger_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("'SCOTT.O'EMP'에 해당하는 데이터가 없습니다."));
    EXPECT_TRUE(e.asis->statements().last().sql.contains(QLatin1String("WHERE TABLE_OWNER = 'SCOTT' ")));
    EXPECT_FALSE(e.lastGrid() && e.lastGrid()->isVisible());

    // Without the connection the database's login opens and nothing runs.
    db::DbRef gone = e.asisDb();
    gone.cn = nullptr;
    frmObjInfo* x = e.window(QStringLiteral("TABLE"), gone);
    // Counts the grid slots beforehand, so the last check shows that not even a slot was taken
    // when the connection was null.
    const int before = int(e.sg.g().gv_GridForms.size());
    x->cmdConst_Click();
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("AS")});
    EXPECT_EQ(int(e.sg.g().gv_GridForms.size()), before);
}

TEST(AllIndexedColumns, GoesThroughTheHookWithTheWindowsDatabase)
{
    Env e;
    QString seen;
    QWidget* asker = nullptr;
    // Writes the arguments into locals through references, so the hook is cleared again before
    // those locals go out of scope.
    objinfo::hooks().showIdxCols = [&seen, &asker](const QString& o, const QString& t, const db::DbRef& d, QWidget* r) {
        seen = o + u'.' + t + u'@' + d.role;
        asker = r;
    };
    frmObjInfo* w = e.window(QStringLiteral("TABLE"), e.asisDb());
    w->cmdAllCols_Click();
    EXPECT_EQ(seen, QStringLiteral("SCOTT.SALES@AS"));
    EXPECT_EQ(asker, w);   // the list stops with the window that asked
    objinfo::hooks().showIdxCols = nullptr;
    w->cmdAllCols_Click();   // nothing to call: lists nothing
}

TEST(Histogram, KindsMessagesAndTheSharedWindow)
{
    Env e;
    e.asis->onPattern(QStringLiteral("DBA_TAB_HISTOGRAMS")).rows({QStringLiteral("HISTOGRAM"), QStringLiteral("ENDPOINT_NUMBER")},
                                                            {{QStringLiteral("FREQUENCY"), QStringLiteral("1")}});
    // As with the popups, the facts name the table, so the histogram is asked for the columns of
    // EMP.
    frmObjInfo* w = e.window(QStringLiteral("TABLE"), e.asisDb(),
                             {{QStringLiteral("OWNER"), QStringLiteral("SCOTT")}, {QStringLiteral("TABLE_NAME"), QStringLiteral("EMP")}});
    grid::FlexGrid* c = w->fgColInfo->grid();
    setCells(c, {{QString(), QStringLiteral("NAME"), QStringLiteral("DATA_TYPE"), QStringLiteral("HISTOGRAM")},
                 {QStringLiteral("1"), QStringLiteral("DEPTNO    "), QStringLiteral("NUMBER"), QStringLiteral("FREQUENCY")},
                 {QStringLiteral("2"), QStringLiteral("ENAME     "), QStringLiteral("VARCHAR2(10)"), QStringLiteral("NONE")}});
    // Row 0 is the heading and has to count as "nothing selected".
    c->setRow(0);
    w->cmdHistogram_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("선택된 컬럼이 없습니다."));
    // Row 2 is ENAME, whose HISTOGRAM cell reads NONE. The click stops at that cell, and the
    // message shows the name without its padding blanks. No statement has been sent after both
    // refusals.
    c->setRow(2);
    c->setCol(1);
    w->cmdHistogram_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("\"ENAME\" 컬럼에는 히스토그램 정보가 없습니다."));
    EXPECT_TRUE(e.asis->statements().isEmpty());
    c->setRow(1);
    // The double-click has to take the same way as the button: row 1 has a histogram, so exactly
    // one statement is sent.
    w->fgColInfo_DblClick();
    ASSERT_EQ(e.asis->statements().size(), 1);
    EXPECT_TRUE(e.asis->statements()[0].sql.startsWith(QStringLiteral("SELECT V.*, ROUND(ENDPOINT_DELTA_VAL*100")));
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(QStringLiteral("LEAD(ENDPOINT_VALUE")));
    // Histograms share one default grid window instead of taking a slot in the list that Env
    // cleans up, so the test closes it itself.
    frmGrid* g = mdGrid::f_DefaultGridForm();
    EXPECT_EQ(g->cn, e.asis);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("'DEPTNO' 컬럼 히스토그램 정보"));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(readLog(e.sg, QStringLiteral("Column_HISTOGRAM.sql")), e.asis->statements()[0].sql + QStringLiteral("\r\n"));
    g->close();
}

TEST(ObjectInfo, RunsOnTheWindowsDatabaseOrAsksForIt)
{
    Env e;
    e.fill->onPattern(QStringLiteral("FROM DBA_OBJECTS")).rows({QStringLiteral("OWNER")}, {{QStringLiteral("SCOTT")}});
    // For a partition the statement needs two names: the base name goes to OBJECT_NAME and the
    // partition to SUBOBJECT_NAME.
    frmObjInfo* w = e.window(QStringLiteral("TAB_PARTITION"), objinfo::currentDb());
    w->lblBaseName->setText(QStringLiteral("SALES"));
    w->lblPartName->setText(QStringLiteral("P01"));
    w->cmdObjInfo_Click();
    ASSERT_EQ(e.fill->statements().size(), 1);
    EXPECT_TRUE(e.fill->statements()[0].sql.contains(QStringLiteral("OBJECT_NAME = 'SALES'\r\n AND SUBOBJECT_NAME = 'P01'")));
    EXPECT_TRUE(e.fill->statements()[0].sql.contains(QStringLiteral("DATA_OBJECT_ID")));
    frmGrid* g = e.lastGrid();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("SCOTT.SALES 오브젝트 정보"));
    EXPECT_TRUE(g->chkGridFull->isChecked());
    EXPECT_TRUE(g->isVisible());

    // Cleared before the next window is made, so its database reference carries no connection. The
    // current database has no role to log in to, so the request goes through the plan login
    // instead of the reconnect hook.
    e.sg.cn().objInfo = nullptr;
    frmObjInfo* x = e.window(QStringLiteral("TABLE"), objinfo::currentDb());
    x->cmdObjInfo_Click();
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("plan")});
}

TEST(SegmentStatistics, GuardsFormsAndFile)
{
    Env e;
    frmObjInfo* v8 = e.window(QStringLiteral("TABLE"), e.asisDb("ORACLE", "8"));
    // Each guard has to stop the click before the statement is logged or sent. An old version gets
    // a message box, while Tibero only gets a text in the status bar.
    v8->mnuReal_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("9i 이하에서는 지원되지 않습니다."));
    EXPECT_TRUE(readLog(e.sg, QStringLiteral("ObjInfo_SegStat.sql")).isEmpty());

    frmObjInfo* tb = e.window(QStringLiteral("TABLE"), e.asisDb("TIBERO", "6"));
    tb->mnuLog_Click();
    EXPECT_EQ(tb->statusText(1), QStringLiteral("이 기능은 TIBERO DB에서 지원되지 않습니다."));
    // Stricter than an empty read: after both refused clicks the log file must not exist at all.
    EXPECT_FALSE(QFile::exists(e.sg.path(QStringLiteral("Log/ObjInfo_SegStat.sql"))));

    db::DbRef noInst = e.asisDb();
    // The instance number goes into the statement as a bare number, so an empty one would leave a
    // broken condition. The click has to stop with a message that names it.
    noInst.facts.instNo.clear();
    frmObjInfo* ni = e.window(QStringLiteral("TABLE"), noInst);
    ni->mnuLog_Click();
    EXPECT_TRUE(e.msgs.last().contains(QStringLiteral("인스턴스 번호"))) << qPrintable(e.msgs.texts.join(u'|'));
    EXPECT_TRUE(e.asis->statements().isEmpty());

    e.asis->onPattern(QStringLiteral("DBA_HIST_SEG_STAT")).rows({QStringLiteral("TIMESTAMP"), QStringLiteral("BUFF_CACHE_HIT(%)")},
                                                           {{QStringLiteral("t"), QStringLiteral("95")}});
    frmObjInfo* w = e.window(QStringLiteral("TABLE"), e.asisDb());
    w->mnuLog_Click();
    ASSERT_EQ(e.asis->statements().size(), 1);
    // The instance 2 from the facts stands unquoted, and the logged text must equal the sent
    // statement plus one line end.
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(QStringLiteral("AND INSTANCE_NUMBER = 2\r\n")));
    EXPECT_EQ(readLog(e.sg, QStringLiteral("ObjInfo_SegStat.sql")), e.asis->statements()[0].sql + QStringLiteral("\r\n"));
    frmGrid* g = e.lastGrid();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->chkVertical->isChecked());
    EXPECT_EQ(g->lblColorSelRed->text(), QStringLiteral("BUFF_CACHE_HIT(%)"));
    EXPECT_EQ(g->windowTitle(), QStringLiteral("SCOTT.SALES 세그먼트 통계"));
    EXPECT_TRUE(g->isVisible());
}

TEST(SizeHistory, AnswersAndTheWindowsDatabase)
{
    Env e;
    frmObjInfo* tb = e.window(QStringLiteral("TABLE"), e.asisDb("TIBERO", "6"));
    tb->cmdSize_Click();
    EXPECT_EQ(tb->statusText(1), QStringLiteral("이 기능은 TIBERO DB에서 지원되지 않습니다."));
    // The database type is checked before the period is asked for, so Tibero users see no prompt.
    EXPECT_TRUE(e.msgs.prompts.isEmpty());

    frmObjInfo* w = e.window(QStringLiteral("TABLE"), e.asisDb());
    // One time without "::" is no period and brings up the format message. The cancelled input and
    // the No to the final question that follow must also end without a statement.
    e.msgs.inputs = {QStringLiteral("240301-000000")};
    w->cmdSize_Click();
    EXPECT_TRUE(e.msgs.last().startsWith(QStringLiteral("조회기간은 YYMMDD-HHMISS::YYMMDD-HHMISS")));
    e.msgs.inputs = {std::nullopt};
    w->cmdSize_Click();
    e.msgs.inputs = {QStringLiteral("240301-000000::240308-000000")};
    e.msgs.answers = {app::MsgAnswer::No};
    w->cmdSize_Click();
    EXPECT_TRUE(e.asis->statements().isEmpty());
    // The start time is stored as soon as the period is read, so it is kept even though the
    // question was answered with No.
    EXPECT_EQ(e.sg.g().gv_SnapFrom, QStringLiteral("240301-000000"));

    e.asis->onPattern(QStringLiteral("dba_hist_snapshot")).rows({QStringLiteral("OBJECT_NAME")}, {{QStringLiteral("scott.sales")}});
    e.msgs.inputs = {QStringLiteral("240301-000000::240308-000000")};
    // The full way through: the prompt, the question with owner, name, kind and both times, then
    // one statement with the dbid 4242 from the facts.
    w->cmdSize_Click();
    EXPECT_EQ(e.msgs.prompts.last(), QStringLiteral("조회기간을 지정하십시오.\r\n\r\n[입력 형식] 시작시간::종료시간"));
    EXPECT_EQ(e.msgs.last(), QStringLiteral("SCOTT.SALES (TABLE)에 대해, \r\n\r\n240301-000000부터 240308-000000까지 기간에 대해 조회하시겠습니까?"));
    ASSERT_EQ(e.asis->statements().size(), 1);
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(QStringLiteral("\r\nand sn.dbid = 4242\r\n")));
    EXPECT_TRUE(e.last->statements().isEmpty());
    EXPECT_EQ(readLog(e.sg, QStringLiteral("SegmentSizeHistory.sql")), e.asis->statements()[0].sql + QStringLiteral("\r\n"));
    frmGrid* g = e.lastGrid();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("SCOTT.SALES 세그먼트 Size 이력 조회"));

    db::DbRef noId = e.asisDb();
    // Without a dbid the period is still asked for, but the message about DBID comes instead of a
    // statement: the count stays at one from the run above.
    noId.facts.dbid.clear();
    frmObjInfo* x = e.window(QStringLiteral("TABLE"), noId);
    e.msgs.inputs = {QStringLiteral("240301-000000::240308-000000")};
    x->cmdSize_Click();
    EXPECT_TRUE(e.msgs.last().contains(QLatin1String("DBID")));
    EXPECT_EQ(e.asis->statements().size(), 1);
}

TEST(StatsScript, WindowAndPlanCallers)
{
    Env e;
    e.sg.g().gv_KeywordColor = false;
    e.asis->onPattern(QStringLiteral("dbms_stats.get_param"))
        .rows({QStringLiteral("ESTIMATE_PERCENT"), QStringLiteral("METHOD_OPT"), QStringLiteral("DEGREE"), QStringLiteral("GRANULARITY"),
               QStringLiteral("CASCADE"), QStringLiteral("NO_INVALIDATE")},
              {{QStringLiteral("DBMS_STATS.AUTO_SAMPLE_SIZE"), QStringLiteral("FOR ALL COLUMNS SIZE AUTO"), test::ScriptedConnection::nullText(),
                QStringLiteral("AUTO"), QStringLiteral("TRUE"), QStringLiteral("DBMS_STATS.AUTO_INVALIDATE")}});
    // Three names play a part: the fact TABLE_NAME gives the base table, the base name gives the
    // index, and the partition P1 does not appear in the script at all.
    frmObjInfo* w = e.window(QStringLiteral("IDX_PARTITION"), e.asisDb(), {{QStringLiteral("TABLE_NAME"), QStringLiteral("EMP")}});
    w->lblBaseName->setText(QStringLiteral("EMP_IX"));
    w->lblPartName->setText(QStringLiteral("P1"));
    w->cmdStatsScript_Click();
    // Table and index each get a call, table first. Values such as TRUE and the DBMS_STATS
    // constants stand bare, other texts are quoted, and the null degree becomes ''. The index call
    // has no METHOD_OPT and no CASCADE.
    const QString stmts =
        QStringLiteral("-- For Base Table\r\nEXECUTE DBMS_STATS.GATHER_TABLE_STATS('SCOTT', 'EMP', ESTIMATE_PERCENT=>DBMS_STATS.AUTO_SAMPLE_SIZE, METHOD_OPT=>'FOR ALL COLUMNS SIZE AUTO', DEGREE=>'', GRANULARITY=>'AUTO', CASCADE=>TRUE, NO_INVALIDATE=>DBMS_STATS.AUTO_INVALIDATE); \r\n\r\n"
                       "-- For this Index\r\nEXECUTE DBMS_STATS.GATHER_INDEX_STATS('SCOTT', 'EMP_IX', ESTIMATE_PERCENT=>DBMS_STATS.AUTO_SAMPLE_SIZE, DEGREE=>'', GRANULARITY=>'AUTO', NO_INVALIDATE=>DBMS_STATS.AUTO_INVALIDATE); ");
    EXPECT_EQ(readLog(e.sg, QStringLiteral("Column_Detail_Info.sql")), stmts + QStringLiteral("\r\n"));
    frmLOG* log = frmLOG::existing();
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->logText().startsWith(QStringLiteral("\r\n") + stmts + QStringLiteral("\r\n\r\n") + QString(92, u'-')))
        << qPrintable(log->logText().left(400));
    // Only the read of the defaults was sent; the gathering calls are written as text for the user
    // and not run.
    EXPECT_EQ(e.asis->statements().size(), 1);

    // A table partition gathers its base table; a failed read still gives the script.
    frmObjInfo* tp = e.window(QStringLiteral("TAB_PARTITION"), e.asisDb("TIBERO", "6"));
    tp->lblBaseName->setText(QStringLiteral("SALES"));
    tp->lblPartName->setText(QStringLiteral("P1"));
    auto bad = std::make_shared<test::ScriptedConnection>();
    bad->onPattern(QStringLiteral("STAT_ESTIMATE_PERCENT")).error(6550, QStringLiteral("PLS-00201"));
    // The connection is swapped after the window was made, which works because the click reads it
    // from the window's own reference.
    tp->db.cn = bad;
    tp->cmdStatsScript_Click();
    // Tibero's parameters carry the prefix STAT_, so the statement differs from the Oracle one.
    // When the read fails, the script leaves out all options.
    EXPECT_TRUE(bad->statements()[0].sql.contains(QLatin1String("get_param('STAT_DEGREE')")));
    EXPECT_EQ(e.msgs.last(), QStringLiteral("DEFAULT 통계수집 옵션 조회 에러 :: \r\nPLS-00201"));
    EXPECT_EQ(readLog(e.sg, QStringLiteral("Column_Detail_Info.sql")),
              QStringLiteral("-- For This Table\r\nEXECUTE DBMS_STATS.GATHER_TABLE_STATS('SCOTT', 'SALES'); \r\n"));

    // Without a window, on a given database
    e.last->onPattern(QStringLiteral("dbms_stats")).rows({QStringLiteral("ESTIMATE_PERCENT")}, {{QStringLiteral("100")}});
    db::DbRef d;
    d.cn = e.last;
    d.facts.dbType = QStringLiteral("ORACLE");
    // Called without a window, as from a plan: the names come in as arguments. The one column that
    // was answered, ESTIMATE_PERCENT, becomes the one option in the script.
    objinfo::s_StatsScript(QStringLiteral("HR"), QStringLiteral("EMPLOYEES"), QStringLiteral("TABLE"), {}, {}, d);
    EXPECT_EQ(readLog(e.sg, QStringLiteral("Column_Detail_Info.sql")),
              QStringLiteral("-- For This Table\r\nEXECUTE DBMS_STATS.GATHER_TABLE_STATS('HR', 'EMPLOYEES', ESTIMATE_PERCENT=>100); \r\n"));
    log->close();
}

TEST(BaseTable, LookupErrorsAndMissingLogin)
{
    Env e;
    e.asis->onPattern(QStringLiteral("^SELECT SEGMENT_TYPE")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    frmObjInfo* w = e.window(QStringLiteral("INDEX"), e.asisDb(),
                             {{QStringLiteral("OWNER"), QStringLiteral("SCOTT")}, {QStringLiteral("TABLE_NAME"), QStringLiteral("EMP")}});
    // The click first asks for the segment type of the base table. If that fails, the error is
    // shown and no further slot is taken: two entries still mean one window.
    w->cmdTableView_Click();
    EXPECT_EQ(e.msgs.last(), QStringLiteral("942 : ORA-00942: table or view does not exist"));
    EXPECT_EQ(e.sg.g().gv_ObjForms.size(), 2);   // no window on a failed lookup
    db::DbRef gone = e.asisDb();
    // With no connection the lookup cannot start, so the click asks for a login to the window's
    // own role.
    gone.cn = nullptr;
    frmObjInfo* x = e.window(QStringLiteral("INDEX"), gone);
    x->cmdTableView_Click();
    EXPECT_EQ(e.logins, QStringList{QStringLiteral("AS")});
}

namespace {
// Builds the small dictionary that two tests share. Errors are reported with EXPECT because ASSERT
// returns without a value and does not compile in a function that returns one. The constant ROWNUM
// 1 lets Oracle-style row conditions hold in SQLite.
std::shared_ptr<db::OdbcConnection> sqliteDict(Env& e)
{
    auto cn = std::make_shared<db::OdbcConnection>();
    EXPECT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(e.sg.path("dict.db")))) << qPrintable(cn->errDescription());
    for (const char* sql : {"CREATE TABLE T_SEG (OWNER TEXT, SEGMENT_NAME TEXT, SEGMENT_TYPE TEXT)",
                            "CREATE TABLE T_TABLES (OWNER TEXT, TABLE_NAME TEXT, PARTITIONED TEXT)",
                            "CREATE VIEW DBA_SEGMENTS AS SELECT *, 1 ROWNUM FROM T_SEG",
                            "CREATE VIEW DBA_TABLES AS SELECT *, 1 ROWNUM FROM T_TABLES",
                            "INSERT INTO T_SEG VALUES ('SCOTT', 'EMP', 'TABLE')", "INSERT INTO T_SEG VALUES ('HR', 'EMP', 'TABLE')",
                            "INSERT INTO T_SEG VALUES ('SALES', 'EMP', 'TABLE')", "INSERT INTO T_SEG VALUES ('SCOTT', 'DEPT', 'TABLE')",
                            "INSERT INTO T_TABLES VALUES ('SCOTT', 'EMP', 'NO')"})
        EXPECT_TRUE(cn->execute(QString::fromUtf8(sql))) << sql << ": " << qPrintable(cn->errDescription());
    return cn;
}
} // namespace

// The base table of an index window, end to end on the SQLite ODBC driver through GetObj
TEST(BaseTable, SqliteOpensTheTableWindow)
{
    Env e;
    auto cn = sqliteDict(e);
    e.sg.cn().objInfo = cn;
    e.sg.cn().lastLogin = cn;
    // Serves only the kind TABLE and only its object grid, which is enough to keep the new window
    // from being discarded as empty. The previous source is put back right after the click.
    const objinfo::SlotSource prev = objinfo::setSlotSource([](const objinfo::ObjArgs& a, const objinfo::QueryCtx&) {
        if (a.kind != QLatin1String("TABLE")) return QStringList{QString(), QString(), QString()};
        return QStringList{QStringLiteral("SELECT OWNER, TABLE_NAME, PARTITIONED FROM DBA_TABLES WHERE OWNER LIKE @@OWNER@@ AND TABLE_NAME = @@TNAME@@"),
                           QString(), QString()};
    });
    frmObjInfo* w = e.window(QStringLiteral("INDEX"), objinfo::currentDb(),
                             {{QStringLiteral("OWNER"), QStringLiteral("SCOTT")}, {QStringLiteral("TABLE_NAME"), QStringLiteral("EMP")},
                              {QStringLiteral("INDEX_TYPE"), QStringLiteral("NORMAL")}});
    // The click follows the facts: SCOTT.EMP has the segment type TABLE in the dictionary, and
    // with that GetObj looks the table up and opens its window.
    w->cmdTableView_Click();
    objinfo::setSlotSource(prev);
    frmObjInfo* t = e.lastObj();
    ASSERT_NE(t, w);
    EXPECT_EQ(t->txtObjType->text(), QStringLiteral("TABLE"));
    // Three facts fill two rows downwards, so TABLE_NAME comes second and its value is at row 2,
    // column 2.
    EXPECT_EQ(t->fgObjInfo->grid()->textMatrix(2, 2), QStringLiteral("EMP"));
    EXPECT_TRUE(t->isVisible());
}

TEST(SelectOne, RowsNullsErrorsAndThePicker)
{
    Env e;
    db::DbRef d;
    d.cn = e.fill;
    e.fill->on(QStringLiteral("ONE")).rows({QStringLiteral("OWNER")}, {{QStringLiteral("SCOTT")}});
    e.fill->on(QStringLiteral("NUM")).rows({QStringLiteral("N")}, {{QStringLiteral("42")}});
    e.fill->on(QStringLiteral("NONE")).rows({QStringLiteral("OWNER")}, {});
    e.fill->on(QStringLiteral("NUL")).rows({QStringLiteral("OWNER")}, {{test::ScriptedConnection::nullText()}});
    e.fill->on(QStringLiteral("BAD")).error(942, QStringLiteral("ORA-00942: table or view does not exist"));
    e.fill->on(QStringLiteral("MANY")).rows({QStringLiteral("OWNER")}, {{QStringLiteral("SALES")}, {QStringLiteral("HR")}, {QStringLiteral("ADMIN")}});
    // An empty statement gives an empty result at once, without using the connection.
    EXPECT_EQ(mdProc::f_SelectOne({}, {}, d), QString());
    EXPECT_TRUE(e.fill->statements().isEmpty());
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("ONE"), {}, d), QStringLiteral("SCOTT"));
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("NUM"), {}, d), QStringLiteral("42"));
    // A row with a null value is still a row: the result is empty but there is no message, unlike
    // the case of no row below.
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("NUL"), {}, d), QString());
    EXPECT_TRUE(e.msgs.texts.isEmpty());
    // Without a row the caller's own message is shown; if none was given, the general one takes
    // its place.
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("NONE"), QStringLiteral("해당하는 세그먼트가 없습니다."), d), QString());
    EXPECT_EQ(e.msgs.last(), QStringLiteral("해당하는 세그먼트가 없습니다."));
    mdProc::f_SelectOne(QStringLiteral("NONE"), {}, d);
    EXPECT_EQ(e.msgs.last(), QStringLiteral("해당하는 항목이 없습니다."));
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("BAD"), {}, d), QString());
    EXPECT_EQ(e.msgs.last(), QStringLiteral("ORA-00942: table or view does not exist [ :: f_SelectOne1]"));
    // A reference without a connection has to end like a failed statement, with the message that
    // carries the same place mark.
    db::DbRef none;
    mdProc::f_SelectOne(QStringLiteral("ONE"), {}, none);
    EXPECT_TRUE(e.msgs.last().endsWith(QStringLiteral(" [ :: f_SelectOne1]")));

    // Several rows: sorted; OK without a choice keeps the picker open; a choice comes back
    QStringList shown;
    int step = 0;
    // f_SelectOne does not return while the picker is open, so the test works the picker from
    // timers that fire during that wait. The function schedules itself again every 10 ms until the
    // picker is visible, and once more between its two steps.
    std::function<void()> drive = [&] {
        frmSegOwner* p = frmSegOwner::existing();
        if (!p || !p->isVisible()) {
            QTimer::singleShot(10, drive);
            return;
        }
        if (step == 0) {
            for (int i = 0; i < p->lstSegOwner->count(); ++i) shown << p->lstSegOwner->item(i)->text();
            // Confirming without a selection must bring up a message and leave the picker open;
            // otherwise the second step would find nothing to click.
            p->cmdSegOwner->click();   // nothing selected
            ++step;
            QTimer::singleShot(10, drive);
            return;
        }
        // The list is sorted, so SALES, the first row of the answer, is the third item here.
        p->lstSegOwner->item(2)->setSelected(true);
        p->cmdSegOwner->click();
    };
    // Has to be scheduled before the call, which blocks until the picker is answered.
    QTimer::singleShot(0, drive);
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("MANY"), {}, d), QStringLiteral("SALES"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("HR"), QStringLiteral("SALES")}));
    EXPECT_EQ(e.msgs.last(), QStringLiteral("선택된 유저가 없습니다."));
    ASSERT_TRUE(frmSegOwner::existing());   // hidden, kept
    EXPECT_FALSE(frmSegOwner::existing()->isVisible());

    // Esc: no choice, the picker goes away
    QTimer::singleShot(0, [] {
        // The confirmed picker was only hidden, so it exists already when this runs. An item is
        // selected before Esc is sent, to show that Esc drops the selection.
        frmSegOwner* p = frmSegOwner::existing();
        p->lstSegOwner->item(0)->setSelected(true);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(p, &esc);
    });
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("MANY"), {}, d), QString());
    // Outside an event loop a deferred delete can stay queued, so it is sent explicitly before the
    // picker is checked to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmSegOwner::existing());
    // Cancel the same; a double-click confirms at once
    QTimer::singleShot(0, [] { frmSegOwner::existing()->cmdCancel->click(); });
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("MANY"), {}, d), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTimer::singleShot(0, [] {
        frmSegOwner* p = frmSegOwner::existing();
        p->lstSegOwner->item(1)->setSelected(true);
        p->lstSegOwner_DblClick();
    });
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("MANY"), {}, d), QStringLiteral("HR"));
    // A confirmed picker stays alive after the choice and Env does not delete it, so the test
    // does.
    delete frmSegOwner::existing();
}

TEST(SelectOne, SqliteWithParameters)
{
    Env e;
    db::DbRef d;
    d.cn = sqliteDict(e);
    // DEPT has a single owner in the dictionary, so the value comes back directly and no picker
    // waits for an answer. EMP, with three owners, would open one.
    const db::Params p{db::Param{QStringLiteral("p1"), db::ParamType::Text, QStringLiteral("DEPT"), 0}};
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("SELECT DISTINCT OWNER FROM DBA_SEGMENTS WHERE SEGMENT_NAME = ?"),
                                  QStringLiteral("해당하는 세그먼트가 없습니다."), d, p),
              QStringLiteral("SCOTT"));
    // The value is bound as a parameter, so its quotes and the OR are just characters of a name.
    // No segment has that name, and the message for no rows appears.
    const db::Params q{db::Param{QStringLiteral("p1"), db::ParamType::Text, QStringLiteral("X' OR '1'='1"), 0}};
    EXPECT_EQ(mdProc::f_SelectOne(QStringLiteral("SELECT DISTINCT OWNER FROM DBA_SEGMENTS WHERE SEGMENT_NAME = ?"),
                                  QStringLiteral("해당하는 세그먼트가 없습니다."), d, q),
              QString());
    EXPECT_EQ(e.msgs.last(), QStringLiteral("해당하는 세그먼트가 없습니다."));
}

TEST(SnapIdLookups, ResultsIdsAndTheTiberoFinisher)
{
    Env e;
    db::DbRef d = e.asisDb();
    objinfo::SnapIds ids;
    e.asis->onPattern(QStringLiteral("DBA_HIST_SNAPSHOT")).rows({QStringLiteral("BEGIN_SNAP_ID"), QStringLiteral("END_SNAP_ID")},
                                                           {{QStringLiteral("150"), QStringLiteral("170")}}).once();
    // An empty return means that no error occurred, and the ids arrive through the pointer. It
    // does not prove that ids were found: a database type without such a lookup, tested below,
    // returns empty as well, so callers should look at ids.known.
    EXPECT_EQ(mdProc::f_GetSNapID(1, d, &ids), QString());
    EXPECT_TRUE(ids.known);
    EXPECT_EQ(ids.begin, QStringLiteral("150"));
    EXPECT_EQ(ids.end, QStringLiteral("170"));
    EXPECT_TRUE(e.asis->statements()[0].async);
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(QStringLiteral("AND DBID = 4242 AND INSTANCE_NUMBER = 2")));
    EXPECT_TRUE(e.asis->statements()[0].sql.contains(e.sg.g().gv_SnapFrom));
    EXPECT_EQ(readLog(e.sg, QStringLiteral("Snap_SQL.sql")), e.asis->statements()[0].sql + QStringLiteral("\r\n"));
    e.asis->onPattern(QStringLiteral("DBA_HIST_SNAPSHOT")).rows({QStringLiteral("B")}, {}).once();
    EXPECT_EQ(mdProc::f_GetSNapID(1, d, &ids), QStringLiteral("NO DATA"));
    EXPECT_EQ(e.msgs.last(), QStringLiteral("mdProc.f_GetSNapID : 적절한 Snap ID를 찾을 수 없습니다."));
    // The same structure held valid ids from the first call, so this shows that a lookup without
    // rows resets the flag.
    EXPECT_FALSE(ids.known);
    e.asis->onPattern(QStringLiteral("DBA_HIST_SNAPSHOT")).error(942, QStringLiteral("ORA-00942: x")).once();
    // On an error the text of the database comes back unchanged, while the message adds the name
    // of the function in front.
    EXPECT_EQ(mdProc::f_GetSNapID(1, d, &ids), QStringLiteral("ORA-00942: x"));
    EXPECT_EQ(e.msgs.last(), QStringLiteral("mdProc.f_GetSNapID : ORA-00942: x"));
    // An unknown instance never reaches the statement; another type runs nothing.
    const int sent = int(e.asis->statements().size());
    db::DbRef noInst = d;
    noInst.facts.instNo.clear();
    EXPECT_FALSE(mdProc::f_GetSNapID(1, noInst, &ids).isEmpty());
    db::DbRef db2 = d;
    db2.facts.dbType = QStringLiteral("DB2");
    EXPECT_EQ(mdProc::f_GetSNapID(1, db2, &ids), QString());
    EXPECT_EQ(int(e.asis->statements().size()), sent);

    // Tibero: the ids fill the finisher's tokens; without them the text is dropped
    db::DbRef t = e.asisDb("TIBERO", "7");
    e.asis->onPattern(QStringLiteral("SYS._TPR_SNAPSHOT A")).rows({QStringLiteral("B"), QStringLiteral("E")},
                                                             {{QStringLiteral("99"), QStringLiteral("120")}}).once();
    // The finisher looks the ids up itself when the text asks for them. Tokens match in either
    // case: @@bsid@@ becomes 99 and @@ESID@@ becomes 120.
    const QString filled = mdSQL::f_MakeTBSQL(QStringLiteral("SELECT * FROM X WHERE SNAP_ID BETWEEN @@bsid@@ AND @@ESID@@"), true, t.facts, &t);
    EXPECT_EQ(filled, QStringLiteral("SELECT * FROM X WHERE SNAP_ID BETWEEN 99 AND 120"));
    EXPECT_FALSE(readLog(e.sg, QStringLiteral("SnapTB_SQL.sql")).isEmpty());
    e.asis->onPattern(QStringLiteral("SYS._TPR_SNAPSHOT A")).rows({QStringLiteral("B"), QStringLiteral("E")}, {}).once();
    // A text with tokens that cannot be filled is dropped whole, so callers have to expect an
    // empty statement.
    EXPECT_EQ(mdSQL::f_MakeTBSQL(QStringLiteral("A @@BSID@@"), true, t.facts, &t), QString());
    EXPECT_EQ(e.msgs.last(), QStringLiteral("mdProc.f_GetTBSNapID : 적절한 Snap ID를 찾을 수 없습니다."));
    e.asis->onPattern(QStringLiteral("SYS._TPR_SNAPSHOT A")).error(904, QStringLiteral("invalid")).once();
    // The Tibero lookup reports failure through an empty optional instead of a text, and its
    // message joins code and text as 904-invalid.
    EXPECT_FALSE(mdProc::f_GetTBSNapID(t, &ids).has_value());
    EXPECT_EQ(e.msgs.last(), QStringLiteral("mdProc.f_GetTBSNapID ]\r\n904-invalid"));
}
