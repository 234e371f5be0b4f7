/*
 * Shows the detail text of a clicked plan node in one frameless popup. s_ShowPlanNode builds the
 * text from the tree's current node, fills and colours the box, then hands over to s_PlaceShow,
 * which ties the popup to its plan window, moves it and shows it. A miss hides the popup and keeps
 * its size, while Escape or an empty text unloads it, so the next use builds a fresh one. Measures
 * are in twips and converted to pixels for the widget calls.
 */
#include "plan/frmShow.h"

#include "app/Widgets.h"
#include "grid/FlexGrid.h"
#include "plan/PlanText.h"
#include "plan/PlanTree.h"
#include "plan/frmPlan.h"
#include "sqltext/mdSQL.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

namespace {
// A QPointer turns null by itself when the popup is deleted, by its own close or together with the
// plan window that is its parent, so instance() does not return a stale address.
QPointer<frmShow>& shared()
{
    static QPointer<frmShow> p;
    return p;
}
} // namespace

frmShow* frmShow::instance(bool create)
{
    if (!shared() && create) shared() = new frmShow();
    return shared().data();
}

void frmShow::unload()
{
    if (frmShow* s = shared().data()) {
        // Cleared before the deferred delete, so that instance(true) in the same event builds a
        // new popup. The delete is deferred because the popup's own key handlers call this.
        shared().clear();
        s->hide();
        s->deleteLater();
    }
}

frmShow::frmShow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmShow"));
    setAttribute(Qt::WA_DeleteOnClose);
    cmdExpand = app::make<QPushButton>(this, "cmdExpand", QStringLiteral(">"));
    QFont f(QStringLiteral("굴림"), 9);
    f.setBold(true);
    cmdExpand->setFont(f);
    cmdExpand->setGeometry(0, 0, grid::twipsToPx(195), grid::twipsToPx(375));
    cmdExpand->setFocusPolicy(Qt::NoFocus);
    txtShow = app::make<QTextEdit>(this, "txtShow");
    txtShow->setGeometry(grid::twipsToPx(195), grid::twipsToPx(15), grid::twipsToPx(6825), grid::twipsToPx(2640));
    txtShow->setContextMenuPolicy(Qt::NoContextMenu);
    txtShow->installEventFilter(this);
    resize(grid::twipsToPx(7065), grid::twipsToPx(2700));
    connect(cmdExpand, &QPushButton::clicked, this, &frmShow::cmdExpand_Click);
}

frmPlan* frmShow::planWindow() const { return plan_.data(); }

void frmShow::setPlanWindow(frmPlan* w)
{
    // Reparenting hides a widget and, unless they are passed again, resets its window flags; the
    // caller therefore has to show the popup afterwards.
    plan_ = w;
    // owned by that window: it stays over it and goes when it closes
    if (parentWidget() != w) setParent(w, windowFlags());
}

int frmShow::widthTwips() const { return grid::pxToTwips(width()); }
int frmShow::heightTwips() const { return grid::pxToTwips(height()); }

void frmShow::cmdExpand_Click()
{
    // The caption is the only record of the state: ">" stands for narrow, "<" for wide.
    if (cmdExpand->text() == QLatin1String(">")) {
        cmdExpand->setText(QStringLiteral("<"));
        resize(grid::twipsToPx(13170), height());
    } else {
        resize(grid::twipsToPx(7245), height());
        cmdExpand->setText(QStringLiteral(">"));
    }
    if (plan_ && plan_->tvPlan) plan_->tvPlan->setFocus();
}

void frmShow::Form_Resize()
{
    const int w = widthTwips(), h = heightTwips();
    // Below its limit a direction is skipped and the box keeps its last size there. The starting
    // 7065 by 2700 gives 6825 by 2640, as set in the constructor.
    if (w >= 4000) txtShow->resize(grid::twipsToPx(w - 240), txtShow->height());
    if (h >= 2500) txtShow->resize(txtShow->width(), grid::twipsToPx(h - 60));
}

void frmShow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void frmShow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) { unload(); return; }
    QWidget::keyPressEvent(e);
}

bool frmShow::eventFilter(QObject* o, QEvent* e)
{
    // While the text box has the focus, keys reach it first, so Escape has to be caught here as
    // well.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        unload();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

namespace mdProc {

void s_ShowPlanNode(PlanTree* tree, bool hit, int x, int y, frmPlan* form, const QString& text1,
                    const QString& text2, const QString& text3, const QString& text4, bool ownText)
{
    if (!hit) {
        if (frmShow* s = frmShow::instance()) s->hide();
        return;
    }
    if (!tree) return;
    QString text;
    if (ownText) {
        text = plan::showNodeOwnText(text1);
    } else {
        QTreeWidgetItem* node = tree->currentItem();
        if (!node) return;
        const int idx = tree->indexOf(node);
        plan::ShowNode n;
        n.image = PlanTree::imageOf(node);
        n.text = node->text(0);
        n.parentImage = node->parent() ? PlanTree::imageOf(node->parent()) : QString();
        n.hasNext = tree->node(idx + 1) != nullptr;
        n.nextImage = PlanTree::imageOf(tree->node(idx + 1));
        n.afterNextImage = PlanTree::imageOf(tree->node(idx + 2));
        const auto t = plan::showNodeText(n, {text1, text2, text3, text4});
        if (!t) return;   // malformed detail text: the popup stays as it is
        text = *t;
    }
    if (text.isEmpty()) {
        frmShow::unload();
        return;
    }
    frmShow* s = frmShow::instance(true);
    s->txtShow->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    mdSQL::s_SQLKeyColor(s->txtShow, 0, 0, false);
    QTextCursor c = s->txtShow->textCursor();
    c.setPosition(0);
    s->txtShow->setTextCursor(c);
    // The limit lies between the two widths of cmdExpand_Click, 7245 and 13170, so the caption
    // fits a reused popup as well as a new one.
    s->cmdExpand->setText(s->widthTwips() > 8000 ? QStringLiteral("<") : QStringLiteral(">"));
    s_PlaceShow(form, tree, x, y);
    tree->setFocus();
}

void s_PlaceShow(frmPlan* form, PlanTree* tree, int x, int y)
{
    frmShow* s = frmShow::instance(true);
    if (!form) return;
    s->setPlanWindow(form);
    const QPoint tl = plan::placeShow(grid::pxToTwips(form->x()), grid::pxToTwips(form->y()), grid::pxToTwips(x),
                                      grid::pxToTwips(y), s->heightTwips(), grid::pxToTwips(form->y()),
                                      grid::pxToTwips(form->height()));
    (void)tree;
    s->move(grid::twipsToPx(tl.x()), grid::twipsToPx(tl.y()));
    s->show();
}

} // namespace mdProc
