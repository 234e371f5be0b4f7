// The tuning panel of the compare window driven as a user does: the status list, the statistics switch,
// the boxes, the load of a row's tuning result from a real database (SQLite through ODBC, owner MAIN)
// and the save.
#include "compare/frmCompare.h"

#include "compare/AnalysisTable.h"
#include "compare/AnalysisData.h"
#include "compare/ColorSpans.h"
#include "compare/TuneSave.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "db/Connections.h"
#include "db/OdbcConnection.h"
#include "grid/FlexGrid.h"
#include "grid/FlexView.h"
#include "repository/frmMenu1.h"
#include "sqlinfo/frmTStats.h"
#include "sqltext/ColorDocument.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "JournalConnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QAction>

#include <functional>

#include <gtest/gtest.h>

namespace {

using test::u;
// QTextEdit returns its text with bare LF line ends, while the stored texts and the copied text
// are compared with CR LF. Expected values are built with this constant so that the two forms are
// not mixed up.
const QString CRLF = QStringLiteral("\r\n");

// Builds the analysis table from compare::analysisColumns(), so the test table follows the column
// list of the program and need not be kept in step by hand. Types are reduced to two: a column
// typed NUMBER becomes NUMERIC, anything else TEXT.
QString workDdl()
{
    QStringList cols;
    for (const auto& c : compare::analysisColumns())
        cols << QLatin1String(c.name) + (QLatin1String(c.type) == QLatin1String("NUMBER") ? QStringLiteral(" NUMERIC") : QStringLiteral(" TEXT"));
    return QStringLiteral("CREATE TABLE QXM$WORK (") + cols.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Returns the first column of the first row as text. A NULL gives "<null>", while a failed query
// or an empty result gives "?", so a test that expects "0" can't pass because the table is gone.
QString one(db::Connection& cn, const QString& sql, const db::Params& params = {})
{
    db::RecordsetPtr rs = cn.execute(sql, params);
    return rs && !rs->eof() ? (rs->isNull(0) ? QStringLiteral("<null>") : rs->value(0)) : QStringLiteral("?");
}

// Wraps a text as a bind value. The statement built in insertWork uses "?" marks, so values are
// matched by position and the same name can serve for each of them. Numbers are bound as text too;
// SQLite converts number-like text when it is stored in a NUMERIC column.
db::Param p(const QString& v) { return db::Param{QStringLiteral("p"), db::ParamType::LongText, v, 0}; }

// The window with its grid holding every row-record column and the rows given (field -> value).
struct Window {
    // Declared first and therefore destroyed last: the globals and connections set for the test
    // are still there while the destructor deletes the window.
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    // Copied before the constructor body replaces openLogin, so it holds the hooks as they were
    // before the test; the destructor puts them back.
    app::Hooks saved = app::hooks();
    frmCompare* w = nullptr;
    Window()
    {
        // The login hook does nothing here, so code that asks for a login can't open a dialog that
        // nobody would answer.
        app::hooks().openLogin = [](const QString&, QWidget*) {};
        // SQLite names its main database "main", so a statement on MAIN.QXM$WORK reaches the test
        // table without any change to the owner prefix.
        sg.g().gv_RepOwner = QStringLiteral("MAIN");
        sg.g().gv_KeywordColor = false;
        sg.g().gv_ConfigDir = sg.path(QStringLiteral("Config"));
        // Several tests expect exactly this address after the status list or a double click has
        // filled the web URL box. Change it together with them.
        sg.g().gv_DefWebURL = QStringLiteral("http://web1/");
        // Fetched after the globals are set, so the window starts with the test's owner,
        // directories and web default.
        w = frmCompare::instance();
    }
    ~Window()
    {
        // The window goes before the hooks are restored: whatever it still calls while closing
        // meets the test's hooks and not the real ones.
        delete w;
        app::hooks() = saved;
    }
    grid::FlexGrid* g() { return w->fgSQLGrid; }
    // Looks the column up in the current row record. fillGrid doesn't use it for writing but
    // places the cells by the order of fieldNames(), with the same shift of one for the row number
    // column.
    int col(const QString& name) const { return app::gv().gv_CmpRow.column(name); }
    // Row 0 holds the field names and column 0 the row numbers, so field c sits in column c + 1.
    // Each key must be a name from fieldNames(): for an unknown one indexOf gives -1, and -1 + 1
    // would write the value over the row number in column 0.
    void fillGrid(const QList<QMap<QString, QString>>& rows)
    {
        const QStringList& names = app::CmpRow::fieldNames();
        g()->setRows(rows.size() + 1);
        g()->setCols(names.size() + 1);
        for (int c = 0; c < names.size(); ++c) g()->setTextMatrix(0, c + 1, names[c]);
        for (int r = 0; r < rows.size(); ++r) {
            g()->setTextMatrix(r + 1, 0, QString::number(r + 1));
            for (auto it = rows[r].begin(); it != rows[r].end(); ++it) g()->setTextMatrix(r + 1, int(names.indexOf(it.key())) + 1, it.value());
        }
        // Makes the first data row current and has the window read it into the row record. The
        // load and the save work from that record, so without these two calls they would find no
        // row chosen.
        g()->setRow(1);
        w->s_fgVar(QString());
    }
    QString cell(int r, const QString& name) { return g()->textMatrix(r, col(name)); }
};

QMap<QString, QString> rowValues(const QString& n, const QString& sqlId = QStringLiteral("s1"))
{
    // The number n keeps the rows apart: n = "2" gives AF_SQL_ID a2, EXEC_ID E2 and the capture
    // pair B2/A2. BF_SQL_ID stays s1 unless given, so rows made by default count as the same AS-IS
    // statement. The three flags cover the three possible states, empty, N and Y, and AF_CPU_TM
    // 777 is the figure the save falls back to.
    return {{QStringLiteral("PRJ_NM"), QStringLiteral("P1")},           {QStringLiteral("BF_SQL_ID"), sqlId},
            {QStringLiteral("AF_SQL_ID"), QStringLiteral("a") + n},    {QStringLiteral("BF_PHV"), QStringLiteral("111")},
            {QStringLiteral("BF_DBUSER"), QStringLiteral("SCOTT")},     {QStringLiteral("BF_DBNAME"), QStringLiteral("ORA")},
            {QStringLiteral("AF_DBNAME"), QStringLiteral("ORB")},       {QStringLiteral("EXEC_ID"), QStringLiteral("E") + n},
            {QStringLiteral("BF_CAPTURE_ID"), QStringLiteral("B") + n}, {QStringLiteral("AF_CAPTURE_ID"), QStringLiteral("A") + n},
            {QStringLiteral("BF_CPU_TM"), QStringLiteral("2000")},      {QStringLiteral("BF_ELAP_TM"), QStringLiteral("4000")},
            {QStringLiteral("AF_CPU_TM"), QStringLiteral("777")},       {QStringLiteral("PLAN_CHECK"), QString()},
            {QStringLiteral("SAME_PLAN"), QStringLiteral("N")},         {QStringLiteral("TUNE_CHECK"), QStringLiteral("Y")}};
}

std::shared_ptr<db::OdbcConnection> sqlite(test::ScopedGlobals& sg)
{
    // Opens a database file below the test's own directory. The checks are EXPECT and not ASSERT
    // because an ASSERT returns without a value and can't be used in a function that returns one;
    // a failure is reported and the test goes on.
    auto cn = std::make_shared<db::OdbcConnection>();
    EXPECT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path(QStringLiteral("rep.db")))))
        << qPrintable(cn->errDescription());
    // The two views stand in for Oracle's dictionary, so a query on DBA_TABLES or DBA_VIEWS with
    // owner MAIN finds its answer. They read sqlite_master at query time and so follow whatever
    // tables the file holds.
    const QStringList ddl = {workDdl(),
                             QStringLiteral("CREATE TABLE QXM$SQL (PRJ_NM TEXT, CAPTURE_ID TEXT, TASK_GB TEXT, SQL_ID TEXT, TUNE_SQL TEXT, "
                                            "TUNE_BIND TEXT, TUNE_TYPE TEXT, TUNE_EXEC_ID TEXT, REVISE_SQL TEXT, REVISE_BIND TEXT)"),
                             QStringLiteral("CREATE VIEW DBA_TABLES AS SELECT 'MAIN' OWNER, name TABLE_NAME FROM sqlite_master WHERE type = 'table'"),
                             QStringLiteral("CREATE VIEW DBA_VIEWS AS SELECT 'MAIN' OWNER, name VIEW_NAME FROM sqlite_master WHERE type = 'view'")};
    for (const QString& s : ddl) EXPECT_TRUE(cn->execute(s)) << qPrintable(cn->errDescription());
    return cn;
}

