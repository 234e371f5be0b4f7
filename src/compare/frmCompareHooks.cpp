// The compare window's upward calls: the compare group of the program's hooks, and the entries the
// lower libraries reach compare by (the editor, the grid popup items, the reconnect and the repository
// login).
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

void frmCompare::installHooks()
{
    auto& c = app::hooks().compare;
    c.s_MousePoint = [this](int p) { s_MousePoint(p); };
    c.setOutText = [this](const QString& t) { setOutText(t); };
    c.appendOutText = [this](const QString& t) { setOutText(outText() + t); };
    c.outText = [this] { return outText(); };
    c.colorOut = [this] { mdSQL::s_SQLKeyColor(txtOut, 0, 0, false); };
    c.ownerWindow = [this] { return static_cast<QWidget*>(this); };
    c.setBusy = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(fgSQL), static_cast<QWidget*>(txtOut)}) {
            if (on) w->setCursor(Qt::WaitCursor);
            else w->unsetCursor();
        }
    };
    c.refresh = [this] { repaint(); };
    c.sqlR1Html = [this] { return sqltext::coloredHtml(txtSQLR1->document()); };
    c.setDebugText = [this](const QString& t) { sbDebugPanel2->setText(t); };
    c.focusOut = [this] { txtOut->setFocus(); };
    c.popupSql = [this](QString& side) { return f_GetSQL(QStringLiteral("POPUP"), side); };
}

namespace compare {

void installCompare()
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
}

} // namespace compare
