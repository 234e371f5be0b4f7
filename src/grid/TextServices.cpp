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
            frmLOG::s_ShowText(text, fixedFont ? frmLOG::Style::Fixed : frmLOG::Style::KeyColor, owner);
        };
        return d;
    }();
    return s;
}

} // namespace grid
