// Compare's upward calls, registered in one place (installCompare): the entries the lower libraries
// reach compare by (the editor, the grid popup items, the reconnect and the repository login) and the
// compare group of the program's hooks that reaches the window.
#include "compare/frmCompare.h"

#include "compare/frmSQL.h"

#include "app/Hooks.h"
#include "grid/FlexView.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextEdit>

namespace compare {

namespace {
// The compare group of app::hooks() that reaches the window: its pointer, output pane, busy look and row SQL
void installWindowHooks(frmCompare* w)
{
    auto& c = app::hooks().compare;
    c.s_MousePoint = [w](int p) { w->s_MousePoint(p); };
    c.setOutText = [w](const QString& t) { w->setOutText(t); };
    c.appendOutText = [w](const QString& t) { w->setOutText(w->outText() + t); };
    c.outText = [w] { return w->outText(); };
    c.colorOut = [w] { mdSQL::s_SQLKeyColor(w->txtOut, 0, 0, false); };
    c.ownerWindow = [w] { return static_cast<QWidget*>(w); };
    c.setBusy = [w](bool on) {
        for (QWidget* x : {static_cast<QWidget*>(w), static_cast<QWidget*>(w->fgSQL), static_cast<QWidget*>(w->txtOut)}) {
            if (on) x->setCursor(Qt::WaitCursor);
            else x->unsetCursor();
        }
    };
    c.refresh = [w] { w->repaint(); };
    c.sqlR1Html = [w] { return sqltext::coloredHtml(w->txtSQLR1->document()); };
    c.setDebugText = [w](const QString& t) { w->sbDebugPanel2->setText(t); };
    c.focusOut = [w] { w->txtOut->setFocus(); };
    c.popupSql = [w](QString& side) { return w->f_GetSQL(QStringLiteral("POPUP"), side); };
}
} // namespace

void installCompare(frmCompare* window)
{
    installEditor();
    frmCompare::installGridPopup();
    sqltext::services().compareRepLogin = [] { frmCompare::instance()->cmdCnR1_Click(); };
    app::hooks().compare.reconnect = [](const QString& role) {
        frmCompare* w = frmCompare::instance();
        if (role.startsWith(QLatin1Char('R'))) w->cmdCnR1_Click();
        else if (role == QLatin1String("AS")) w->cmdCnA1_Click();
        else if (role.startsWith(QLatin1String("TO"))) w->cmdCnT1_Click();
    };
    if (window) installWindowHooks(window);
}

} // namespace compare