// One analysis row for the capture pair B<n>/A<n>; the tuning columns as given (NULL when missing).
void insertWork(db::Connection& cn, const QString& n, const QMap<QString, QString>& tuning, const QString& sqlId = QStringLiteral("s1"))
{
    // The columns that identify the row. E<n>, B<n> and A<n> are built as in rowValues, so the row
    // inserted for "1" belongs to the grid row made by rowValues("1").
    QStringList names = {QStringLiteral("PRJ_NM"), QStringLiteral("BF_TASK_GB"), QStringLiteral("BF_SQL_ID"), QStringLiteral("EXEC_ID"),
                         QStringLiteral("BF_CAPTURE_ID"), QStringLiteral("AF_CAPTURE_ID")};
    db::Params values = {p(QStringLiteral("P1")), p(QStringLiteral("ASIS")), p(sqlId), p(QStringLiteral("E") + n),
                         p(QStringLiteral("B") + n), p(QStringLiteral("A") + n)};
    // Names and values grow in step, since position is the link between a column and its bind
    // value. A column not given is left out of the statement and so stays NULL, which differs from
    // passing an empty text.
    for (auto it = tuning.begin(); it != tuning.end(); ++it) {
        names << it.key();
        values << p(it.value());
    }
    QStringList marks;
    // One mark for each name, so the count always fits the column list, however many tuning
    // columns were added.
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    EXPECT_TRUE(cn.execute(QStringLiteral("INSERT INTO QXM$WORK (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                           + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                           values))
        << qPrintable(cn.errDescription());
}

QColor colourAt(const QTextEdit* box, int pos)
{
    // Text without a foreground of its own gives an invalid QColor and not black, so a comparison
    // with a real colour fails when a mark is missing.
    const QTextCharFormat f = sqltext::charFormatAt(box->document(), pos);
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}
bool boldAt(const QTextEdit* box, int pos) { return sqltext::charFormatAt(box->document(), pos).fontWeight() >= QFont::Bold; }

QString crlf(const QTextEdit* t) { return t->toPlainText().replace(QLatin1Char('\n'), CRLF); }

void clickBox(QTextEdit* t, Qt::MouseButton b = Qt::LeftButton)
{
    // The viewport is the widget that receives the mouse events of a QTextEdit; a click sent to
    // the outer widget would not take the path of a user's click.
    QTest::mouseClick(t->viewport(), b, {}, t->viewport()->rect().center());
}

} // namespace

// ---- load

TEST(frmCompareTune, LoadFillsThePanelAndTheGridRow)
{
    Window x;
    auto cn = sqlite(x.sg);
    x.sg.cn().rep = cn;
    // The first line has 28 characters and its CR LF makes 30, so the 30 characters expected in
    // the grid cell end right behind the line break. The text is far longer than that, which tells
    // the cut cell from the full text in the box, and the Korean part shows that characters are
    // counted and not bytes.
    const QString tuned = u("SELECT /*+ INDEX(E) */ 한글 컬럼\r\n  FROM EMP E\r\n WHERE E.ID = :1") + QString(60, QLatin1Char('x'));
    // CPU_TIME_T2 and the web URL are left out on purpose: they are NULL in the table and show
    // what the load does with a missing value.
    insertWork(*cn, QStringLiteral("1"),
               {{QStringLiteral("ELAP_TIME_T2"), QStringLiteral("12345")},
                {QStringLiteral("BUFF_GETS_T2"), QStringLiteral("88")},
                {QStringLiteral("OTHER_XML_T2"), QStringLiteral("<other_xml><info>abcdefghij</info></other_xml>")},
                {QStringLiteral("TUNER"), QStringLiteral("KIM")},
                {QStringLiteral("TUNE_TYPE"), QStringLiteral("HINT | INDEX | ")},
                {QStringLiteral("TUNE_STATUS"), QStringLiteral("Sent")},
                {QStringLiteral("TUNE_SQL"), tuned},
                {QStringLiteral("TUNE_DESC"), u("인덱스 추가\r\n[SET_COLOR]0:6:R/")},
                {QStringLiteral("TUNE_FILE"), QStringLiteral("C:\\r\\a.sql")},
                {QStringLiteral("APPLIER"), QStringLiteral("LEE")},
                {QStringLiteral("TUNE_SQLID"), QStringLiteral("t1")},
                {QStringLiteral("REVISE_SQL"), QStringLiteral("SELECT 2 FROM DUAL")}});
    x.fillGrid({rowValues(QStringLiteral("1"))});
    x.w->s_ClearTuneInfo();
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));

    // The table holds microseconds and the box shows milliseconds: 12345 / 1000 = 12.345. The grid
    // cell keeps the stored figure.
    EXPECT_EQ(x.w->txtElapTmE->text(), QStringLiteral("12.345"));
    EXPECT_EQ(x.cell(1, QStringLiteral("ELAP_TIME_T2")), QStringLiteral("12345"));
    EXPECT_EQ(x.w->txtCPUTmE->text(), QString());
    EXPECT_EQ(x.cell(1, QStringLiteral("CPU_TIME_T2")), QString());
    EXPECT_EQ(x.w->txtBuffGetsE->text(), QStringLiteral("88"));
    // The cell takes the first 20 characters: "<other_xml>" has 11, "<info>" 6, and "abc" fills
    // the rest.
    EXPECT_EQ(x.cell(1, QStringLiteral("OTHER_XML_T2")), QStringLiteral("<other_xml><info>abc"));
    EXPECT_EQ(crlf(x.w->txtTuneSQL), tuned);
    EXPECT_EQ(x.cell(1, QStringLiteral("TUNE_SQL")), tuned.left(30));
    // The stored description carries the colour marks behind a line with [SET_COLOR]. The load
    // splits them: the text before goes to the box, the marks to the TEMP1 cell, and neither the
    // tag nor the line break before it is shown.
    EXPECT_EQ(crlf(x.w->txtTuneDesc), u("인덱스 추가"));
    EXPECT_EQ(x.cell(1, QStringLiteral("TEMP1")), QStringLiteral("0:6:R/"));
    // The mark 0:6:R means start 0, length 6, red, and a marked span is bold as well. Position 5
    // is the last letter of SELECT and position 6 the blank behind it, so the two bold checks fix
    // both ends of the span.
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, 0), QColor(255, 0, 0));
    EXPECT_TRUE(boldAt(x.w->txtTuneSQL, 5));
    EXPECT_FALSE(boldAt(x.w->txtTuneSQL, 6));
    // Painting the marks must not leave the cursor at the last span, or the box would open
    // scrolled or selected somewhere in the text.
    EXPECT_EQ(x.w->txtTuneSQL->textCursor().position(), 0);
    EXPECT_TRUE(x.w->chkTTHint->isChecked());
    EXPECT_TRUE(x.w->chkTTIndex->isChecked());
    EXPECT_FALSE(x.w->chkTTSP->isChecked());
    EXPECT_EQ(x.w->cbTStatus->currentIndex(), 8);
    EXPECT_EQ(x.w->cbTStatus->palette().color(QPalette::Button), app::bgr(0xFFFFE0));
    // a NULL web URL leaves the box to the status list, which puts the default into the emptied box
    EXPECT_EQ(x.w->txtWebURL->text(), QStringLiteral("http://web1/"));
    EXPECT_EQ(x.w->txtReportPath->text(), QStringLiteral("C:\\r\\a.sql"));
    EXPECT_EQ(x.w->txtTunerNm->text(), QStringLiteral("KIM"));
    EXPECT_EQ(x.w->txtApplier->text(), QStringLiteral("LEE"));
    EXPECT_EQ(x.w->txtTuneSQL_ID->text(), QStringLiteral("t1"));
    EXPECT_EQ(crlf(x.w->txtReviseSQL), QStringLiteral("SELECT 2 FROM DUAL"));
    // flags: an empty PLAN_CHECK ticks, "N" unticks; the grid cells stay as they were
    EXPECT_TRUE(x.w->chkPlanCheck->isChecked());
    EXPECT_FALSE(x.w->chkSamePlan->isChecked());
    EXPECT_TRUE(x.w->chkTuneChk->isChecked());
    EXPECT_EQ(x.cell(1, QStringLiteral("PLAN_CHECK")), QString());
    // The flag that tells handlers a row is being loaded has to be down again afterwards; left up,
    // later changes by the user would be taken for part of the load.
    EXPECT_FALSE(x.w->rowLoading());
}

TEST(frmCompareTune, LoadMatchesTypesAndStatusExactly)
{
    struct Case {
        const char* type;
        const char* status;
        bool hint, index, etc;
        int statusIndex;
    };
    // The types are stored as a list with " | " behind each entry, the last one too. The
    // lower-case case shows that neither types nor status are matched without regard to case:
    // nothing is ticked, and the status falls back to entry 0, as it does for an empty one.
    const Case cases[] = {
        {"HINT | INDEX | ", "Sent", true, true, false, 8},
        {"hint | index | ", "sent", false, false, false, 0},
        {"ETC | ", "Completed (tuned)", false, false, true, 7},
        {"", "", false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Each case has its own window and database, since the tables are created anew and ticks
        // left by one case could hide a fault in the next.
        Window x;
        auto cn = sqlite(x.sg);
        x.sg.cn().rep = cn;
        insertWork(*cn, QStringLiteral("1"), {{QStringLiteral("TUNE_TYPE"), QString::fromUtf8(c.type)}, {QStringLiteral("TUNE_STATUS"), QString::fromUtf8(c.status)}});
        x.fillGrid({rowValues(QStringLiteral("1"))});
        // The list starts on another entry, so that index 0 afterwards comes from the load and not
        // from the initial state.
        x.w->cbTStatus->setCurrentIndex(3);
        x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
        EXPECT_EQ(x.w->chkTTHint->isChecked(), c.hint) << c.type;
        EXPECT_EQ(x.w->chkTTIndex->isChecked(), c.index) << c.type;
        EXPECT_EQ(x.w->chkTTEtc->isChecked(), c.etc) << c.type;
        EXPECT_EQ(x.w->cbTStatus->currentIndex(), c.statusIndex) << c.status;
        // The cell keeps the stored text even when the list has no such entry: "sent" stays in the
        // grid although the list shows entry 0.
        EXPECT_EQ(x.cell(1, QStringLiteral("TUNE_STATUS")), QString::fromUtf8(c.status));
    }
}

// Reading the row again puts each line box back as the read gives it, whatever the user did to it
// meanwhile, also when its text is the same.
TEST(frmCompareTune, ReadAgainResetsTheLineBoxesTheUserTouched)
{
    Window x;
    auto cn = sqlite(x.sg);
    x.sg.cn().rep = cn;
    insertWork(*cn, QStringLiteral("1"),
               {{QStringLiteral("TUNER"), QStringLiteral("KIM")},
                {QStringLiteral("APPLIER"), QStringLiteral("LEE")},
                {QStringLiteral("TUNE_SQLID"), QStringLiteral("t1")}});
    x.fillGrid({rowValues(QStringLiteral("1"))});
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
    // Three ways to change a line box without changing its final text. Typing Z and deleting it
    // leaves the text equal but sets the modified flag and fills the undo history.
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> touch;
    } cases[] = {
        {"typed and typed back", [](QLineEdit* e) { QTest::keyClicks(e, QStringLiteral("Z")); QTest::keyClick(e, Qt::Key_Backspace); }},
        {"part selected", [](QLineEdit* e) { e->setSelection(0, 1); }},
        {"cursor moved home", [](QLineEdit* e) { e->home(false); }},
    };
    for (const auto& c : cases) {
        for (QLineEdit* e : {x.w->txtTunerNm, x.w->txtApplier, x.w->txtTuneSQL_ID}) {
            const QString shown = e->text();
            // With an empty box the checks on selection and cursor would prove nothing, so the
            // test stops here if the first load brought no text.
            ASSERT_FALSE(shown.isEmpty());
            c.touch(e);
            x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
            EXPECT_EQ(e->text(), shown) << c.what;
            // QLineEdit::setText resets the modified flag, the undo history and the selection and
            // puts the cursor at the end, also when the text is equal. A load that skipped the
            // call for an unchanged text would fail on these four checks.
            EXPECT_FALSE(e->isModified()) << c.what;
            EXPECT_FALSE(e->isUndoAvailable()) << c.what;
            EXPECT_FALSE(e->hasSelectedText()) << c.what;
            EXPECT_EQ(e->cursorPosition(), shown.size()) << c.what;
        }
    }
}

