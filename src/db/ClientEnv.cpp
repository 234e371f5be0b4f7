#include "db/ClientEnv.h"

#include <sql.h>
#include <sqlext.h>

namespace db {

void setClientLanguage()
{
    if (qEnvironmentVariableIsEmpty("NLS_LANG")) qputenv("NLS_LANG", "AMERICAN_AMERICA.AL32UTF8");
    if (qEnvironmentVariableIsEmpty("TB_NLS_LANG")) qputenv("TB_NLS_LANG", "UTF8");
}

QStringList odbcDataSources()
{
    QStringList out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    for (const SQLUSMALLINT first : {SQLUSMALLINT(SQL_FETCH_FIRST_USER), SQLUSMALLINT(SQL_FETCH_FIRST_SYSTEM)}) {
        QStringList part;
        SQLUSMALLINT dir = first;
        SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
        SQLCHAR desc[512];
        SQLSMALLINT nameLen = 0, descLen = 0;
        while (SQL_SUCCEEDED(SQLDataSources(env, dir, name, sizeof name, &nameLen, desc, sizeof desc, &descLen))) {
            const QString n = QString::fromUtf8(reinterpret_cast<const char*>(name)).trimmed();
            if (!n.isEmpty() && !out.contains(n) && !part.contains(n)) part << n;
            dir = SQL_FETCH_NEXT;
        }
        part.sort(Qt::CaseInsensitive);
        out += part;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

} // namespace db
