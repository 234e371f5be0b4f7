/*
 * Checks the text of the PL/SQL scripts that profileTemplate and fillProfileScript make together.
 * The first flag of profileTemplate picks the SQL patch form, which takes the hints, over the
 * profile form, which takes the XML; the second picks the category of the values over DEFAULT.
 * Each test fills a template from the shared sample, cuts the script at its line ends and compares
 * lines by index, so adding or removing a template line shifts the expected indexes after it.
 */
#include "compare/ProfileScript.h"

#include "QtPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Holds both an XML and a hint text, so the same values fill either form. Table T is quoted in the
// XML but bare in the hint, which shows which of the two a script took.
compare::ProfileValues sample()
{
    compare::ProfileValues v;
    // Only the part of the time stamp before the dash goes into the name: 250114-104000 gives
    // QXM_250114_0abcd1234efgh.
    v.name = compare::profileName(QStringLiteral("250114-104000"), QStringLiteral("0abcd1234efgh"));
    v.category = QStringLiteral("APPUSER");
    v.desc = compare::profileDesc(QStringLiteral("PRJ_A"), QStringLiteral("APPUSER"), QStringLiteral("0abcd1234efgh"),
                                  QStringLiteral("PC01"));
    v.sqlText = QStringLiteral("SELECT 'A' FROM DUAL");
    v.xml = QStringLiteral("<outline_data><hint><![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]></hint></outline_data>");
    v.hint = QStringLiteral("FULL(@\"SEL$1\" T@\"SEL$1\")");
    return v;
}

// Splits at CR LF only, so a lone LF would leave two lines joined and fail the comparison.
QStringList lines(const QString& script) { return script.split(QStringLiteral("\r\n")); }

} // namespace

TEST(ProfileScript, ProfileForm)
{
    const QString script = compare::fillProfileScript(compare::profileTemplate(false, false), sample());
    const QStringList l = lines(script);
    EXPECT_EQ(l.value(0), QStringLiteral("DECLARE "));
    EXPECT_EQ(l.value(6), QStringLiteral("    V_XML           CLOB;  "));
    EXPECT_EQ(l.value(10), QStringLiteral("    V_NAME := 'QXM_250114_0abcd1234efgh'; "));
    EXPECT_EQ(l.value(11), QStringLiteral("    V_CATEGORY := 'DEFAULT'; "));
    EXPECT_EQ(l.value(12),
              QStringLiteral("    V_DESC := 'PRJ_A_APPUSER_0abcd1234efghApplied by PC01 AT '||TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'); "));
    EXPECT_EQ(l.value(15), QStringLiteral("--        DBMS_SQLTUNE.DROP_SQL_PROFILE(V_NAME);"));
    EXPECT_EQ(l.value(21), QStringLiteral("    V_SQL_FULLTEXT := 'SELECT ''A'' FROM DUAL'; "));
    EXPECT_EQ(l.value(24),
              QStringLiteral("    V_XML := '<outline_data><hint><![CDATA[FULL(@\"SEL$1\" \"T\"@\"SEL$1\")]]></hint></outline_data>';  "));
    EXPECT_EQ(l.value(30), QStringLiteral("     DBMS_SQLTUNE.IMPORT_SQL_PROFILE( "));
    EXPECT_EQ(l.value(40), QStringLiteral("END"));
    EXPECT_EQ(l.value(41), QStringLiteral(";"));
    EXPECT_EQ(l.value(42), QString());   // the last line ends with CR LF too, and nothing follows
    // The block ends at its semicolon, with no line holding just a slash after it.
    EXPECT_FALSE(script.contains(QStringLiteral("\r\n/\r\n")));
}

TEST(ProfileScript, PatchFormAndCategory)
{
    const QString script = compare::fillProfileScript(compare::profileTemplate(true, true), sample());
    const QStringList l = lines(script);
    // The patch form also declares V_OUTVAL for the result of CREATE_SQL_PATCH, which moves the
    // category from index 11 to 12.
    EXPECT_EQ(l.value(6), QStringLiteral("    V_HINT          CLOB;  "));
    EXPECT_EQ(l.value(7), QStringLiteral("    V_OUTVAL        CLOB;  "));
    EXPECT_EQ(l.value(12), QStringLiteral("    V_CATEGORY := 'APPUSER'; "));
    EXPECT_EQ(l.value(15), QStringLiteral("    BEGIN"));
    EXPECT_EQ(l.value(16), QStringLiteral("        DBMS_SQLDIAG.DROP_SQL_PATCH(V_NAME);"));
    EXPECT_EQ(l.value(25), QStringLiteral("    V_HINT := 'FULL(@\"SEL$1\" T@\"SEL$1\")';  "));
    EXPECT_EQ(l.value(31), QStringLiteral("     V_OUTVAL := DBMS_SQLDIAG.CREATE_SQL_PATCH( "));
    EXPECT_EQ(l.value(34), QStringLiteral("        HINT_TEXT => V_HINT,  "));
    EXPECT_EQ(l.value(39), QStringLiteral("END"));
    EXPECT_EQ(l.value(40), QStringLiteral(";"));
}

TEST(ProfileScript, ValuesGoInOnceAndQuoted)
{
    compare::ProfileValues v = sample();
    // A statement holding the placeholders comes out as it is; quotes of every literal are doubled.
    v.sqlText = QStringLiteral("SELECT '@XML@', '@bind@', '@var1@', '@DESC@' FROM DUAL");
    // The SQL names @XML@ and the XML names @SQLTEXT@, so replacing one placeholder after another
    // would spoil one of them in either order. Both survive only if inserted values are not
    // searched again.
    v.xml = QStringLiteral("<x>@SQLTEXT@</x>");
    v.category = QStringLiteral("O'BRIEN");
    v.desc = QStringLiteral("it's");
    // Set directly instead of through profileName, to bring a quote into the name literal.
    v.name = QStringLiteral("QXM_'x");
    const QStringList l = lines(compare::fillProfileScript(compare::profileTemplate(false, true), v));
    EXPECT_EQ(l.value(10), QStringLiteral("    V_NAME := 'QXM_''x'; "));
    EXPECT_EQ(l.value(11), QStringLiteral("    V_CATEGORY := 'O''BRIEN'; "));
    EXPECT_EQ(l.value(12), QStringLiteral("    V_DESC := 'it''s AT '||TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'); "));
    EXPECT_EQ(l.value(21), QStringLiteral("    V_SQL_FULLTEXT := 'SELECT ''@XML@'', ''@bind@'', ''@var1@'', ''@DESC@'' FROM DUAL'; "));
    EXPECT_EQ(l.value(24), QStringLiteral("    V_XML := '<x>@SQLTEXT@</x>';  "));
}
