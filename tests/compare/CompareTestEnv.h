#pragma once

// What the compare window's tests set up alike: the program-wide values the window reads when it loads
// and the two extra-condition templates it reads from the Config folder.

#include "TestEnv.h"

#include <QLatin1String>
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

} // namespace test
