#include "app/Globals.h"

namespace app {
namespace {
Globals g_default;
Globals* g_current = &g_default;
}

Globals& gv() { return *g_current; }

Globals* setGlobals(Globals* g)
{
    Globals* old = g_current;
    g_current = g ? g : &g_default;
    return old;
}

} // namespace app

#include "app/Hooks.h"

namespace app {
Hooks& hooks()
{
    static Hooks h;
    return h;
}
} // namespace app
