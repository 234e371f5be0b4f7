#include "grid/TextServices.h"

#include "sqltext/frmLOG.h"
#include "sqltext/mdSQL.h"

namespace grid {

TextServices& textServices()
{
    static TextServices s = [] {
        TextServices d;
        d.keyColor = [](QTextEdit* box) { mdSQL::s_SQLKeyColor(box, 0, 0, false); };
        d.getBindVal = [](const QString& bindData) { return mdSQL::f_GetBindVal(bindData, 0); };
        d.showLog = [](const QString& text, bool fixedFont, QWidget* owner) {
            // The grids' requests leave the Log Monitor's window state (maximised, minimised) as it is.
            frmLOG* w = frmLOG::instance();
            w->setLogText(text);
            if (fixedFont) w->mnuFontFixed_Click();
            else mdSQL::s_SQLKeyColor(w->txtLog, 0, 0, false);
            w->showFor(owner, true);
        };
        return d;
    }();
    return s;
}

} // namespace grid