TEST(frmCompareTune, LoadOfAMissingRowOrAFailingQuery)
{
    Window x;
    auto cn = sqlite(x.sg);
    x.sg.cn().rep = cn;
    x.fillGrid({rowValues(QStringLiteral("1"))});
    x.w->s_ClearTuneInfo();
    // A value that can't come from the database, so an empty box later proves that the load
    // emptied it.
    x.w->txtTunerNm->setText(QStringLiteral("another row's"));
    // no analysis row for the pair: the panel is emptied, it shows no other row's result
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
    EXPECT_EQ(x.w->txtTunerNm->text(), QString());
    // A pair without an analysis row is not an error: nothing is written to the output pane.
    EXPECT_EQ(x.w->outText(), QString());
    // the table does not exist: the error and the query in txtOut, the row error log extended
    x.w->txtMkTab->setText(QStringLiteral("NO_SUCH_TAB"));
    x.w->txtTunerNm->setText(QStringLiteral("another row's"));
    // The log is emptied so that the check on its beginning sees the entry of this load alone.
    x.w->setRowErrLog({});
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
    EXPECT_TRUE(x.w->outText().startsWith(u("--[GET_TUNE_INFO] 에러발생 : "))) << x.w->outText().toStdString();
    // The statement follows the error text after an empty line, with CR LF ends, so the user can
    // copy and run it.
    EXPECT_TRUE(x.w->outText().contains(QStringLiteral("\r\n\r\nselect \r\n"))) << x.w->outText().toStdString();
    EXPECT_TRUE(x.w->outText().contains(QStringLiteral("from MAIN.NO_SUCH_TAB\r\n")));
    EXPECT_TRUE(x.w->rowErrLog().startsWith(QStringLiteral("\r\n\r\n------------ Get Tune Info. -----------------\r\n")))
        << x.w->rowErrLog().toStdString();
    // A failed read empties the panel just as a missing row does; otherwise the old result would
    // look like that of the current row.
    EXPECT_EQ(x.w->txtTunerNm->text(), QString());
    // a name that is no identifier is never put into the statement
    x.w->txtMkTab->setText(QStringLiteral("QXM$WORK; DROP TABLE X"));
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
    EXPECT_TRUE(x.w->outText().startsWith(u("--[GET_TUNE_INFO] 에러발생 : "))) << x.w->outText().toStdString();
    // "0" and not "?" also shows that QXM$WORK can still be read after the refused name.
    EXPECT_EQ(one(*cn, QStringLiteral("SELECT COUNT(*) FROM QXM$WORK")), QStringLiteral("0"));
}

// ---- panel

TEST(frmCompareTune, StatusListColoursLocksAndWebUrl)
{
    Window x;
    QCheckBox* same = x.w->chkUpdSameSQL;
    // Sets the entry and then calls the click handler itself, so each pick runs the handler once
    // for the entry just chosen.
    auto pick = [&](int i) {
        x.w->cbTStatus->setCurrentIndex(i);
        x.w->cbTStatus_Click();
    };
    // The rest of the test follows the restoring of this tick, so it makes sense only if the
    // option starts out ticked.
    ASSERT_TRUE(same->isChecked());
    x.w->txtWebURL->clear();
    pick(1);
    EXPECT_EQ(x.w->txtWebURL->text(), QString());   // "Not Started" never fills it
    // The first of two locking entries: the same-SQL option is both unticked and disabled, while
    // the user's own choice is kept aside.
    pick(5);
    EXPECT_FALSE(same->isChecked());
    EXPECT_FALSE(same->isEnabled());
    EXPECT_EQ(x.w->cbTStatus->palette().color(QPalette::Button), app::bgr(0xE0E0FF));
    pick(6);   // the lock goes on: still unticked
    EXPECT_FALSE(same->isChecked());
    // Going from 5 to 6 must not store the tick removed by the lock as if the user had chosen it.
    // If it did, the option would come back unticked here.
    pick(8);   // back to the user's choice
    EXPECT_TRUE(same->isChecked());
    EXPECT_TRUE(same->isEnabled());
    EXPECT_EQ(x.w->txtWebURL->text(), QStringLiteral("http://web1/"));
    // an unticked choice is given back unticked
    same->setChecked(false);
    // Locks and unlocks once more, now starting from an unticked box, so that a restore which
    // always ticks would be noticed.
    pick(5);
    pick(2);
    EXPECT_FALSE(same->isChecked());
    EXPECT_EQ(x.w->cbTStatus->palette().color(QPalette::Button), app::bgr(0xC0FFFF));
    // a URL already there stays; no default gives the computer's address
    x.w->txtWebURL->setText(QStringLiteral("keep"));
    pick(3);
    EXPECT_EQ(x.w->txtWebURL->text(), QStringLiteral("keep"));
    // With no default address the computer name is used instead. The box holds two blanks and is
    // filled all the same, so blanks count as empty.
    x.sg.g().gv_DefWebURL.clear();
    x.sg.g().gv_ComputerName = QStringLiteral("PC7");
    x.w->txtWebURL->setText(QStringLiteral("  "));
    pick(4);
    EXPECT_EQ(x.w->txtWebURL->text(), QStringLiteral("http://PC7/"));
}

TEST(frmCompareTune, StatisticsSwitchTwiceAndTheRowClicksRunDisplay)
{
    Window x;
    // The order is elapsed time, CPU time, buffer gets, disk reads; the arrays of shown figures
    // and tooltips below follow it.
    QLineEdit* b[4] = {x.w->txtElapTmB, x.w->txtCPUTmB, x.w->txtBuffGetsB, x.w->txtDiskReadsB};
    // a row loaded with plan figures, run figures in the tooltips
    const char* shown[] = {"1.5", "", "30", "4"};
    // A tooltip reads "figure = where it comes from". The figure left of the equals sign is the
    // one the switch brings into the box, so the tooltips are working data and not just help
    // texts.
    const char* tips[] = {"2.5 = Round(AF_ELAP_TM / 1000, 3)", "0.7 = Round(AF_CPU_TM / 1000, 3)", "50 = AF_BUFF_GET", "6 = AF_DISK_RD"};
    for (int i = 0; i < 4; ++i) {
        b[i]->setText(QString::fromLatin1(shown[i]));
        b[i]->setToolTip(QString::fromLatin1(tips[i]));
    }
    x.w->show();
    x.w->optMkData_Click(2);
    QTest::mouseClick(x.w->cmdToggleVal, Qt::LeftButton);
    EXPECT_EQ(x.w->cmdToggleVal->text(), QStringLiteral("Toggle to Plan Stats"));
    // The switch swaps box and tooltip: 2.5 moves into the box, and 1.5 moves into the tooltip
    // with the label of the plan column. An empty box has no figure to keep, so its tooltip says
    // so in words.
    EXPECT_EQ(b[0]->text(), QStringLiteral("2.5"));
    EXPECT_EQ(b[1]->text(), QStringLiteral("0.7"));
    EXPECT_EQ(b[0]->toolTip(), QStringLiteral("1.5 = Round(AF_ELAP_TM_PLAN / 1000, 3)"));
    EXPECT_EQ(b[1]->toolTip(), QStringLiteral("no exists (plan cpu time)"));
    EXPECT_EQ(b[3]->toolTip(), QStringLiteral("4 = AF_DISK_RD_PLAN"));
    // Run figures stand on the normal background; the coloured one, checked after the second
    // switch, marks plan figures.
    EXPECT_EQ(b[2]->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    x.w->cmdToggleVal_Click();
    EXPECT_EQ(x.w->cmdToggleVal->text(), QStringLiteral("Toggle to SQL Stats"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b[i]->text(), QString::fromLatin1(shown[i])) << i;
        EXPECT_EQ(b[i]->palette().color(QPalette::Base), app::bgr(0xC0FFFF));
    }
    EXPECT_EQ(b[0]->toolTip(), QString::fromLatin1(tips[0]));
    // the CPU box emptied on the way to the plan display keeps its run figure in the tooltip
    EXPECT_EQ(b[1]->toolTip(), QStringLiteral("0.7 = Round(AF_CPU_TM / 1000, 3)"));
    // the row click's run display: run figures shown, plan labels kept, caption unchanged
    for (int i = 0; i < 4; ++i) {
        // Back to the starting state, because the row click's display expects plan figures in the
        // boxes and run figures in the tooltips.
        b[i]->setText(QString::fromLatin1(shown[i]));
        b[i]->setToolTip(QString::fromLatin1(tips[i]));
    }
    // The caption is set by hand to the one that belongs to run figures. The partial switch has to
    // leave it alone, unlike the button, which changes it each time.
    x.w->cmdToggleVal->setText(QStringLiteral("Toggle to Plan Stats"));
    x.w->s_ToggleStat(QStringLiteral("PART"));
    // The CPU box was empty and still takes its run figure. Its new tooltip is the short "no
    // exists", where the button writes a longer text, so the two paths can be told apart.
    EXPECT_EQ(b[1]->text(), QStringLiteral("0.7"));
    EXPECT_EQ(b[1]->toolTip(), QStringLiteral("no exists"));
    EXPECT_EQ(b[2]->toolTip(), QStringLiteral("30 = AF_BUFF_GET_PLAN"));
    EXPECT_EQ(x.w->cmdToggleVal->text(), QStringLiteral("Toggle to Plan Stats"));
    // a tooltip without "=" leaves its box
    b[0]->setText(QStringLiteral("9"));
    // Without an equals sign there is no figure to swap in; emptying the box would lose the 9.
    b[0]->setToolTip(QStringLiteral("no figure"));
    x.w->s_ToggleStat(QStringLiteral("PART"));
    EXPECT_EQ(b[0]->text(), QStringLiteral("9"));
}

TEST(frmCompareTune, ClearEmptiesThePanelsBoxesOnly)
{
    Window x;
    x.w->txtTuneSQL->setPlainText(QStringLiteral("x"));
    x.w->txtElapTmE->setText(QStringLiteral("1"));
    x.w->txtXML_T->setPlainText(QStringLiteral("<x/>"));
    x.w->chkTTEtc->setChecked(true);
    x.w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
    x.w->cbTStatus->setCurrentIndex(4);
    x.w->chkUpdSQL->setChecked(true);
    x.w->s_ClearTuneInfo();
    EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QString());
    EXPECT_EQ(x.w->txtElapTmE->text(), QString());
    EXPECT_EQ(x.w->txtXML_T->toPlainText(), QString());
    EXPECT_FALSE(x.w->chkTTEtc->isChecked());
    // The table name, the status and the save option are not part of a row's result and must
    // survive the clearing. The load reads its table name from txtMkTab, so emptying that box
    // would break the load that follows.
    EXPECT_EQ(x.w->txtMkTab->text(), QStringLiteral("QXM$WORK"));
    EXPECT_EQ(x.w->cbTStatus->currentIndex(), 4);
    EXPECT_TRUE(x.w->chkUpdSQL->isChecked());
}

