/*
 * Produces the PL/SQL block that creates a SQL patch or imports a SQL profile, in two steps.
 * profileTemplate writes the block with placeholders such as @NAME@ inside quoted literals, and
 * fillProfileScript puts the row's values in their place. profileName and profileDesc compose two
 * of those values. Quotes are doubled during filling, so callers pass raw text; text escaped
 * beforehand would end up doubled twice. No state is kept between calls.
 */
#include "compare/ProfileScript.h"

#include <QStringList>

namespace compare {

namespace {
// Works on its own copy, so the caller's string is untouched. A = 'x' becomes A = ''x'', which
// PL/SQL reads back as the original text inside a quoted literal.
QString literal(QString v)
{
    return v.replace(u'\'', QStringLiteral("''"));
}
} // namespace

// Both forms share one skeleton, and patch switches the declarations, the drop block, the outline
// part and the final call together. The variables declared near the top must match those used in
// the call at the end.
QString profileTemplate(bool patch, bool categoryByUser)
{
    const QString category = categoryByUser ? QStringLiteral("    V_CATEGORY := '@CATEGORY@'; ")
                                            : QStringLiteral("    V_CATEGORY := 'DEFAULT'; ");
    QStringList l;
    l << QStringLiteral("DECLARE ") << QStringLiteral(" ")
      << QStringLiteral("    V_NAME          VARCHAR2(1000); -- up to 30 char.  ")
      << QStringLiteral("    V_CATEGORY      VARCHAR2(1000); -- up to 30 char.  ")
      << QStringLiteral("    V_DESC          VARCHAR2(1000);  ") << QStringLiteral("    V_SQL_FULLTEXT  CLOB;  ");
    // CREATE_SQL_PATCH is called as a function, so the patch form needs V_OUTVAL to take its
    // result; the profile import is a plain procedure call.
    if (patch) l << QStringLiteral("    V_HINT          CLOB;  ") << QStringLiteral("    V_OUTVAL        CLOB;  ");
    else l << QStringLiteral("    V_XML           CLOB;  ");
    l << QStringLiteral("     ") << QStringLiteral("BEGIN ") << QStringLiteral("     ")
      << QStringLiteral("    V_NAME := '@NAME@'; ") << category
      << QStringLiteral("    V_DESC := '@DESC@ AT '||TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'); ") << QStringLiteral("     ");
    // The prefix turns the drop block into SQL comments for a profile, where REPLACE => TRUE
    // already overwrites one of the same name. The patch call passes no such argument, so the old
    // patch is dropped first, and the exception handler lets the script go on when there is none.
    const QString c = patch ? QString() : QStringLiteral("--");
    const QString drop = patch ? QStringLiteral("DBMS_SQLDIAG.DROP_SQL_PATCH") : QStringLiteral("DBMS_SQLTUNE.DROP_SQL_PROFILE");
    l << c + QStringLiteral("    BEGIN") << c + QStringLiteral("        ") + drop + QStringLiteral("(V_NAME);")
      << c + QStringLiteral("    EXCEPTION") << c + QStringLiteral("    WHEN OTHERS THEN") << c + QStringLiteral("        NULL;")
      << c + QStringLiteral("    END;");
    l << QStringLiteral("    ------- SQL TEXT ----------------- ") << QStringLiteral("    V_SQL_FULLTEXT := '@SQLTEXT@'; ")
      << QStringLiteral("     ") << QStringLiteral("    ------- XML TEXT ----------------- ");
    l << (patch ? QStringLiteral("    V_HINT := '@HINT@';  ") : QStringLiteral("    V_XML := '@XML@';  "));
    l << QStringLiteral(" ") << QStringLiteral("     ")
      << QStringLiteral("--    DBMS_OUTPUT.PUT_LINE(SUBSTR(L_SQL_FULLTEXT,1,200));  ")
      << QStringLiteral("--    DBMS_OUTPUT.PUT_LINE(SUBSTR(V_XML,1,200));  ") << QStringLiteral("      ");
    if (patch) {
        l << QStringLiteral("     V_OUTVAL := DBMS_SQLDIAG.CREATE_SQL_PATCH( ") << QStringLiteral("        NAME => V_NAME,  ")
          << QStringLiteral("        SQL_TEXT => V_SQL_FULLTEXT,  ") << QStringLiteral("        HINT_TEXT => V_HINT,  ");
    } else {
        l << QStringLiteral("     DBMS_SQLTUNE.IMPORT_SQL_PROFILE( ") << QStringLiteral("        NAME => V_NAME,  ")
          << QStringLiteral("        REPLACE => TRUE,  ") << QStringLiteral("        SQL_TEXT => V_SQL_FULLTEXT,  ")
          << QStringLiteral("        PROFILE_XML => V_XML,  ") << QStringLiteral("        FORCE_MATCH => TRUE,  ");
    }
    // Oracle treats an empty string literal as null, so an empty @CATEGORY@ value ends up as
    // 'DEFAULT' through NVL.
    l << QStringLiteral("        CATEGORY => NVL(V_CATEGORY, 'DEFAULT'),  ") << QStringLiteral("        DESCRIPTION => V_DESC ")
      << QStringLiteral("     );  ") << QStringLiteral(" ") << QStringLiteral("END") << QStringLiteral(";");
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString profileName(const QString& stamp, const QString& baseSqlId)
{
    // Expects the stamp to begin with YYMMDD; anything after the sixth character is cut off. Two
    // scripts for one SQL ID on the same day therefore share a name, and the later one replaces
    // the earlier when run.
    return QStringLiteral("QXM_") + stamp.left(6) + u'_' + baseSqlId;
}

QString profileDesc(const QString& prjNm, const QString& afDbUser, const QString& baseSqlId, const QString& computerName)
{
    return prjNm + u'_' + afDbUser + u'_' + baseSqlId + QStringLiteral("Applied by ") + computerName;
}

QString fillProfileScript(const QString& tpl, const ProfileValues& v)
{
    // Each key begins and ends with "@" and none is the start of another, so their order does not
    // affect the match. A key the template does not hold, such as @HINT@ in the profile form, is
    // simply not used.
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("@NAME@"), literal(v.name)},       {QStringLiteral("@CATEGORY@"), literal(v.category)},
        {QStringLiteral("@SQLTEXT@"), literal(v.sqlText)}, {QStringLiteral("@XML@"), literal(v.xml)},
        {QStringLiteral("@HINT@"), literal(v.hint)},       {QStringLiteral("@DESC@"), literal(v.desc)},
    };
    // One pass over the template: at each "@" the placeholder that starts there, if any, is replaced.
    QString out;
    out.reserve(tpl.size() + v.sqlText.size() + v.xml.size() + v.hint.size() + 256);
    qsizetype i = 0;
    while (i < tpl.size()) {
        const qsizetype at = tpl.indexOf(u'@', i);
        if (at < 0) break;
        out += QStringView(tpl).mid(i, at - i);
        bool done = false;
        for (const auto& [key, value] : values) {
            if (QStringView(tpl).mid(at).startsWith(key)) {
                // The value goes straight to out and the scan resumes behind the key in tpl, so
                // SQL text containing "@NAME@" comes through unchanged.
                out += value;
                i = at + key.size();
                done = true;
                break;
            }
        }
        if (!done) {
            // An "@" that starts no key is kept, and the scan moves on by one character only, so a
            // key right behind it is still found: "@@NAME@" gives "@" followed by the name.
            out += u'@';
            i = at + 1;
        }
    }
    // Adds what follows the last "@" handled, or the whole template when it has none.
    out += QStringView(tpl).mid(i);
    return out;
}

} // namespace compare
