#pragma once

#include <QString>

// The SQL profile / SQL patch script of a compare row: the template in its two forms and its filling.
// The values go in once, over the template text only: a value that holds a placeholder keeps it.
namespace compare {

// The template, lines each ending with CR LF. patch: DBMS_SQLDIAG.CREATE_SQL_PATCH with the hint text,
// else DBMS_SQLTUNE.IMPORT_SQL_PROFILE with the outline XML; categoryByUser: V_CATEGORY takes the
// "@CATEGORY@" value (the TO-BE DB user), else 'DEFAULT'.
QString profileTemplate(bool patch, bool categoryByUser);

struct ProfileValues {
    QString name;       // profileName()
    QString category;   // the row's AF_DBUSER
    QString desc;       // profileDesc()
    QString sqlText;    // the row's full AS-IS SQL text
    QString xml;        // the outline XML (profile form)
    QString hint;       // the outline hint text (patch form)
};

// "QXM_" + YYMMDD of the stamp + "_" + BASE_SQL_ID
QString profileName(const QString& stamp, const QString& baseSqlId);
// PRJ_NM + "_" + AF_DBUSER + "_" + BASE_SQL_ID + "Applied by " + computer name
QString profileDesc(const QString& prjNm, const QString& afDbUser, const QString& baseSqlId, const QString& computerName);
// Every placeholder of the template replaced by its value as a quoted literal's content (each "'"
// doubled); placeholders inside values are not looked at again.
QString fillProfileScript(const QString& tpl, const ProfileValues& v);

} // namespace compare
