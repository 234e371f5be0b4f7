/*
 * Checks how mdSQL::f_GetBindVal turns captured bind data into a text listing. The scripted
 * connection recognises the exact text of sqltext::bindValueSql() and returns prepared rows, which
 * the function joins into a table and, in mode 0, a second list of bare values. Refusals and
 * database errors both give an empty string.
 */
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

namespace {

// Rule widths are fixed separately: 117 characters here, 120 for the underline and 114 for the
// closing dashes, so none can be derived from another.
const QString kHeader = QStringLiteral(
    "VALUE_STRING      POSITION       NAME                    DATATYPE_STRING           LAST_CAPTURED        DUP_POSITION ");
const QString kUnder = QStringLiteral(
    "----------------   -----------  -------------------    ----------------------      ------------------    ---------------");
// VALUE_STRING appears twice: the first is padded for the table, the seventh is raw for the value
// list. A lookup by name could not tell them apart.
const QStringList kColumns = {"VALUE_STRING", "POSITION", "NAME", "DATATYPE_STRING", "LAST_CAPTURED", "DUP_POSITION",
                              "VALUE_STRING"};

// The test keeps its own share of the connection, so its statements can still be read after the
// global repository pointer is reset.
struct Env {
    test::ScopedGlobals g;
    test::MessageTrap trap;
    std::shared_ptr<test::ScriptedConnection> cn = std::make_shared<test::ScriptedConnection>();
    Env()
    {
        g.cn().rep = cn;
        g.cn().lastLogin = cn;
    }
};

} // namespace

TEST(BindVal, StatementIsTheExtractBindsQuery)
{
    // Padding is done by the query, not by the caller: beside ABCD, the value 42 is widened to
    // four characters and arrives with two leading blanks.
    EXPECT_EQ(sqltext::bindValueSql(),
              QStringLiteral(
                  "select \r\n"
                  "LPAD(value_string, MAX(LENGTHB(value_string)) OVER () ) value_string, RPAD(Position, 8) Position, \r\n"
                  "LPAD(nvl(Name, '(N/A)'),25) Name, LPAD(datatype_string,25) datatype_string, "
                  "LPAD(TO_CHAR(last_captured,'YYMMDD-HH24MISS'), 20) last_captured\r\n"
                  ", LPAD(dup_Position, 20) dup_Position \r\n"
                  ", value_string \r\n"
                  "from   table(dbms_sqltune.extract_binds(:1))\r\n"
                  "order by position\r\n"));
    EXPECT_EQ(kHeader.size(), 117);
    EXPECT_EQ(kUnder.size(), 120);
}

TEST(BindVal, TableAndValueList)
{
    Env e;
    // The null in the first row and the empty text in the second must print alike: an empty cell
    // with its tab, hence two tabs before the line end.
    e.cn->on(sqltext::bindValueSql())
        .rows(kColumns, {{"  42", "1       ", "                      :B1", "               NUMBER",
                          "       250114-104000", test::ScriptedConnection::nullText(), "42"},
                         {"ABCD", "2       ", "                    (N/A)", "         VARCHAR2(32)",
                          "       250114-104000", "", "ABCD"}});
    const QString out = mdSQL::f_GetBindVal(QStringLiteral("BEDA0B2001"), 0);
    const QString expected =
        "\r\n" + kHeader + "\r\n" + kUnder + "\r\n"
        + "  42\t1       \t                      :B1\t               NUMBER\t       250114-104000\t\t\r\n"
        + "ABCD\t2       \t                    (N/A)\t         VARCHAR2(32)\t       250114-104000\t\t\r\n"
        + QString(114, u'-') + "\r\n"
        + "\r\n\r\nVALUE_STRING (Only)     \r\n-------------------------  \r\n42\r\nABCD\r\n" + QString(22, u'-') + "\r\n";
    EXPECT_EQ(out, expected);
    ASSERT_EQ(e.cn->statements().size(), 1);
    EXPECT_EQ(e.cn->statements()[0].params.size(), 1);
    EXPECT_EQ(e.cn->statements()[0].params[0].value.toString(), QStringLiteral("BEDA0B2001"));
    EXPECT_TRUE(e.trap.texts.isEmpty());
}

TEST(BindVal, NoBindsAndOtherMode)
{
    Env e;
    e.cn->on(sqltext::bindValueSql()).rows(kColumns, {});
    const QString table = "\r\n" + kHeader + "\r\n" + kUnder + "\r\n" + QString(114, u'-') + "\r\n";
    // Mode 1 stops after the table. Mode 0 adds the value list, whose heading and closing dashes
    // are printed even without rows.
    EXPECT_EQ(mdSQL::f_GetBindVal(QStringLiteral("00"), 1), table);
    EXPECT_EQ(mdSQL::f_GetBindVal(QStringLiteral("00"), 0),
              table + "\r\n\r\nVALUE_STRING (Only)     \r\n-------------------------  \r\n" + QString(22, u'-') + "\r\n");
}

TEST(BindVal, RefusalsAndErrors)
{
    {
        Env e;
        int logins = 0;
        sqltext::services().compareRepLogin = [&] { ++logins; };
        // Empty input returns quietly, so the single login counted below comes from the second
        // call, made without a repository connection.
        EXPECT_EQ(mdSQL::f_GetBindVal(QString(), 0), QString());
        e.g.cn().rep.reset();
        EXPECT_EQ(mdSQL::f_GetBindVal(QStringLiteral("BEDA"), 0), QString());
        // The callback holds a reference to the local counter and sits in shared services, so it
        // has to be cleared before this block ends.
        sqltext::services().compareRepLogin = nullptr;
        EXPECT_EQ(logins, 1);
        EXPECT_TRUE(e.cn->statements().isEmpty());
        EXPECT_TRUE(e.trap.texts.isEmpty());
    }
    {
        Env e;
        // A failed query is reported once, as the error number, a colon and the database text.
        e.cn->on(sqltext::bindValueSql()).error(904, QStringLiteral("ORA-00904: invalid identifier"));
        EXPECT_EQ(mdSQL::f_GetBindVal(QStringLiteral("BEDA"), 0), QString());
        EXPECT_EQ(e.trap.texts, QStringList{QStringLiteral("904:ORA-00904: invalid identifier")});
    }
}
