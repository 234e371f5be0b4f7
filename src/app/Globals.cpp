#include "app/Globals.h"
#include "app/mdEncDec.h"

namespace app {

void LastLogin::setPassword(const QString& plain) { pwdEnc_ = plain.isEmpty() ? QString() : mdEncDec::f_Encode(plain); }
QString LastLogin::password() const { return pwdEnc_.isEmpty() ? QString() : mdEncDec::f_Decode(pwdEnc_); }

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