TEST(frmCompareTune, ExpandCollapseAndDoubleClicks)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    // Lets the layout settle after the change of mode; the heights measured below would otherwise
    // be those from before it.
    QCoreApplication::processEvents();
    // The two heights are given in twips and converted by the same helper as elsewhere in the grid
    // code, so the test holds at any screen resolution.
    const int expanded = grid::twipsToPx(4315), collapsed = grid::twipsToPx(3070);
    EXPECT_EQ(x.w->frTune->height(), expanded);
    // Four pixels in from the top right corner, to hit the frame itself and not a control lying on
    // it.
    QTest::mouseDClick(x.w->frTune, Qt::LeftButton, {}, QPoint(x.w->frTune->width() - 4, 4));
    EXPECT_EQ(x.w->frTune->height(), collapsed);
    // The double click has to move the tick as well. If it didn't, the next click on the box would
    // ask for the state the frame already has.
    EXPECT_FALSE(x.w->chkShowTInfo->isChecked());
    QTest::mouseDClick(x.w->frTune, Qt::LeftButton, {}, QPoint(x.w->frTune->width() - 4, 4));
    EXPECT_EQ(x.w->frTune->height(), expanded);
    QTest::mouseClick(x.w->chkShowTInfo, Qt::LeftButton);
    EXPECT_EQ(x.w->frTune->height(), collapsed);
    // tuner default
    x.sg.g().gv_DefTuner = QStringLiteral("PARK");
    // A double click fetches the default tuner. Once that is empty the computer name takes its
    // place, even though the box already holds PARK.
    QTest::mouseDClick(x.w->txtTunerNm, Qt::LeftButton);
    EXPECT_EQ(x.w->txtTunerNm->text(), QStringLiteral("PARK"));
    x.sg.g().gv_DefTuner.clear();
    x.sg.g().gv_ComputerName = QStringLiteral("PC9");
    QTest::mouseDClick(x.w->txtTunerNm, Qt::LeftButton);
    EXPECT_EQ(x.w->txtTunerNm->text(), QStringLiteral("PC9"));
}

TEST(frmCompareTune, BoxClicksShowTheBoxOrItsGuide)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    struct Case {
        QTextEdit* box;
        QString desc;
        QString want;
    };
    x.w->txtReviseSQL->setPlainText(QStringLiteral("SELECT 1 FROM DUAL"));
    x.w->txtTunePlan->setPlainText(QStringLiteral("TABLE ACCESS FULL"));
    // The tuning description decides for the revised SQL: its box holds text in both cases, yet
    // the guide appears while the description is empty. Three blanks count as empty too. The last
    // case shows a guide with the description filled, its own box having no text.
    const Case cases[] = {
        {x.w->txtReviseSQL, QString(), u("Revise SQL\r\n -- 정상수행을 위해 수정된 SQL")},
        {x.w->txtReviseSQL, QStringLiteral("done"), QStringLiteral("SELECT 1 FROM DUAL")},
        {x.w->txtTunePlan, QStringLiteral("done"), QStringLiteral("TABLE ACCESS FULL")},
        {x.w->txtTuneBind, QStringLiteral("   "), u("Tuning Bind\r\n -- 튜닝된 SQL용 Bind Values. (구분 : 줄바꿈) \r\n-- N차 수행에서 AS-IS 대신 Tuning된 SQL이 수행될때 사용됨.")},
        {x.w->txtTuneDesc, QString(), u("Tuning Summary\r\n -- 튜닝 Summary by 튜너")},
        {x.w->txtTuneDesc, QStringLiteral("idx"), QStringLiteral("idx")},
        {x.w->txtApplyDesc, QStringLiteral("idx"), u("Apply Comment\r\n -- 튜닝 적용 Comment by 개발팀")},
    };
    for (const Case& c : cases) {
        // Set before the click, since the click looks at the description at that moment to choose
        // between text and guide.
        x.w->txtTuneDesc->setPlainText(c.desc);
        clickBox(c.box);
        EXPECT_EQ(x.w->outText(), c.want) << c.box->objectName().toStdString() << " / " << c.desc.toStdString();
        // The box last clicked is remembered, also when its guide is shown, so that a later
        // write-back knows its target.
        EXPECT_EQ(app::gv().gv_ApplyTextBox.data(), c.box);
    }
    // focus grows the box, Esc moves the focus to the run button and the box shrinks; Shift+Esc does nothing
    const int small = x.w->txtTuneSQL->height();
    // Growing and shrinking hang on the focus events, which need a shown window and a round of
    // event processing before the height can be checked.
    x.w->txtTuneSQL->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(x.w->txtTuneSQL->height(), grid::twipsToPx(1430));
    QTest::keyClick(x.w->txtTuneSQL, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(x.w->txtTuneSQL->hasFocus());
    QTest::keyClick(x.w->txtTuneSQL, Qt::Key_Escape);
    EXPECT_TRUE(x.w->cmdDo->hasFocus());
    EXPECT_EQ(x.w->txtTuneSQL->height(), small);
}

TEST(frmCompareTune, TunedSqlClickKeepsPlainSqlAndRendersMarkup)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    // a plain SQL with "<" and "&" keeps its text and marks
    const QString sql = QStringLiteral("SELECT A FROM T WHERE B < 3 AND C = '&x'");
    x.w->txtTuneSQL->setPlainText(sql);
    // Paints the first six characters blue. The click must keep this colour, so it may not simply
    // set the same text again, which would drop the marks.
    compare::paintSpans(x.w->txtTuneSQL, QStringLiteral("0:6:B/"));
    clickBox(x.w->txtTuneSQL);
    EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), sql);
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, 0), QColor(0, 0, 255));
    EXPECT_EQ(x.w->txtOut->toPlainText(), sql);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), sql);
    // The clipboard gets the coloured form next to the plain text, so a target that understands
    // HTML keeps the colours.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasHtml());
    // markup of a web colourer is rebuilt as coloured text (the body's own text after its elements)
    x.w->txtTuneSQL->setPlainText(QStringLiteral("<span style=\"color: #0000FF\">SELECT</span><br><span>1</span>"));
    clickBox(x.w->txtTuneSQL);
    // The <br> has become a real line break and the tags are gone; the colour named in the style
    // is now a character format.
    EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QStringLiteral("SELECT\n1"));
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, 1), QColor(0, 0, 255));
}

TEST(frmCompareTune, TunedSqlClickNeverChangesTagsTheStatementHolds)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    // Tags that belong to the SQL itself, inside literals, quoted names and comments. In forms
    // like q'[it's ...]' or $$it's ...$$ the apostrophe does not end the literal; a scan that
    // thought so would see the <br> behind it as markup. The fifth statement also ends in a bare
    // <br> and still must stay as typed.
    const char* statements[] = {
        "SELECT ENAME || '<br>' || JOB FROM EMP",
        "SELECT '<span>x</span>' AS H FROM DUAL",
        "SELECT 1 AS \"<br>\" FROM DUAL -- <span>note</span>\n/* <br> */ WHERE 1 = 1",
        "SELECT q'[it's a <br> break]' AS NOTE FROM DUAL",
        "SELECT nq'{it's <span style=\"color: #ff0000\">x</span>}', E'it\\'s <br>', $$it's <br>$$ FROM DUAL<br>",
        "SELECT * FROM T -- replaced <br> by <span>\nWHERE A = 1",
        "SELECT REPLACE(REPLACE(NOTE, '''', '&#39;'), CHR(10), '<br>') FROM T",
        "SELECT \"&quot;<br>\" FROM T",
        "--<span>\n'<br></span>'",
        "-- <span>\n-- x<br>AND STATUS = 'X'\n-- </span>",
        "SELECT $$<br class=$$ || CLS || '>' FROM T",
    };
    for (const char* sql : statements) {
        x.w->txtTuneSQL->setPlainText(QString::fromUtf8(sql));
        clickBox(x.w->txtTuneSQL);
        EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QString::fromUtf8(sql));
        EXPECT_EQ(x.w->txtOut->toPlainText(), QString::fromUtf8(sql));
        // The second click starts from what the first one left, so a change that creeps in by
        // steps shows up here.
        clickBox(x.w->txtTuneSQL);
        EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QString::fromUtf8(sql)) << "second click";
    }
    // the coloured form with a comment and an escaped literal is still rendered
    x.w->txtTuneSQL->setPlainText(QStringLiteral(
        "<span style=\"color: #008000\">-- total</span><br><span style=\"color: #0000FF\">SELECT</span> 'a&lt;br&gt;' FROM DUAL"));
    clickBox(x.w->txtTuneSQL);
    // The escaped &lt;br&gt; turns into the characters <br> inside the literal and not into a line
    // break. Position 9 in the colour check is the S of SELECT: eight characters of comment and
    // one line break come before it.
    EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QStringLiteral("-- total\nSELECT 'a<br>' FROM DUAL"));
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, 9), QColor(0, 0, 255));
}

