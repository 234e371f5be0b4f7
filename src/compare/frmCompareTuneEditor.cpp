// The tuned SQL box's click (its marked-up text rendered, shown coloured in the output pane and put on
// the clipboard) and the Action menu's bulk update of SQL texts and binds.
#include "compare/frmCompare.h"

#include "compare/ClickRelay.h"
#include "compare/frmSQLLogic.h"
#include "compare/frmUpdSQLBind.h"
#include "compare/mdHTML.h"

#include "app/Globals.h"
#include "app/Text.h"
#include "sqltext/ColorDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>

#include <functional>

void frmCompare::wireEditor()
{
    txtTuneSQL->viewport()->installEventFilter(new compare::ClickRelay(txtTuneSQL, [this] { txtTuneSQL_Click(); }));
}

void frmCompare::txtTuneSQL_Click()
{
    app::gv().gv_ApplyTextBox = txtTuneSQL;
    // Only a colourer's fragment is rendered again: any other text, an SQL whose literals, names or
    // comments hold tags included, keeps its characters (which a save would otherwise store changed)
    // and its marks.
    if (compare::holdsSpanOrBr(txtTuneSQL->toPlainText())) mdHTML::s_HtmlToRich(txtTuneSQL);
    const QString html = sqltext::coloredHtml(txtTuneSQL->document());
    txtOut->setHtml(html);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* data = new QMimeData;
    data->setHtml(html);
    QString plain = app::crlfText(txtTuneSQL);
    plain.remove(QChar(0));
    data->setText(plain);
    QApplication::clipboard()->setMimeData(data);
}

void frmCompare::mnuUpdSQLBind_Click()
{
    frmUpdSQLBind::showFrom(this);
}
