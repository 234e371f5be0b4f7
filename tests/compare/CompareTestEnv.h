#pragma once

// What the compare window's tests set up alike: the program-wide values the window reads when it loads
// and the two extra-condition templates it reads from the Config folder.

#include "TestEnv.h"

#include <QLatin1String>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>

namespace test {

// The repository owner, the base and Config folders of the test, keyword colours off.
inline void compareGlobals(ScopedGlobals& g, const QString& owner)
{
    g.g().gv_RepOwner = owner;
    g.g().gv_KeywordColor = false;
    g.g().gv_ConfigDir = g.path(QStringLiteral("Config"));
    g.g().gv_BaseDir = g.dir();
}

// The extra-condition templates, each holding one commented condition.
inline void writeAddConTemplates(ScopedGlobals& g)
{
    for (const char* f : {"AddCon.Creation.SQL", "AddCon.Select.SQL"})
        writeFile(g.path(QStringLiteral("Config/4.Tuning/") + QLatin1String(f)), "--  AND 1 = 1\r\n");
}

// What the user sees of a batch's progress bar as it moves: shown, inside its window and over the status
// bar, and nothing covering its centre. Empty when all of that holds, else what does not.
inline QString barSeen(const QProgressBar* bar, const QStatusBar* sb)
{
    QWidget* win = bar->window();
    if (!bar->isVisible()) return QStringLiteral("hidden at %1").arg(bar->value());
    const QRect r(bar->mapTo(win, QPoint(0, 0)), bar->size());
    const QRect s(sb->mapTo(win, QPoint(0, 0)), sb->size());
    if (!win->rect().contains(r) || !s.contains(r)) return QStringLiteral("not over the status bar at %1").arg(bar->value());
    const QWidget* hit = win->childAt(r.center());
    if (hit != bar && !bar->isAncestorOf(hit)) return QStringLiteral("covered at %1").arg(bar->value());
    return {};
}

} // namespace test