// A colourer's fragment shows its text in document order, wrapped or not, in the box, the output pane
// and on the clipboard.
TEST(frmCompareTune, TunedSqlClickShowsColouredSqlInOrder)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    // The blue position is counted in the shown text: in "SELECT ENAME FROM EMP" the F of FROM is
    // character 13. It lies in the second blue span, so colours that slipped along with the text
    // would be found.
    const struct {
        const char* html;
        const char* shown;
        int bluePos;   // a character that shows blue
    } cases[] = {
        {"<span style=\"color: #0000FF\">SELECT</span> ENAME <span style=\"color: #0000FF\">FROM</span> EMP",
         "SELECT ENAME FROM EMP", 13},
        {"<pre><span style=\"color: #0000ff\">SELECT</span> q&#39;[it&#39;s]&#39; <span style=\"color: #008000\">-- x</span>\n"
         "<span style=\"color: #0000ff\">FROM</span> DUAL</pre>",
         "SELECT q'[it's]' -- x\nFROM DUAL", 22},
        {"<div><div><span style=\"color: #0000ff\">SELECT</span>&nbsp;1</div><div><span style=\"color: #0000ff\">FROM</span> DUAL</div></div>",
         "SELECT 1\nFROM DUAL", 9},
    };
    for (const auto& c : cases) {
        x.w->txtTuneSQL->setPlainText(QString::fromUtf8(c.html));
        clickBox(x.w->txtTuneSQL);
        EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QString::fromUtf8(c.shown)) << c.html;
        EXPECT_EQ(colourAt(x.w->txtTuneSQL, c.bluePos), QColor(0, 0, 255)) << c.html;
        EXPECT_EQ(x.w->txtOut->toPlainText(), QString::fromUtf8(c.shown)) << c.html;
        // The clipboard has CR LF line ends, while the two boxes are compared with LF.
        EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QString::fromUtf8(c.shown).replace(u'\n', CRLF)) << c.html;
        // shown once, the text is no markup any more: a second click keeps it
        clickBox(x.w->txtTuneSQL);
        // The shown text is now the box's whole content; the second pass finds no tags and leaves
        // it alone.
        EXPECT_EQ(x.w->txtTuneSQL->toPlainText(), QString::fromUtf8(c.shown)) << c.html;
    }
}

// ---- save

namespace {

// A scripted repository that also records the transaction steps, statements by their first line.
class Journal : public test::JournalConnection {
public:
    // The journal from the transaction's begin on
    QStringList work() const
    {
        // Drops what was sent before the transaction, such as the check that the table exists.
        // Without a BEGIN the list is empty, so a save that never began can't look like one that
        // did.
        const qsizetype i = journal.indexOf(QStringLiteral("BEGIN"));
        return i < 0 ? QStringList() : journal.mid(i);
    }
    const test::Sent* find(const QString& part) const
    {
        // Gives the first match, which for the texts of phase 2 is the pass for the same SQL and
        // not the row's own. The pointer leads into the connection's list, so use it before more
        // statements are sent or the list is cleared.
        for (const test::Sent& s : statements())
            if (s.sql.contains(part)) return &s;
        return nullptr;
    }
};

// The bind values as text, in the order they were bound. Tests address them by index, so a new
// column in an update shifts the numbers behind it.
QStringList values(const db::Params& ps)
{
    QStringList l;
    for (const db::Param& p : ps) l << p.value.toString();
    return l;
}

// Messages and flashes in the order the user sees them
class OrderTrap : public test::MessageTrap {
public:
    // Not owned, and null until a test sets it; then messages are answered but not recorded.
    QStringList* events = nullptr;
    app::MsgAnswer message(const QString& text, app::MsgButtons buttons, app::MsgIcon icon, const QString& title) override
    {
        // Twelve characters are enough to tell the messages apart: the one for a missing status is
        // expected as "튜닝 진행 상태를 변경".
        if (events) *events << QStringLiteral("message ") + text.left(12);
        return MessageTrap::message(text, buttons, icon, title);
    }
};

class FlashSpy : public QObject {
public:
    FlashSpy(QWidget* w, QStringList* events) : events_(events) { w->installEventFilter(this); name_ = w->objectName(); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A flash shows as a change of the widget's palette. It changes the palette more than
        // once, so repeated entries in a row are written as a single one; a message in between
        // starts a new entry.
        if (e->type() == QEvent::PaletteChange && (events_->isEmpty() || events_->last() != QStringLiteral("flash ") + name_))
            *events_ << QStringLiteral("flash ") + name_;
        // The event goes on to the widget, so the spy doesn't alter what it watches.
        return false;
    }

private:
    QStringList* events_;
    QString name_;
};

// The window on a scripted repository: two rows of AS-IS SQL_ID s1 and one of s9, row 1 current,
// status "Completed (tuned)" with "for alll same SQL" and "Update QXM$SQL" ticked.
struct Save : Window {
    // This member is destroyed before the destructor of Window runs. The copy stored in sg keeps
    // the connection alive until the window is gone.
    std::shared_ptr<Journal> cn = std::make_shared<Journal>();
    // shown: the window on screen in the tuning mode, before the panel is filled
    explicit Save(const std::function<void(Journal&)>& arm = {}, bool shown = false)
    {
        if (shown) {
            w->show();
            w->optMkData_Click(2);
            QCoreApplication::processEvents();
        }
        sg.cn().rep = cn;
        if (arm) arm(*cn);   // before the default answers: the first matching rule wins
        // Answers the check for the table with a count of 1, so that a save gets past it.
        cn->onPattern(QStringLiteral("FROM DBA_TABLES")).rows({QStringLiteral("CNT")}, {{QStringLiteral("1")}});
        // The counts 3 and 2 are picked so that each can be recognised in the closing message.
        // (?s) lets the dot cross line ends, which is needed because the statements span several
        // lines.
        cn->onPattern(QStringLiteral("(?s)SET REVISE_SQL.*BF_SQL_ID = :bf_sql_id")).affected(3);
        cn->onPattern(QStringLiteral("(?s)QXM\\$SQL .*  AND SQL_ID = :sql_id")).affected(2);
        fillGrid({rowValues(QStringLiteral("1")), rowValues(QStringLiteral("2")), rowValues(QStringLiteral("3"), QStringLiteral("s9"))});
        w->txtMkTab->setText(QStringLiteral("QXM$WORK"));
        w->chkUpdSameSQL->setChecked(true);
        w->chkUpdSQL->setChecked(true);
        // Entry 7 is "Completed (tuned)". The handler is called as well, so the panel is in the
        // state a user's pick would leave.
        w->cbTStatus->setCurrentIndex(7);
        w->cbTStatus_Click();
        w->chkTTHint->setChecked(true);
        w->chkTTSP->setChecked(true);
        w->txtTuneDesc->setPlainText(QStringLiteral("index added"));
        w->txtTunerNm->setText(QStringLiteral("kim"));
        // The values are chosen to need work before they are stored: blanks and capitals in the
        // SQL_ID, thousands separators in the figures, an empty CPU box, blanks before the SQL.
        w->txtTuneSQL_ID->setText(QStringLiteral(" ABC12 "));
        w->txtElapTmE->setText(QStringLiteral("1,234.5"));
        w->txtElapTmB->setText(QStringLiteral("2.5"));
        w->txtCPUTmB->clear();
        w->txtBuffGetsB->setText(QStringLiteral("1,000"));
        w->txtTuneSQL->setPlainText(QStringLiteral("   SELECT 1\n  FROM DUAL"));
        w->txtTunePlan->setPlainText(QStringLiteral("  plan as it is  "));
        g()->setTextMatrix(1, col(QStringLiteral("TEMP1")), QStringLiteral("0:6:B/"));
        // A known text in the output pane lets the refused saves prove that they left the pane
        // alone.
        w->setOutText(QStringLiteral("before"));
        // Comes last, so that nothing the set-up itself sent to the connection is counted as part
        // of the save.
        cn->journal.clear();
        cn->clearStatements();
    }
};

} // namespace

