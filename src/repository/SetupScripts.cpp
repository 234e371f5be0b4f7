/*
 * Builds the repository's setup scripts purely as text, without reading files or showing windows.
 * A menu kind goes through kindFileNames and kindParams, a dialog choice through dialogFileNames
 * and dialogParams; either pair yields the file list and settings that assembleScript works from.
 * The order of a list is the order in which its SQL appears in the script. The grant file has to
 * stay first, since assembleScript resolves grant markers only in the entry at position 0.
 */
#include "repository/SetupScripts.h"

#include <QDir>

namespace repo {

namespace {
const QString CRLF = QStringLiteral("\r\n");

QString grantFile() { return QStringLiteral("0.Grant Prv.SQL"); }
QString grantFileTibero() { return QStringLiteral("0.Grant Prv.Tibero.SQL"); }

// Serves both Tibero menu kinds and the dialog. The list is not in numeric order: file 8 stands
// before file 3, whereas the Oracle list puts 8 near the end. Keep the sequence rather than
// sorting by name.
QStringList tiberoFiles()
{
    return {grantFileTibero(),
            QStringLiteral("1.1.Capture Table.SQL"),
            QStringLiteral("1.2.AddOn Table.SQL"),
            QStringLiteral("1.3.Logging Object.SQL"),
            QStringLiteral("1.4.Project_Info.SQL"),
            QStringLiteral("1.6.TempTable 4 OnTheFly.Tibero.SQL"),
            QStringLiteral("2.Get SQL_Hash.function.Tibero.V5SP1.SQL"),
            QStringLiteral("8.Get Clob function.Tibero.V5SP1.SQL"),
            QStringLiteral("3.SQL Capture procedure.Tibero.V5SP1.SQL"),
            validateFileName()};
}

// Gives 112 characters, two dashes and 110 asterisks, so SQL reads the whole rule as a comment.
QString ruleLine() { return QStringLiteral("--") + QString(110, QLatin1Char('*')); }

// "[tbs]" becomes a tablespace clause; without a tablespace setting there is no clause at all, as a
// bare "tablespace" would break every CREATE that carries it.
QString tbsClause(const QString& tablespace)
{
    return tablespace.trimmed().isEmpty() ? QString() : QStringLiteral("tablespace ") + tablespace;
}
}

QString validateFileName() { return QStringLiteral("99.Object Valid Check.SQL"); }
QString objectListFileName() { return QStringLiteral("_OBJECT LIST_.SQL"); }
QString dropFileName() { return QStringLiteral("100.Drop Object.SQL"); }
QString webUiAdminOwner() { return QStringLiteral("QXM_ADMIN"); }

std::optional<RepKind> repKindFromText(const QString& k)
{
    // The comparison is case-sensitive: "ORACLE_All" is known, while "ORACLE_ALL" falls through to
    // nullopt.
    if (k == QLatin1String("ORACLE_All")) return RepKind::OracleAll;
    if (k == QLatin1String("ORACLE_CAPTURE")) return RepKind::OracleCapture;
    if (k == QLatin1String("TIBERO_All")) return RepKind::TiberoAll;
    if (k == QLatin1String("TIBERO_CAPTURE")) return RepKind::TiberoCapture;
    if (k == QLatin1String("WEBUI_ADMIN")) return RepKind::WebUiAdmin;
    if (k == QLatin1String("SAMPLE")) return RepKind::Sample;
    return std::nullopt;
}

QStringList kindFileNames(RepKind kind)
{
    switch (kind) {
    case RepKind::OracleAll:
    case RepKind::OracleCapture: {
        // The Oracle kinds borrow the dialog's list, so a file added there reaches the menu
        // commands as well.
        CrRepChoice c;
        c.captureOnly = kind == RepKind::OracleCapture;
        return dialogFileNames(c);
    }
    case RepKind::TiberoAll:
    case RepKind::TiberoCapture: return tiberoFiles();
    // assembleScript skips the three empty names, so the script has a single section, the grant
    // file.
    case RepKind::WebUiAdmin: return {grantFile(), QString(), QString(), QString()};
    case RepKind::Sample: return {};
    }
    return {};
}

AssemblyParams kindParams(RepKind kind, const QString& owner, const QString& repTbs)
{
    AssemblyParams p;
    p.owner = owner;
    p.tablespace = repTbs;
    p.wrapper = true;
    if (kind == RepKind::TiberoCapture) {
        p.tibero = true;
        // SYSAUX in any case, with or without blanks around it, becomes USR. Other settings pass
        // unchanged, and a blank one later makes tbsClause drop the clause.
        if (repTbs.trimmed().toUpper() == QLatin1String("SYSAUX")) p.tablespace = QStringLiteral("USR");
    }
    if (kind == RepKind::WebUiAdmin) {
        p.adminGrant = true;
        // Replaces whatever owner was passed; s_RepCR passes an empty one for this kind.
        p.owner = webUiAdminOwner();
    }
    return p;
}

QString createdName(const QString& fileName)
{
    QString n = fileName;
    // Removes every ".SQL" in the name, not just the ending: "1.4.Project_Info.SQL" gives
    // "1.4.Project_Info".
    return n.remove(QStringLiteral(".SQL"), Qt::CaseInsensitive);
}

QString missingFileLine(const QString& name)
{
    // The leading dashes make this an SQL comment, so it can stand in for a file's text without
    // causing a statement error.
    return QStringLiteral("-- !!! Setup file not found: ") + name + QStringLiteral(" (nothing created from it)");
}

// Joins the files under banners, then fills the placeholders over the joined text, and adds the
// terminal wrapper last. Each missing file is recorded in the result and leaves a marker line.
// With an empty list only the wrapper or two line breaks remain.
Assembly assembleScript(const QList<SetupFile>& files, const AssemblyParams& p,
                        const std::function<void(const QString&)>& progress)
{
    Assembly a;
    QString s;
    for (int i = 0; i < files.size(); ++i) {
        const SetupFile& f = files[i];
        if (f.name.isEmpty()) continue;
        if (progress) progress(QStringLiteral("Getting... ") + f.name);
        const QString banner = CRLF + ruleLine() + CRLF + QStringLiteral("--**  ") + f.name + CRLF + ruleLine() + CRLF;
        QString body = f.text;
        if (!f.found) {
            a.missing << f.name;
            body = missingFileLine(f.name);
        }
        // In the first file " @;" marks a system privilege grant and " #;" an object grant. "to
        // [user] @;" becomes "to [user] with admin option;" when adminGrant is set and "to
        // [user];" otherwise. The markers are not valid SQL, so they must go in either case.
        if (i == 0) {
            body.replace(QStringLiteral(" @;"), p.adminGrant ? QStringLiteral(" with admin option;") : QStringLiteral(";"));
            body.replace(QStringLiteral(" #;"), p.adminGrant ? QStringLiteral(" with grant option;") : QStringLiteral(";"));
        }
        s += banner + body + CRLF + CRLF + QStringLiteral("exec dbms_output.put_line('Created :: ")
             + createdName(f.name) + QStringLiteral("');") + CRLF + CRLF;
    }
    if (p.tibero) {
        // This runs after the loop so that it also comments out the put_line calls the loop has
        // just appended, not only those inside the files.
        s.replace(QStringLiteral("exec dbms_output"), QStringLiteral("-- exec dbms_output"), Qt::CaseInsensitive);
        s.replace(QStringLiteral("execute dbms_stats.gather_table_stats"),
                  QStringLiteral("-- execute dbms_stats.gather_table_stats"), Qt::CaseInsensitive);
    }
    s.replace(QStringLiteral("[tbs]"), tbsClause(p.tablespace), Qt::CaseInsensitive);
    s.replace(QStringLiteral("[user]"), p.owner, Qt::CaseInsensitive);
    // "[user]" includes its opening bracket, so the replacement above leaves "[admin_user]" alone.
    // Without fillAdminUser that placeholder stays in the script.
    if (p.fillAdminUser) s.replace(QStringLiteral("[admin_user]"), p.owner, Qt::CaseInsensitive);
    // Objects written with the SYSTEM schema move to the chosen owner: with SCOTT,
    // "SYSTEM.QXM$SQL" becomes "SCOTT.QXM$SQL".
    s.replace(QStringLiteral("SYSTEM."), p.owner + QLatin1Char('.'), Qt::CaseInsensitive);
    if (p.wrapper) {
        QString head;
        for (const char* l : {"set SERVEROUTPUT on", "set linesize 200", "set pagesize 30", "col owner for A20",
                              "col object_name for A25", "col object_type for A15", "col STATUS for A10",
                              "col SIZE_MB for 9999", "col LAST_DDL_TIME for A20", "col TCNT for 99",
                              "col DCNT for 99"})
            head += QLatin1String(l) + CRLF;
        // The wrapper is added after all replacements, so they cannot alter its lines. The spool
        // opens before the first section and closes after the last, so the log covers the output
        // of the whole script.
        s = head + QStringLiteral("spool create_obj.log") + CRLF + CRLF + s + CRLF + CRLF + QStringLiteral("spool off") + CRLF;
    } else {
        s = CRLF + s + CRLF;
    }
    a.script = s;
    return a;
}

QString assemblyStatusText(const Assembly& a)
{
    if (a.missing.isEmpty()) return QStringLiteral("Getting Complete!");
    // Two missing files give "Getting Incomplete! 2 setup file(s) missing".
    return QStringLiteral("Getting Incomplete! %1 setup file(s) missing").arg(a.missing.size());
}

QString missingFilesMessage(const QStringList& names, const QString& folder)
{
    return QStringLiteral("다음 설치 파일을 찾을 수 없습니다. 스크립트가 완전하지 않습니다.") + CRLF
           + QStringLiteral("폴더 : ") + QDir::toNativeSeparators(folder) + CRLF + CRLF + names.join(CRLF);
}

QString validateScript(const QString& checkText, const QString& listText)
{
    return checkText + CRLF + CRLF + listText;
}

QString dropScript(const QString& dropText, const QString& repTbs, const QString& repOwner)
{
    QString t = dropText;
    // Uses the same tablespace rule as the creation script, but does not redirect the SYSTEM
    // schema; only the two placeholders are filled.
    t.replace(QStringLiteral("[tbs]"), tbsClause(repTbs), Qt::CaseInsensitive);
    t.replace(QStringLiteral("[user]"), repOwner, Qt::CaseInsensitive);
    return QStringLiteral("set SERVEROUTPUT on ") + CRLF + CRLF + t;
}

QStringList dialogFileNames(const CrRepChoice& c)
{
    // WebUI Admin is tested first and wins over Tibero. Both return early, so captureOnly,
    // webUiObjects and the owner affect only the Oracle list.
    if (c.webUiAdmin)
        return {grantFile(), QStringLiteral("1.1.Table for WebUI Admin.SQL"), validateFileName()};
    if (c.tibero) return tiberoFiles();
    // The add-on tables hold the capture window's conditions and SQL_ID lists: capture-only needs them too.
    QStringList l{grantFile(), QStringLiteral("1.1.Capture Table.SQL"), QStringLiteral("1.2.AddOn Table.SQL")};
    l << QStringLiteral("1.3.Logging Object.SQL") << QStringLiteral("1.4.Project_Info.SQL");
    // The comparison is exact, so the owner has to arrive in upper case for SYSTEM to leave this
    // file out.
    if (c.owner != QLatin1String("SYSTEM")) l << QStringLiteral("1.5.Explan Table.SQL");
    l << QStringLiteral("1.6.TempTable 4 OnTheFly.Oracle.SQL") << QStringLiteral("2.Get SQL_Hash.function.Oracle.SQL")
      << QStringLiteral("3.SQL Capture procedure.Oracle.SQL") << QStringLiteral("5.Get SQL_Plan function.SQL");
    // Capture-only drops these two. A full list for an owner other than SYSTEM has 14 files, or 15
    // with the WebUI objects; capture-only for SYSTEM has 11.
    if (!c.captureOnly)
        l << QStringLiteral("6.Get SQL_Profile function.SQL") << QStringLiteral("7.Get Plan_Hash function.SQL");
    l << QStringLiteral("8.Get Clob function.Oracle.SQL");
    if (c.webUiObjects) l << QStringLiteral("1.1.Capture Table for WebUI.SQL");
    l << validateFileName();
    return l;
}

AssemblyParams dialogParams(const CrRepChoice& c)
{
    AssemblyParams p;
    p.owner = c.owner;
    // Taken as given, with no Tibero substitution here; tiberoTablespace is the separate step for
    // that.
    p.tablespace = c.tablespace;
    p.adminGrant = c.webUiAdmin;
    p.tibero = c.tibero;   // a Tibero choice keeps its effect under WebUI Admin too
    p.fillAdminUser = true;
    p.wrapper = c.osTerminal;
    return p;
}

QString tiberoTablespace(const QString& entry)
{
    const QString t = entry.trimmed().toUpper();
    // An empty entry, USER and SYSAUX all become USR, so " user " gives USR. Another name is
    // returned exactly as typed, with its case and blanks.
    if (t.isEmpty() || t == QLatin1String("USER") || t == QLatin1String("SYSAUX")) return QStringLiteral("USR");
    return entry;
}

QList<EncPair> encodePairs()
{
    // Each entry holds the status text, the source and the target. The .Enc targets are the
    // sources of decodePairs, which writes .Dec files, so a round trip never overwrites the files
    // it started from.
    return {{QStringLiteral("Encoding ...Capture Procedure.Oracle"), QStringLiteral("3.SQL Capture procedure.Oracle.SQL"),
             QStringLiteral("3.SQL Capture procedure.Enc.SQL")},
            {QStringLiteral("Encoding ...Get_Clob function."), QStringLiteral("8.Get Clob function.SQL"),
             QStringLiteral("8.Get Clob function.Enc.SQL")}};
}

QList<EncPair> decodePairs()
{
    return {{QStringLiteral("Decoding ...Capture Procedure."), QStringLiteral("3.SQL Capture procedure.Enc.SQL"),
             QStringLiteral("3.SQL Capture procedure.Dec.SQL")},
            {QStringLiteral("Decoding ...Get_Clob function."), QStringLiteral("8.Get Clob function.Enc.SQL"),
             QStringLiteral("8.Get Clob function.Dec.SQL")}};
}

} // namespace repo
