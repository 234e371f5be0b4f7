#include "grid/FormWidgets.h"

#include "app/Widgets.h"
#include "grid/FlexGrid.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace grid::form {

int px(int twips) { return twipsToPx(twips); }
int tw(int pixels) { return pxToTwips(pixels); }

void at(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}
void setLeft(QWidget* w, int left) { w->move(px(left), w->y()); }
void setTop(QWidget* w, int top) { w->move(w->x(), px(top)); }
void setWidth(QWidget* w, int width) { w->resize(px(width), w->height()); }
void setHeight(QWidget* w, int height) { w->resize(w->width(), px(height)); }

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

void setBack(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setFore(QWidget* w, const QColor& c)
{
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

QLabel* label(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* x = app::make<QLabel>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QCheckBox* check(QWidget* p, const char* name, const QString& text, int l, int t, int w, bool on)
{
    auto* x = app::make<QCheckBox>(p, name, text);
    x->setChecked(on);
    at(x, l, t, w, 285);
    return x;
}
QLineEdit* edit(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* x = app::make<QLineEdit>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QComboBox* combo(QWidget* p, const char* name, int l, int t, int w, bool editable)
{
    auto* x = app::make<QComboBox>(p, name);
    x->setEditable(editable);
    if (editable) x->setInsertPolicy(QComboBox::NoInsert);
    at(x, l, t, w, 315);
    return x;
}
QPushButton* button(QWidget* p, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* x = app::make<QPushButton>(p, name, text);
    at(x, l, t, w, h);
    return x;
}
QTextEdit* rich(QWidget* p, const char* name, int l, int t, int w, int h)
{
    auto* x = app::make<QTextEdit>(p, name);
    x->setAcceptRichText(true);
    at(x, l, t, w, h);
    return x;
}
QDateTimeEdit* picker(QWidget* p, const char* name, int l, int t, int w)
{
    auto* x = app::make<QDateTimeEdit>(p, name);
    x->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    x->setCalendarPopup(true);
    at(x, l, t, w, 315);
    return x;
}
QGroupBox* frame(QWidget* p, const char* name, const QString& title, int l, int t, int w, int h)
{
    auto* x = app::make<QGroupBox>(p, name, title);
    at(x, l, t, w, h);
    // A frame covers what lies under it, as the legacy frame did: one brought to the front over a grid
    // or a panel shows its own background, not theirs.
    x->setAutoFillBackground(true);
    return x;
}

void widenInRows(const QList<QPair<QWidget*, int>>& needs)
{
    QHash<QWidget*, QList<QPair<QWidget*, int>>> byParent;
    for (const auto& n : needs)
        if (n.first && n.first->parentWidget() && n.first->width() < n.second) byParent[n.first->parentWidget()] << n;
    for (auto it = byParent.cbegin(); it != byParent.cend(); ++it) {
        QList<QWidget*> row;
        QHash<QWidget*, QRect> designed;
        for (QObject* o : it.key()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) {
                row << w;
                designed.insert(w, w->geometry());
            }
        for (const auto& n : it.value()) n.first->resize(n.second, n.first->height());
        // Left to right: a control's place is final before it pushes its neighbours.
        std::stable_sort(row.begin(), row.end(), [&](QWidget* a, QWidget* b) { return designed[a].left() < designed[b].left(); });
        for (qsizetype i = 0; i < row.size(); ++i) {
            const QRect a = designed[row[i]];
            const int reach = row[i]->geometry().right();
            for (qsizetype j = i + 1; j < row.size(); ++j) {
                const QRect b = designed[row[j]];
                if (b.left() <= a.right() || b.bottom() < a.top() || b.top() > a.bottom()) continue;
                const int left = reach + 1 + qMin(b.left() - a.right() - 1, 6);
                if (row[j]->x() < left) row[j]->move(left, row[j]->y());
            }
        }
    }
}

namespace {

// On a client that scrolls, a wheel turn over a list, number or date box the user is not working in (it
// does not have the focus) scrolls the window, as it does over the rest of the client: the box keeps its
// value, and such boxes take the focus from a click or Tab only, not from the wheel. Where the client does
// not scroll, every box takes the wheel as it always has.
class WheelGuard : public QObject {
public:
    explicit WheelGuard(QScrollArea* area) : QObject(area), area_(area)
    {
        setObjectName(QStringLiteral("wheelGuard"));
        area->installEventFilter(this);
    }

    // Watches the boxes on the client, and gives them their focus from the wheel back where the client
    // no longer scrolls.
    void refresh()
    {
        QWidget* client = area_->widget();
        if (!client) return;
        const QSize room = client->minimumSize();
        const bool scrolls = room.width() > area_->width() || room.height() > area_->height();
        QList<QWidget*> boxes;
        for (QComboBox* b : client->findChildren<QComboBox*>()) boxes << b;
        for (QAbstractSpinBox* b : client->findChildren<QAbstractSpinBox*>()) boxes << b;
        for (QWidget* b : std::as_const(boxes)) {
            if (!b->property(kGuarded).toBool()) {
                b->setProperty(kGuarded, true);
                b->installEventFilter(this);
            }
            if (scrolls && b->focusPolicy() == Qt::WheelFocus) {
                b->setProperty(kWheelFocus, true);
                b->setFocusPolicy(Qt::StrongFocus);
            } else if (!scrolls && b->property(kWheelFocus).toBool()) {
                b->setProperty(kWheelFocus, false);
                b->setFocusPolicy(Qt::WheelFocus);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == area_) {
            if (event->type() == QEvent::Resize) refresh();
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        auto* box = static_cast<QWidget*>(watched);
        if (box->hasFocus()) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint d = wheel->angleDelta();
        const QScrollBar* bar = std::abs(d.x()) > std::abs(d.y()) ? area_->horizontalScrollBar() : area_->verticalScrollBar();
        if (bar->maximum() <= bar->minimum()) return false;
        // Not for the box: the turn goes on to its parents, and the area scrolls.
        event->ignore();
        return true;
    }

private:
    static constexpr const char* kGuarded = "zvWheelGuarded";
    static constexpr const char* kWheelFocus = "zvWheelFocus";
    QScrollArea* area_;
};

WheelGuard* wheelGuardOf(QScrollArea* area)
{
    return dynamic_cast<WheelGuard*>(area->findChild<QObject*>(QStringLiteral("wheelGuard"), Qt::FindDirectChildrenOnly));
}

} // namespace

QWidget* scrolledClient(QMainWindow* window, const char* name)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(name) + QLatin1String("Area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // No control of its own: a click between the controls and Tab leave the focus to the controls.
    area->setFocusPolicy(Qt::NoFocus);
    auto* client = new QWidget;
    client->setObjectName(QLatin1String(name));
    area->setWidget(client);
    new WheelGuard(area);
    window->setCentralWidget(area);
    return client;
}

void fitClient(QWidget* client)
{
    const QRect shown = client->childrenRect();
    const QSize room = shown.isEmpty() ? QSize(0, 0) : QSize(std::max(0, shown.right() + 1), std::max(0, shown.bottom() + 1));
    QWidget* viewport = client->parentWidget();
    auto* area = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
    if (client->minimumSize() != room) {
        client->setMinimumSize(room);
        // The area sizes its content when it lays itself out; a new least size is taken now, not at its next resize.
        if (area) area->setWidgetResizable(true);
    }
    if (WheelGuard* guard = area ? wheelGuardOf(area) : nullptr) guard->refresh();
}

} // namespace grid::form