TEST(frmCompareTune, SaveWritesThreePhasesInOneTransaction)
{
    Save x;
    x.w->s_TuneUpd();
    // The expected question is built by the program's own function here and then compared with a
    // written-out text below, so a fault in that function can't confirm itself.
    EXPECT_TRUE(x.msgs.texts.contains(compare::tuneConfirmText([&] {
                  compare::TuneSaveInput in;
                  in.prjNm = QStringLiteral("P1");
                  in.bfSqlId = QStringLiteral("s1");
                  in.sameSql = true;
                  in.statusText = QStringLiteral("Completed (tuned)");
                  return in;
              }())));
    EXPECT_TRUE(x.msgs.texts.contains(u("다음 SQL에 대한 Tuning 상태 Update 작업을 수행하시겠습니까?\r\n\r\n"
                                        "-----------------------------------------------------------\r\n\r\n"
                                        "PRJ_NM : P1\r\nsql_id : for all AS-IS SQL_ID = 's1'\r\n"
                                        "TuneStatus : Completed (tuned)\r\n\r\n\r\n\r\n")));
    // The two counts are those scripted for the passes over the same SQL, 3 and 2. The row's own
    // pass is not added to them.
    EXPECT_EQ(x.msgs.last(), u("Update 수행이 완료되었습니다. (QXM$WORK= 3건, QXM$SQL= 2건) "));
    // Three phases of two updates each: first the pass for the rows with the same AS-IS SQL, then
    // the one for the row itself. The own row comes second so that its values are the ones that
    // remain.
    EXPECT_EQ(x.cn->work(), (QStringList{"BEGIN", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$WORK",
                                         "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$SQL ", "UPDATE MAIN.QXM$SQL ", "COMMIT"}));
    EXPECT_EQ(x.cn->transactionDepth(), 0);
    EXPECT_EQ(x.cn->commits(), 1);
    // phase 1, final pass: plan figures, the blank CPU box takes the grid's AF_CPU_TM, 1,234.5 ms in microseconds
    const test::Sent* final1 = x.cn->find(QStringLiteral("EDIT_TRACE = :edit_trace, "));
    ASSERT_TRUE(final1);
    // DECODE puts 1 in place of a zero BF_CPU_TM, which keeps the division from failing. With the
    // values here it is 777 / 2000 = 0.3885, rounded to 0, as the CPU_TM_RATIO cell shows.
    EXPECT_TRUE(final1->sql.contains(QStringLiteral("   CPU_TM_RATIO = ROUND(:af_cpu_tm/DECODE(BF_CPU_TM,0,1,BF_CPU_TM),0), \r\n")));
    const QStringList v = values(final1->params);
    // Guards the accesses by index that follow.
    ASSERT_EQ(v.size(), 25);
    EXPECT_EQ(v[0], QStringLiteral("abc12"));
    EXPECT_EQ(v[3], QStringLiteral("KIM"));
    EXPECT_EQ(v[4], QStringLiteral("HINT | SQL_PROFILE | "));
    EXPECT_EQ(v[8], QStringLiteral("1234500"));
    // 2500 is 2.5 ms times 1000. 777 appears twice, once for the plan CPU column and once inside
    // the ratio. "1,000" lost its separator, the disk reads box was never filled, and E1 is the
    // key of the row.
    EXPECT_EQ(v.mid(15), (QStringList{"CURRENT", "2500", "777", "777", "1000", "", "Completed (tuned)", "Y", "Y", "E1"}));
    EXPECT_TRUE(x.w->chkPlanCheck->isChecked());
    // phase 2: the stored forms of the texts, the marks behind the description
    const test::Sent* final2 = x.cn->find(QStringLiteral("WHERE 1 = 1 \r\nAND EXEC_ID = :exec_id"));
    ASSERT_TRUE(final2);
    ASSERT_TRUE(x.cn->find(QStringLiteral("SET REVISE_SQL")));
    // Keeps the last match and also asks for :exec_id, because find() would stop at the pass for
    // the same SQL, whose statement sets the same columns.
    const test::Sent* longs = nullptr;
    for (const test::Sent& s : x.cn->statements())
        if (s.sql.contains(QStringLiteral("SET REVISE_SQL")) && s.sql.contains(QStringLiteral(":exec_id"))) longs = &s;
    ASSERT_TRUE(longs);
    // The tuned SQL loses its leading blanks and gets CR LF, while the plan keeps its outer
    // blanks, since the indentation of a plan has a meaning. The description takes the marks from
    // TEMP1 with it in the form the load splits again.
    EXPECT_EQ(values(longs->params),
              (QStringList{"", "", "SELECT 1\r\n  FROM DUAL", "  plan as it is  ", "", "", "index added\r\n[SET_COLOR]0:6:B/", "", "E1"}));
    // grid: the rows of s1 carry the tuning cells, the saved row its own; s9 is untouched
    EXPECT_EQ(x.cell(1, QStringLiteral("EDIT_TRACE")), QStringLiteral("CURRENT"));
    EXPECT_EQ(x.cell(2, QStringLiteral("EDIT_TRACE")), QStringLiteral("ALL"));
    EXPECT_EQ(x.cell(3, QStringLiteral("EDIT_TRACE")), QString());
    EXPECT_EQ(x.cell(2, QStringLiteral("TUNER")), QStringLiteral("KIM"));
    // The status is the saved row's own: row 2 shares the SQL and takes the tuner, but its status
    // stays empty.
    EXPECT_EQ(x.cell(1, QStringLiteral("TUNE_STATUS")), QStringLiteral("Completed (tuned)"));
    EXPECT_EQ(x.cell(2, QStringLiteral("TUNE_STATUS")), QString());
    EXPECT_EQ(x.cell(1, QStringLiteral("AF_ELAP_TM_PLAN")), QStringLiteral("2500"));
    EXPECT_EQ(x.cell(1, QStringLiteral("CPU_TM_RATIO")), QStringLiteral("0"));
    EXPECT_EQ(x.cell(1, QStringLiteral("PLAN_CHECK")), QStringLiteral("Y"));
    // The cell keeps the three blanks in front that the stored text has lost.
    EXPECT_EQ(x.cell(1, QStringLiteral("TUNE_SQL")), QStringLiteral("   SELECT 1\r\n  FROM DUAL"));
    EXPECT_EQ(x.g()->cellBackColor(1, 0), 0xE0FFE0u);
    // The refresh touches other rows too, but the current row must be the one the user saved.
    EXPECT_EQ(x.g()->row(), 1);
    // the statement log in the output pane, the project line as a comment with its literal
    EXPECT_TRUE(x.w->outText().startsWith(QStringLiteral("\r\nUPDATE MAIN.QXM$WORK\r\nSET  \r\n   TUNE_SQLID = :tune_sqlid, \r\n")));
    EXPECT_TRUE(x.w->outText().contains(QStringLiteral("--  AND PRJ_NM = 'P1' \r\n")));
    EXPECT_TRUE(x.w->outText().contains(QStringLiteral("--** Tune_Status : Completed (tuned)\r\n")));
}

TEST(frmCompareTune, SaveFailuresRollBackEverything)
{
    struct Case {
        const char* name;
        std::function<void(Journal&)> arm;
        QString message;
        QString lastWrite;   // first line of the statement that failed
    };
    // Each failure is set on one statement by a detail of its text, for instance the comma or the
    // line end behind EDIT_TRACE. As these rules are added before the default answers, they win
    // over the scripted counts.
    const Case cases[] = {
        {"phase 1 same-SQL pass",
         [](Journal& c) { c.onPattern(QStringLiteral("EDIT_TRACE = :edit_trace \r\n")).error(1, QStringLiteral("ORA-00001: unique")); },
         u("Update Phase #1 수행중 에러 발생. (Final_Run : False)\r\nORA-00001: unique"), QStringLiteral("UPDATE MAIN.QXM$WORK")},
        {"phase 1 final pass",
         [](Journal& c) { c.onPattern(QStringLiteral("EDIT_TRACE = :edit_trace, ")).error(1722, QStringLiteral("ORA-01722: invalid number")); },
         u("Update Phase #1 수행중 에러 발생. (Final_Run : True)\r\nORA-01722: invalid number"), QStringLiteral("UPDATE MAIN.QXM$WORK")},
        {"phase 2 final pass",
         [](Journal& c) { c.onPattern(QStringLiteral("(?s)SET REVISE_SQL.*:exec_id")).error(4031, QStringLiteral("ORA-04031: memory")); },
         u("Update Phase #2 수행중 에러 발생. (Final_Run : True)\r\nORA-04031: memory"), QStringLiteral("UPDATE MAIN.QXM$WORK")},
        {"phase 3 same-SQL pass",
         [](Journal& c) { c.onPattern(QStringLiteral("(?s)QXM\\$SQL .*:sql_id")).error(54, QStringLiteral("ORA-00054: busy")); },
         u("Update Phase #3 수행중 에러 발생. (Final_Run : False)\r\nORA-00054: busy"), QStringLiteral("UPDATE MAIN.QXM$SQL ")},
        {"commit",
         [](Journal& c) { c.failNextCommit(2091, QStringLiteral("ORA-02091: transaction rolled back")); },
         u("Update Commit 수행중 에러 발생.\r\nORA-02091: transaction rolled back"), QStringLiteral("COMMIT")},
    };
    for (const Case& c : cases) {
        Save x(c.arm);
        x.w->s_TuneUpd();
        EXPECT_EQ(x.msgs.last(), c.message) << c.name;
        const QStringList work = x.cn->work();
        // The check of the last but one entry needs at least two entries.
        ASSERT_GE(work.size(), 2) << c.name;
        // A failed commit is followed by a rollback as well; otherwise the transaction would stay
        // open on the shared repository connection and block the next save.
        EXPECT_EQ(work.last(), QStringLiteral("ROLLBACK")) << c.name;
        EXPECT_EQ(work[work.size() - 2], c.lastWrite) << c.name;
        EXPECT_EQ(x.cn->commits(), 0) << c.name;
        EXPECT_EQ(x.cn->transactionDepth(), 0) << c.name;
        // the grid is not refreshed; the log up to the failed statement is shown; the window is ready
        EXPECT_EQ(x.cell(1, QStringLiteral("EDIT_TRACE")), QString()) << c.name;
        EXPECT_TRUE(x.w->outText().startsWith(QStringLiteral("\r\nUPDATE MAIN.QXM$WORK"))) << c.name;
        // The save must take its wait cursor back on the error path too, or the whole application
        // would keep it.
        EXPECT_FALSE(QApplication::overrideCursor()) << c.name;
    }
}

