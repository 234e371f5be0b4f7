/*
 * Builds the query for project names and turns its result into list entries with a selected index;
 * separate helpers handle tnsnames.ora paths. Use the same mode for both steps: a stored "[ALL]"
 * comes out of the table only for COMPARE, while for REPLAY the entry is added here.
 */
#include "repository/ProjectList.h"
#include "repository/RepSchema.h"

namespace repo {

QString projectListSql(const QString& mode, const QString& owner)
{
    const QString t = qualified(owner, QLatin1String(tab::PrjInfo));
    if (mode == QLatin1String("COMPARE"))
        return QStringLiteral("SELECT DISTINCT PRJ_NM FROM ") + t
               + QStringLiteral(" T ORDER BY DECODE(PRJ_NM,'[ALL]','1', 'ZZ'||PRJ_NM) ");
    return QStringLiteral("SELECT DISTINCT PRJ_NM FROM ") + t
           + QStringLiteral(" T WHERE UPPER(TRIM(PRJ_NM)) <> '[ALL]' ORDER BY 1");
}

ProjectList projectListEntries(const QStringList& names, const QString& mode, const QString& previous)
{
    const QString all = QLatin1String(dom::AllProjects);
    const bool replay = mode == QLatin1String("REPLAY");
    ProjectList r;
    if (replay && !names.isEmpty()) r.entries << all;
    for (const QString& n : names)
        if (!n.isEmpty()) r.entries << n;
    // A previous "[ALL]" is not restored; it falls through to the default choice, as does a
    // project that is no longer listed.
    if (!previous.isEmpty() && previous != all) {
        r.selected = int(r.entries.indexOf(previous));
        if (r.selected >= 0) return r;
    }
    if (replay) {
        // REPLAY with P1 and P2 gives "[ALL]", P1, P2 and selects index 1, the first real project.
        if (r.entries.size() > 1) r.selected = 1;
        else if (!r.entries.isEmpty()) r.entries.removeFirst();   // a lone "[ALL]" never stays
        return r;
    }
    if (r.entries.size() > 1) r.selected = r.entries.first() == all ? 1 : 0;
    else if (r.entries.size() == 1) r.selected = 0;
    return r;
}

QString tnsFolderOf(const QString& storedPath)
{
    QString p = storedPath;
    // Anything from an embedded NUL onwards is dropped first, so a separator behind it cannot
    // count.
    if (const int nul = p.indexOf(QChar(0)); nul >= 0) p.truncate(nul);
    const int at = qMax(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    return at < 0 ? QString() : p.left(at + 1);
}

bool isAcceptableTnsChoice(const QString& fileName)
{
    const QString f = fileName.trimmed();
    return f.contains(QStringLiteral("tnsnames.ora"), Qt::CaseInsensitive)
           && (f.contains(QLatin1Char('\\')) || f.contains(QLatin1Char('/')));
}

} // namespace repo
