#include "app/Globals.h"
#include "app/mdEncDec.h"

namespace app {

void LastLogin::setPassword(const QString& plain) { pwdEnc_ = plain.isEmpty() ? QString() : mdEncDec::f_Encode(plain); }
QString LastLogin::password() const { return pwdEnc_.isEmpty() ? QString() : mdEncDec::f_Decode(pwdEnc_); }

bool versionAtLeast(const DbFacts& f, int oracleMajor, int tiberoRelease)
{
    bool ok = false;
    const int major = f.majorVer.trimmed().toInt(&ok);
    if (!ok) return true;
    if (f.dbType == QLatin1String("TIBERO")) return (major >= 100 ? major - 100 : major) >= tiberoRelease;
    return major >= oracleMajor;
}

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

#include "app/Dialogs.h"
#include "app/Hooks.h"

namespace app {
void Hooks::setCompareBusy(bool on) const
{
    if (compare.setBusy) compare.setBusy(on);
    else setBusy(on);
}

Hooks& hooks()
{
    static Hooks h;
    return h;
}
} // namespace app