TEST(frmCompareTune, SaveEntryChecks)
{
    struct Case {
        const char* name;
        std::function<void(Save&)> set;
        QString message;   // empty: no message
        QStringList order; // flashes and messages in order, when it matters
        std::function<void(Journal&)> arm = {};
    };
    // The checks differ in order: for a missing tuning type the box flashes before the message,
    // for status and description after it. The open transaction is begun through the base class
    // and so leaves no BEGIN in the journal, which is searched for one at the end.
    const Case cases[] = {
        {"no current row", [](Save& x) { x.g()->setRow(0); }, u("선택된 Row가 없습니다."), {}},
        {"no project", [](Save& x) { x.sg.g().gv_CmpRow.PRJ_NM.clear(); }, u("선택된 Row가 없습니다."), {}},
        {"status N/A", [](Save& x) { x.w->cbTStatus->setCurrentIndex(0); }, u("튜닝 진행 상태를 변경하여주십시오."),
         {u("message 튜닝 진행 상태를 변경"), QStringLiteral("flash cbTStatus")}},
        {"no tuning type",
         [](Save& x) {
             for (QCheckBox* c : {x.w->chkTTHint, x.w->chkTTSP}) c->setChecked(false);
         },
         u("최소 1개이상의 Tuning Type을 선택해야합니다."), {QStringLiteral("flash chkTTHint"), u("message 최소 1개이상의 Tun")}},
        {"blank description", [](Save& x) { x.w->txtTuneDesc->setPlainText(QStringLiteral("\r\n\t  \n ")); },
         u("\"Tuning Description\" 내용이 없습니다."), {u("message \"Tuning Desc"), QStringLiteral("flash txtTuneDesc")}},
        {"no table", [](Save& x) { x.w->txtMkTab->setText(QStringLiteral("  ")); }, u("튜닝 결과 Update 대상 테이블명을 입력해야 합니다."), {}},
        {"missing table", [](Save&) {},
         u("분석 대상 테이블( MAIN.QXM$WORK )을 먼저 생성해야 합니다.\r\n\r\n\"Get a script to create a SQL List Tab\" 버튼을 통해 분석 테이블 생성을 위한 스크립트를 얻을 수 있습니다."), {},
         [](Journal& c) { c.onPattern(QStringLiteral("FROM DBA_")).rows({QStringLiteral("CNT")}, {{QStringLiteral("0")}}); }},
        {"dictionary query fails", [](Save&) {},
         u("분석테이블 ( MAIN.QXM$WORK ) 존재 여부를 확인할 수 없습니다. \r\n\r\n942 - ORA-00942: table or view does not exist"), {},
         [](Journal& c) { c.onPattern(QStringLiteral("FROM DBA_TABLES")).error(942, QStringLiteral("ORA-00942: table or view does not exist")); }},
        {"no tuner", [](Save& x) { x.w->txtTunerNm->setText(QStringLiteral(" ")); }, u("Tuner 명을 지정해야 합니다. (더블클릭시 기본값 호출)"), {}},
        {"time that is no number", [](Save& x) { x.w->txtElapTmE->setText(QStringLiteral("12ms")); }, u("숫자 값을 입력해야 합니다. ( 12ms )"), {}},
        {"another open transaction", [](Save& x) { x.cn->ScriptedConnection::beginTrans(); },
         u("Repository 연결에서 다른 작업이 진행중입니다. 작업이 끝난 후 다시 수행하십시오."), {}},
        {"No at the question", [](Save& x) { x.msgs.answers << app::MsgAnswer::No; }, QString(), {}},
    };
    for (const Case& c : cases) {
        Save x(c.arm);
        // Created after the window's own trap and so the one that receives the messages from here
        // on; the checks therefore read trap and not x.msgs.
        OrderTrap trap;
        QStringList events;
        trap.events = &events;
        // Declared after the list they write to, so they are destroyed first and no palette change
        // during clean-up reaches a list that is gone.
        FlashSpy s1(x.w->chkTTHint, &events), s2(x.w->cbTStatus, &events), s3(x.w->txtTuneDesc, &events);
        // Runs with the spies already watching. That is why the status case sets the entry without
        // calling the click handler, whose recolouring of the list could be recorded as a flash.
        c.set(x);
        // The answer has to be queued on the trap that is asked, and that is the inner one.
        if (QString(QLatin1String(c.name)) == QLatin1String("No at the question")) trap.answers << app::MsgAnswer::No;
        // Taken after the case is set up: one case leaves a transaction open, and the save must
        // neither end it nor add another.
        const int depth = x.cn->transactionDepth();
        x.w->s_TuneUpd();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(trap.last(), c.message) << c.name;
        }
        if (!c.order.isEmpty()) {
            EXPECT_EQ(events, c.order) << c.name;
        }
        // A refused save stops before the transaction, so there is nothing to undo and no rollback
        // may appear, which could throw away somebody else's work.
        EXPECT_FALSE(x.cn->journal.contains(QStringLiteral("BEGIN"))) << c.name;
        EXPECT_FALSE(x.cn->journal.contains(QStringLiteral("ROLLBACK"))) << c.name;
        EXPECT_EQ(x.cn->transactionDepth(), depth) << c.name;
        EXPECT_EQ(x.w->outText(), QStringLiteral("before")) << c.name;
        EXPECT_FALSE(QApplication::overrideCursor()) << c.name;
    }
}

TEST(frmCompareTune, SaveByStatus)
{
    struct Case {
        int status;
        bool same;
        QStringList work;
        QString message;
    };
    // Without the same-SQL option each phase runs a single pass. Status 6 leaves QXM$SQL out of
    // the message altogether, status 2 names it with no count because phase 3 doesn't run, and
    // status 1 does write it.
    const Case cases[] = {
        // "Completed (tuned skip)": the lock unticks the same-SQL option; one pass, no QXM$SQL
        {6, true, {"BEGIN", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$WORK", "COMMIT"}, u("Update 수행이 완료되었습니다. (QXM$WORK= 1건) ")},
        {2, false, {"BEGIN", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$WORK", "COMMIT"}, u("Update 수행이 완료되었습니다. (QXM$WORK= 1건, QXM$SQL= 건) ")},
        {1, false, {"BEGIN", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$WORK", "UPDATE MAIN.QXM$SQL ", "COMMIT"},
         u("Update 수행이 완료되었습니다. (QXM$WORK= 1건, QXM$SQL= 1건) ")},
    };
    for (const Case& c : cases) {
        Save x;
        // Set before the status is picked, because the handler may lock the option and has to find
        // the user's choice in it.
        x.w->chkUpdSameSQL->setChecked(c.same);
        // Unticked, so that a Y among the stored flags must come from the save and not from the
        // box.
        x.w->chkPlanCheck->setChecked(false);
        x.w->cbTStatus->setCurrentIndex(c.status);
        x.w->cbTStatus_Click();
        // Status 1 is saved with no tuner at all, which shows that the name is asked for only from
        // a later status on.
        x.w->txtTunerNm->clear();
        if (c.status >= 2) x.w->txtTunerNm->setText(QStringLiteral("kim"));
        x.w->txtApplier->setText(QStringLiteral("lee"));
        x.cn->journal.clear();
        x.w->s_TuneUpd();
        EXPECT_EQ(x.msgs.last(), c.message) << c.status;
        EXPECT_EQ(x.cn->work(), c.work) << c.status;
        const test::Sent* final1 = x.cn->find(QStringLiteral("EDIT_TRACE = :edit_trace, "));
        ASSERT_TRUE(final1) << c.status;
        const QStringList v = values(final1->params);
        // below "In Progress" the applier, apply date and status are empty and the flags as the user left them
        EXPECT_EQ(v[12], c.status >= 2 ? QStringLiteral("LEE") : QString()) << c.status;
        EXPECT_EQ(v[21], c.status >= 2 ? x.w->cbTStatus->itemText(c.status) : QString()) << c.status;
        EXPECT_EQ(v[22], c.status >= 2 ? QStringLiteral("Y") : QStringLiteral("N")) << c.status;
        // the question names the status as the list shows it, whatever the save stores
        if (c.status == 1) {
            // For a single row the question names both databases and both statement IDs, where the
            // same-SQL form names just the AS-IS ID.
            EXPECT_TRUE(x.msgs.texts.contains(u("다음 SQL에 대한 Tuning 상태 Update 작업을 수행하시겠습니까?\r\n\r\n"
                                                "-----------------------------------------------------------\r\n\r\n"
                                                "PRJ_NM : P1\r\nDB Name : ORA / ORB\r\nsql_id : s1 / a1\r\n"
                                                "TuneStatus : Not Started\r\n\r\n\r\n\r\n")));
        }
    }
}

// What a click on the tuned SQL shows is what the save stores, in the analysis table and in QXM$SQL,
// which the next replay runs.
TEST(frmCompareTune, SaveStoresTheTunedSqlAClickShows)
{
    // In the third case the <br> stands in a comment line. Turned into a line break it would put
    // AND STATUS = 'X' on a line of its own, outside the comment, and the stored statement would
    // select other rows. The &#39; in the second case likewise belongs to the literal and stays.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"SELECT q'[it's a <br> break]' AS NOTE FROM DUAL", "SELECT q'[it's a <br> break]' AS NOTE FROM DUAL"},
        {"SELECT 'Don&#39;t reply<br>' || NOTE AS BODY FROM MAIL_T", "SELECT 'Don&#39;t reply<br>' || NOTE AS BODY FROM MAIL_T"},
        {"SELECT * FROM T WHERE 1 = 1\n-- <span>\n-- x<br>AND STATUS = 'X'\n-- </span>",
         "SELECT * FROM T WHERE 1 = 1\r\n-- <span>\r\n-- x<br>AND STATUS = 'X'\r\n-- </span>"},
        {"SELECT $$<br class=$$ || CLS || '>' FROM T", "SELECT $$<br class=$$ || CLS || '>' FROM T"},
        {"<span style=\"color: #0000FF\">SELECT</span> ENAME<br><span style=\"color: #0000FF\">FROM</span> EMP",
         "SELECT ENAME\r\nFROM EMP"},
    };
    for (const auto& c : cases) {
        // Shown on screen, because the test clicks the box as a user would.
        Save x({}, true);
        x.w->txtTuneSQL->setPlainText(QString::fromUtf8(c.typed));
        clickBox(x.w->txtTuneSQL);
        x.w->s_TuneUpd();
        ASSERT_EQ(x.cn->commits(), 1) << c.typed;
        const test::Sent* work = nullptr;
        const test::Sent* sql = nullptr;
        // Takes the last match for each table, since the passes for the same SQL are sent first.
        for (const test::Sent& st : x.cn->statements()) {
            if (st.sql.contains(QStringLiteral("SET REVISE_SQL")) && st.sql.contains(QStringLiteral(":exec_id"))) work = &st;
            if (st.sql.startsWith(QStringLiteral("UPDATE MAIN.QXM$SQL "))) sql = &st;   // the last: this row's own
        }
        ASSERT_TRUE(work && sql) << c.typed;
        // value() gives an empty text when there are too few binds, so the comparison fails
        // instead of the test crashing.
        EXPECT_EQ(values(work->params).value(2), QString::fromUtf8(c.stored)) << c.typed;
        EXPECT_EQ(values(sql->params).value(0), QString::fromUtf8(c.stored)) << c.typed;
    }
}

TEST(frmCompareTune, RightClickOpensTheTextPopupAndGetOpensTheStatisticsDialog)
{
    Window x;
    x.fillGrid({rowValues(QStringLiteral("1"))});
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    struct Case {
        QTextEdit* box;
        QString caption;   // of "View as PopUp Window" while the popup is open
    };
    const Case cases[] = {{x.w->txtTuneSQL, QStringLiteral("View as PopUp Window for Coloring (&S)")},
                          {x.w->txtTunePlan, QStringLiteral("View as PopUp Window (&S)")},
                          {x.w->txtApplyDesc, QStringLiteral("View as PopUp Window (&S)")}};
    for (const Case& c : cases) {
        QString shown;
        QPointer<QWidget> popBox;
        // The menu runs its own event loop, and the right click doesn't return until it closes.
        // The timer therefore has to be started before the click: it reads the caption while the
        // menu is open and then closes it; without it the test would hang.
        QTimer::singleShot(50, [&] {
            shown = frmMenu1::instance()->mnuPopWin1->text();
            popBox = app::gv().gv_PopTextBox;
            if (QWidget* m = QApplication::activePopupWidget()) m->close();
        });
        clickBox(c.box, Qt::RightButton);
        EXPECT_EQ(shown, c.caption) << c.box->objectName().toStdString();
        EXPECT_EQ(popBox.data(), c.box);
        EXPECT_EQ(app::gv().gv_PopForm.data(), x.w);
        // The caption is shared by all boxes, so the wording for the tuned SQL must be taken back
        // once the menu has closed.
        EXPECT_EQ(frmMenu1::instance()->mnuPopWin1->text(), QStringLiteral("View as PopUp Window (&S)"));
    }
    // "get": the TO-BE statement of the row, or the tuned SQL_ID in lower case
    QTest::mouseClick(x.w->cmdGetOStats, Qt::LeftButton);
    ASSERT_TRUE(frmTStats::existing());
    EXPECT_EQ(frmTStats::existing()->txtType->text(), QStringLiteral("O"));
    // This is the AF_SQL_ID of the current grid row, as made by rowValues("1").
    EXPECT_EQ(frmTStats::existing()->txtSQL_ID->text(), QStringLiteral("a1"));
    x.w->txtTuneSQL_ID->setText(QStringLiteral(" ABC9 "));
    QTest::mouseClick(x.w->cmdGetTStats, Qt::LeftButton);
    EXPECT_EQ(frmTStats::existing()->txtType->text(), QStringLiteral("T"));
    EXPECT_EQ(frmTStats::existing()->txtSQL_ID->text(), QStringLiteral("abc9"));
    // The dialog is kept between uses, so it is removed here and the next test starts without its
    // contents.
    delete frmTStats::existing();
}

TEST(frmCompareTune, GetFillsTheToBeRowThroughTheStatisticsDialog)
{
    Window x;
    auto tobe = std::make_shared<test::ScriptedConnection>();
    x.sg.cn().tobe = tobe;
    // Scripted answers for the three queries the dialog sends to the TO-BE database: the instance,
    // the snapshot range and the figures of the statement.
    tobe->onPattern(QStringLiteral("^select dbid, instance_number")).rows({"DBID", "INST_ID"}, {{"42", "1"}});
    tobe->onPattern(QStringLiteral("^SELECT DECODE\\(B_ID")).rows({"BEGIN_SNAP_ID", "END_SNAP_ID"}, {{"100", "130"}});
    tobe->onPattern(QStringLiteral("from v\\$sql sp"))
        .rows({"sql_id", "plan_hash_value", "sqlstr", "elap_time_per_exec", "cpu_time_per_exec", "buffer_gets_per_exec",
               "disk_reads_per_exec", "executions", "other_xml"},
              {{"a1", "222", "select 1", "12.50", ".013", "1024", "7", "4", "<xml/>"}});
    x.fillGrid({rowValues(QStringLiteral("1"))});
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    QTest::mouseClick(x.w->cmdGetOStats, Qt::LeftButton);
    frmTStats* d = frmTStats::existing();
    ASSERT_TRUE(d);
    d->cmdGetTStats->click();
    // The figures are rewritten as numbers on their way into the boxes: "12.50" loses its last
    // zero and ".013" gains a leading one.
    EXPECT_EQ(x.w->txtElapTmB->text(), QStringLiteral("12.5"));
    EXPECT_EQ(x.w->txtCPUTmB->text(), QStringLiteral("0.013"));
    EXPECT_EQ(x.w->txtBuffGetsB->text(), QStringLiteral("1024"));
    EXPECT_EQ(x.w->txtDiskReadsB->text(), QStringLiteral("7"));
    EXPECT_EQ(x.w->txtXML->toPlainText(), QStringLiteral("<xml/>"));
    delete frmTStats::existing();
}

// What phase 2 stores, the load shows again: Korean CR LF texts, the description and its marks.
TEST(frmCompareTune, StoredResultLoadsBackWithItsMarks)
{
    Window x;
    auto cn = sqlite(x.sg);
    x.sg.cn().rep = cn;
    // No tuning columns are given, but the row has to exist: phase 2 updates the row with EXEC_ID
    // E1 and would otherwise change nothing.
    insertWork(*cn, QStringLiteral("1"), {});
    x.fillGrid({rowValues(QStringLiteral("1"))});
    compare::TuneSaveInput in;
    in.owner = QStringLiteral("MAIN");
    in.table = QStringLiteral("QXM$WORK");
    in.repOwner = QStringLiteral("MAIN");
    in.execId = QStringLiteral("E1");
    in.tuneSql = u("SELECT 한글\r\n  FROM DUAL");
    in.tuneDesc = u("조인 순서\r\n변경");
    // Positions count CR LF as two. SELECT, a blank and two Korean letters fill 0 to 8, the line
    // break 9 and 10, two blanks 11 and 12, so FROM starts at 13. In the box, where the break is
    // one character, it starts at 12.
    in.temp1 = QStringLiteral("0:6:B/13:4:G/");
    QString log;
    // runPhase2 is called inside a transaction that its caller begins and commits, as the whole
    // save does around its three phases.
    ASSERT_TRUE(cn->beginTrans());
    ASSERT_TRUE(compare::runPhase2(*cn, in, &log).ok);
    ASSERT_TRUE(cn->commitTrans());
    // Empties the panel, so whatever is shown afterwards has come back from the database.
    x.w->s_ClearTuneInfo();
    x.w->f_GetTuneInfo(QStringLiteral("CLICK"));
    EXPECT_EQ(crlf(x.w->txtTuneSQL), in.tuneSql);
    EXPECT_EQ(crlf(x.w->txtTuneDesc), in.tuneDesc);
    EXPECT_EQ(x.cell(1, QStringLiteral("TEMP1")), in.temp1);
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, 0), QColor(0, 0, 255));
    // "13:4" counts the line break as two: "FROM" on the second line
    const int from = int(x.w->txtTuneSQL->toPlainText().indexOf(QStringLiteral("FROM")));
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, from), QColor(0, 255, 0));
    EXPECT_EQ(colourAt(x.w->txtTuneSQL, from + 3), QColor(0, 255, 0));
    // The blank behind FROM is not bold, so the shift by the line break has not lengthened the
    // span.
    EXPECT_FALSE(boldAt(x.w->txtTuneSQL, from + 4));
}

TEST(frmCompareTune, PlainCopiesAndCollapseFromADescription)
{
    Window x;
    x.w->show();
    x.w->optMkData_Click(2);
    QCoreApplication::processEvents();
    x.w->txtXML_T->setPlainText(QStringLiteral("<other_xml/>"));
    clickBox(x.w->txtXML_T);
    EXPECT_EQ(x.w->outText(), QStringLiteral("<other_xml/>"));
    EXPECT_EQ(app::gv().gv_ApplyTextBox.data(), x.w->txtXML_T);
    x.w->txtExec_id->setText(QStringLiteral("E77"));
    QTest::mouseClick(x.w->txtExec_id, Qt::LeftButton);
    EXPECT_EQ(x.w->outText(), QStringLiteral("E77"));
    EXPECT_EQ(app::gv().gv_ApplyTextBox.data(), x.w->txtExec_id);
    // the time-stop box copies its text but is not remembered as the box to write back to
    x.w->txtTmStop->setText(QStringLiteral("30"));
    QTest::mouseClick(x.w->txtTmStop, Qt::LeftButton);
    EXPECT_EQ(x.w->outText(), QStringLiteral("30"));
    // Still the box clicked before, so a write-back can't land in the time-stop box.
    EXPECT_EQ(app::gv().gv_ApplyTextBox.data(), x.w->txtExec_id);
    // collapsing while a description box has the focus gives the focus to the grid
    x.w->activateWindow();
    x.w->txtTuneDesc->setFocus();
    // Setting the tick from code is not the user's click, so the handler is called right after it
    // to do the collapsing.
    x.w->chkShowTInfo->setChecked(false);
    x.w->chkShowTInfo_Click();
    EXPECT_EQ(x.w->frTune->height(), grid::twipsToPx(3070));
    // The grid may pass the focus on to a widget inside it, so a child having the focus counts as
    // well.
    EXPECT_TRUE(x.w->fgSQL->hasFocus() || QApplication::focusWidget() == x.w->fgSQL || x.w->fgSQL->isAncestorOf(QApplication::focusWidget()));
    // the web URL box takes the default on a double click
    x.w->txtWebURL->setText(QStringLiteral("x"));
    x.w->txtWebURL_DblClick();
    // The double click replaces a text already there, whereas choosing a status leaves a filled
    // box as it is.
    EXPECT_EQ(x.w->txtWebURL->text(), QStringLiteral("http://web1/"));
}
