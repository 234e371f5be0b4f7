#include "WindowCheck.h"

#include "app/CheckBoxes.h"
#include "grid/FlexView.h"

#include "ShownText.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFrame>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTreeView>

namespace test {
namespace {

// Parts of a composite control (a combo's list, a view's viewport, a spin box's editor) are the
// control's own business: the control is looked at, its parts are not.
bool insideComposite(const QWidget* w, const QWidget* top)
{
    for (const QWidget* a = w->parentWidget(); a && a != top; a = a->parentWidget()) {
        if (qobject_cast<const QComboBox*>(a) || qobject_cast<const QAbstractSpinBox*>(a)
            || qobject_cast<const QMenuBar*>(a))
            return true;
        if (qobject_cast<const QAbstractScrollArea*>(a) && !qobject_cast<const QScrollArea*>(a)) return true;
    }
    return false;
}

bool skipped(const QWidget* w)
{
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QScrollBar*>(w)
           || qobject_cast<const QSizeGrip*>(w) || w->isWindow();
}

QString plainCaption(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

int textWidth(const QFont& f, const QString& text)
{
    const QFontMetrics fm(f);
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

QString name(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    const QVariant index = w->property("index");
    if (index.isValid()) n += QStringLiteral("(%1)").arg(index.toInt());
    return n;
}

QString hitName(const QWidget* w) { return w ? name(w) : QStringLiteral("nothing"); }

// The part of w a user sees, in the coordinates of top: inside all its parents and not under a widget
// stacked above it or above one of its parents. scrolledAway when a scroll area has it out of view.
QRegion visiblePart(const QWidget* w, const QWidget* top, bool* scrolledAway)
{
    *scrolledAway = false;
    QRegion r(QRect(w->mapTo(top, QPoint(0, 0)), w->size()));
    for (const QWidget* a = w; a && a != top; a = a->parentWidget()) {
        const QWidget* p = a->parentWidget();
        if (!p) break;
        const QRect pr(p == top ? QPoint(0, 0) : p->mapTo(top, QPoint(0, 0)), p->size());
        const QRegion before = r;
        r &= pr;
        if (r != before && qobject_cast<const QScrollArea*>(p->parentWidget())) *scrolledAway = true;
        const QObjectList& siblings = p->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(a)) + 1; i < siblings.size(); ++i) {
            const auto* s = qobject_cast<const QWidget*>(siblings[i]);
            if (s && !s->isWindow() && s->isVisible())
                r -= QRect(s->mapTo(top, QPoint(0, 0)), s->size());
        }
    }
    return r;
}

// The centre of the largest piece of a region
QPoint centreOf(const QRegion& r)
{
    QRect best;
    for (const QRect& piece : r)
        if (qint64(piece.width()) * piece.height() > qint64(best.width()) * best.height()) best = piece;
    return best.center();
}

struct Fit {
    QString text;
    int need = 0;
    int given = 0;
};

// Where w's parents cut it: the first parent (a frame, group, the window) whose shown area does not hold
// w's whole rectangle, in top's coordinates. Nothing inside a scroll area's viewport counts: the area
// can scroll to it.
const QWidget* clippingParent(const QWidget* w, const QWidget* top, QRect* mine, QRect* theirs)
{
    *mine = QRect(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (const auto* sa = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); sa && sa->viewport() == p) return nullptr;
        const QRect pr(p == top ? QPoint(0, 0) : p->mapTo(top, QPoint(0, 0)), p->size());
        if (!pr.contains(*mine)) {
            *theirs = pr;
            return p;
        }
        if (p == top) break;
    }
    return nullptr;
}

bool paintsBackground(const QWidget* f)
{
    return f->autoFillBackground() || f->testAttribute(Qt::WA_OpaquePaintEvent)
           || (f->testAttribute(Qt::WA_StyledBackground) && f->styleSheet().contains(QLatin1String("background")));
}

// A frame stacked over other controls of its parent: the first of them it covers, or nullptr.
const QWidget* coveredByFrame(const QWidget* f)
{
    const bool frame = qobject_cast<const QGroupBox*>(f) || f->metaObject() == &QFrame::staticMetaObject;
    const QWidget* p = f->parentWidget();
    if (!frame || !p) return nullptr;
    const QRect mine = f->geometry();
    const QObjectList& siblings = p->children();
    const qsizetype at = siblings.indexOf(const_cast<QWidget*>(f));
    for (qsizetype i = 0; i < at; ++i) {
        const auto* s = qobject_cast<const QWidget*>(siblings[i]);
        if (s && !s->isWindow() && s->isVisible() && !skipped(s) && mine.intersects(s->geometry())) return s;
    }
    return nullptr;
}

QString rectText(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// The caption a control shows and the width it needs and has for it; need 0 when there is nothing to judge.
QList<Fit> captionFits(const QWidget* w)
{
    QList<Fit> out;
    QStyle* st = w->style();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QString text = plainCaption(b->text());
        if (text.isEmpty()) return out;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (const auto* push = qobject_cast<const app::PushCheckBox*>(w)) {
            out << Fit{text, textWidth(w->font(), text), push->captionWidth()};
            return out;
        }
        if (const auto* wrap = qobject_cast<const app::WrapCheckBox*>(w)) {
            // A wrapping caption fits when its longest word fits the width and its lines the height.
            const QRect room = wrap->captionRect();
            int word = 0;
            for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) word = qMax(word, textWidth(w->font(), part));
            const QRect lines = QFontMetrics(w->font()).boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap, text);
            out << Fit{text, word, room.width()} << Fit{text + QStringLiteral(" (height)"), lines.height(), room.height()};
            return out;
        }
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(w)) element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(w)) element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(w)) return out;
        const int given = st->subElementRect(element, &opt, w).width();
        out << Fit{text, textWidth(w->font(), text) + icon, given};
        return out;
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull()) return out;
        const QString text = Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText
                                 ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                 : l->text();
        if (text.trimmed().isEmpty()) return out;
        int given = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0) given -= l->indent();
        else if (l->indent() < 0 && l->frameWidth() > 0) given -= QFontMetrics(l->font()).horizontalAdvance(QLatin1Char('x')) / 2;
        if (l->wordWrap()) {
            // A wrapped caption fits when its lines fit the height.
            const int need = l->heightForWidth(l->width());
            out << Fit{text + QStringLiteral(" (height)"), need, l->height()};
            return out;
        }
        out << Fit{text, textWidth(l->font(), text), given};
        return out;
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        const QString text = plainCaption(g->title());
        if (text.trimmed().isEmpty()) return out;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        const QRect label = st->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        out << Fit{text, textWidth(g->font(), text) + 2 * qMax(0, label.left()), g->width()};
        return out;
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        const QString text = c->currentText();
        if (text.isEmpty()) return out;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = text;
        const int given = st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        out << Fit{text, textWidth(c->font(), text) + 4, given};
        return out;
    }
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) {
        const auto* edit = s->findChild<QLineEdit*>();
        if (!edit || s->text().isEmpty()) return out;
        out << Fit{s->text(), textWidth(edit->font(), s->text()) + 1, edit->width() - 4};
        return out;
    }
    if (const auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        const QHeaderView* h = nullptr;
        if (const auto* t = qobject_cast<const QTableView*>(v)) h = t->horizontalHeader();
        else if (const auto* t = qobject_cast<const QTreeView*>(v)) h = t->header();
        if (!h || h->isHidden() || !v->model()) return out;
        const int margin = 2 * st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
            const QString text = v->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            QFont f = h->font();
            const QVariant hf = v->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            if (hf.canConvert<QFont>()) f = hf.value<QFont>();
            out << Fit{QStringLiteral("header ") + text, textWidth(f, text) + margin, h->sectionSize(i)};
        }
        return out;
    }
    return out;
}

// ---- Values: the IDs, hashes, figures, dates and stamps a box or a grid shows fit its room

// The kind of a shown value, told by its text alone; empty for names and free text.
QString valueKind(const QString& text)
{
    static const QRegularExpression sqlId(QStringLiteral("^(?=.*\\d)(?=.*[a-z])[0-9a-z]{13}$"));
    static const QRegularExpression hash(QStringLiteral("^(?=.*\\d)(?=.*[a-fA-F])[0-9a-fA-F]{8,}$"));
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d{6}-\\d{6}|\\d{4}[-/.]\\d{2}[-/.]\\d{2}([ T:]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?)$"));
    static const QRegularExpression number(QStringLiteral("^[-+]?(\\d{1,3}(,\\d{3})+|\\d+|(?=\\.\\d))(\\.\\d+)?$"));
    const QString t = text.trimmed();
    if (sqlId.match(t).hasMatch()) return QStringLiteral("SQL_ID");
    if (stamp.match(t).hasMatch()) return QStringLiteral("date");
    if (number.match(t).hasMatch()) return QStringLiteral("number");
    if (hash.match(t).hasMatch()) return QStringLiteral("hash");
    return {};
}

// A box shows its value whole when the text fits without scrolling; one fault per box.
QStringList boxValueFaults(const QLineEdit* e, const QString& who)
{
    const QString text = e->displayText();
    const QString kind = valueKind(text);
    if (kind.isEmpty()) return {};
    const int need = test::textNeed(e->font(), text), has = test::boxTextRoom(e);
    if (need <= has) return {};
    return {who + QStringLiteral(" value %1 (%2) needs %3 px, has %4").arg(text, kind).arg(need).arg(has)};
}

// A grid shows a value whole when the cell does not elide it; one fault per column, its widest value.
QStringList gridValueFaults(const QTableView* v, const QString& who)
{
    const QAbstractItemModel* m = v->model();
    if (!m) return {};
    const int rows = qMin(m->rowCount(), 2000);
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c) || v->horizontalHeader()->sectionSize(c) <= 0) continue;
        QString worst;
        int worstNeed = 0;
        for (int r = 0; r < rows; ++r) {
            if (v->isRowHidden(r) || v->rowHeight(r) <= 1) continue;
            const QModelIndex i = m->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            const QString kind = valueKind(text);
            if (kind.isEmpty()) continue;
            QFont f = v->font();
            if (const QVariant vf = i.data(Qt::FontRole); vf.canConvert<QFont>()) f = vf.value<QFont>().resolve(f);
            if (const int need = test::textNeed(f, text); need > worstNeed) {
                worstNeed = need;
                worst = QStringLiteral("%1 (%2)").arg(text, kind);
            }
        }
        if (const int has = test::cellTextRoom(v, c); worstNeed > has) {
            QString head = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (head.isEmpty()) head = QString::number(c);
            out << who + QStringLiteral(" value %1 in column %2 needs %3 px, has %4").arg(worst, head).arg(worstNeed).arg(has);
        }
    }
    return out;
}

QStringList valueFaults(const QWidget* w, const QString& who)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) return boxValueFaults(e, who);
    if (const auto* t = qobject_cast<const QTableView*>(w)) return gridValueFaults(t, who);
    return {};
}

} // namespace

WindowReport checkWindow(QWidget* top, const QString& label)
{
    WindowReport rep;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (skipped(w) || w->window() != top || !w->isVisible() || !w->isEnabled() || insideComposite(w, top)) continue;
        bool scrolledAway = false;
        const QRegion part = visiblePart(w, top, &scrolledAway);
        if (scrolledAway) continue;
        ++rep.controls;
        const QString who = label + QStringLiteral(": ") + name(w);
        if (part.isEmpty()) {
            const QRect inWindow = QRect(w->mapTo(top, QPoint(0, 0)), w->size()) & top->rect();
            rep.faults << who + (inWindow.isEmpty() ? QStringLiteral(" lies outside the window")
                                                    : QStringLiteral(" is covered by other controls: %1").arg(hitName(top->childAt(inWindow.center()))));
            continue;
        }
        QRect mine, theirs;
        if (const QWidget* clip = clippingParent(w, top, &mine, &theirs))
            rep.faults << who + QStringLiteral(" %1 is cut by %2 %3").arg(rectText(mine), hitName(clip), rectText(theirs));
        if (!paintsBackground(w))
            if (const QWidget* under = coveredByFrame(w))
                rep.faults << who + QStringLiteral(" lies over %1 and paints no background").arg(name(under));
        QWidget* hit = top->childAt(centreOf(part));
        if (hit != w && !(hit && w->isAncestorOf(hit)))
            rep.faults << who + QStringLiteral(" takes no click at its centre: %1 is there").arg(hitName(hit));
        if (qobject_cast<QStatusBar*>(w->parentWidget())) continue;   // status panels hold messages, not captions
        for (const Fit& f : captionFits(w))
            if (f.need > f.given)
                rep.faults << who + QStringLiteral(" \"%1\" needs %2 px, has %3").arg(f.text).arg(f.need).arg(f.given);
        rep.faults << valueFaults(w, who);
    }
    // A disabled box or grid still shows its values (greyed): they fit as well.
    for (QWidget* w : all)
        if (!skipped(w) && w->window() == top && w->isVisible() && !w->isEnabled() && !insideComposite(w, top))
            rep.faults << valueFaults(w, label + QStringLiteral(": ") + name(w));
    return rep;
}

// ---- controls reached by scrolling

namespace {

// The scroll areas whose content holds w, the outermost first
QList<QScrollArea*> scrollAreasAround(QWidget* w, const QWidget* top)
{
    QList<QScrollArea*> out;
    for (QWidget* a = w->parentWidget(); a && a != top; a = a->parentWidget())
        if (auto* sa = qobject_cast<QScrollArea*>(a); sa && sa->widget() && sa->widget()->isAncestorOf(w)) out.prepend(sa);
    return out;
}

// Scrolls sa as a user does until w shows whole (the least scroll that does), or, where w is larger than
// the view, until its middle shows in the middle of the view.
void scrollTo(QScrollArea* sa, const QWidget* w)
{
    const QWidget* content = sa->widget();
    const QRect r(w->mapTo(content, QPoint(0, 0)), w->size());
    const QSize view = sa->viewport()->size();
    const auto bring = [](QScrollBar* bar, int from, int length, int viewLength) {
        const int at = bar->value();
        if (length > viewLength) bar->setValue(from + length / 2 - viewLength / 2);
        else if (from < at) bar->setValue(from);
        else if (from + length > at + viewLength) bar->setValue(from + length - viewLength);
    };
    bring(sa->horizontalScrollBar(), r.left(), r.width(), view.width());
    bring(sa->verticalScrollBar(), r.top(), r.height(), view.height());
}

// What w's parents show of their own rectangles, in top's coordinates: a scroll area's viewport shows
// its part of the content, a frame its own rectangle.
QRect viewOf(const QWidget* w, const QWidget* top)
{
    QRect view = top->rect();
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        view &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return view;
}

} // namespace

WindowReport checkReach(QWidget* top, const QString& label)
{
    WindowReport rep;
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (skipped(w) || w->window() != top || !w->isVisible() || insideComposite(w, top)) continue;
        ++rep.controls;
        for (QScrollArea* sa : scrollAreasAround(w, top)) scrollTo(sa, w);
        const QString who = label + QStringLiteral(": ") + name(w);
        const QRect mine(w->mapTo(top, QPoint(0, 0)), w->size());
        const QRect view = viewOf(w, top);
        const bool fits = mine.width() <= view.width() && mine.height() <= view.height();
        if (fits ? !view.contains(mine) : !view.contains(mine.center())) {
            rep.faults << who + QStringLiteral(" %1 lies outside the view %2").arg(rectText(mine), rectText(view));
            continue;
        }
        if (!w->isEnabled()) continue;
        bool scrolledAway = false;
        const QRegion part = visiblePart(w, top, &scrolledAway);
        QWidget* hit = part.isEmpty() ? nullptr : top->childAt(centreOf(part));
        if (hit != w && !(hit && w->isAncestorOf(hit)))
            rep.faults << who + QStringLiteral(" takes no click at its centre: %1 is there").arg(hitName(hit));
    }
    return rep;
}

// ---- controls overlapped by a sibling

namespace {

// What shows nothing of its own: a plain container, a label without text or picture (a coloured band),
// a disabled empty box (a cover that keeps controls from the mouse). Standing on one cuts nothing of
// it, and laid over controls it is a panel put there on purpose.
bool blank(const QWidget* w)
{
    if (w->metaObject() == &QWidget::staticMetaObject) return true;
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty() && l->pixmap().isNull();
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return e && !e->isEnabled() && e->text().isEmpty();
}

// A control whose caption or value a sibling laid over it would cut. A label or text box that shows
// nothing (no text, no picture; a disabled empty box) has nothing to cut.
bool showsCaptionOrValue(const QWidget* w)
{
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)) return !blank(w);
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

// Where a control shows something, in its parent's coordinates. A label shows its text runs (words one
// blank apart; two blanks or more part runs, and the room between may hold other controls: a caption
// whose blanks frame the value boxes); any other control its whole rectangle.
QList<QRect> shownParts(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->wordWrap() || !l->pixmap().isNull()) return {w->geometry()};
    const QString text = Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText
                             ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                             : l->text();
    const QFontMetrics fm(l->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    const int height = int(lines.size()) * fm.lineSpacing();
    int top = room.top();
    if (a & Qt::AlignBottom) top = room.bottom() + 1 - height;
    else if (a & Qt::AlignVCenter) top = room.top() + (room.height() - height) / 2;
    static const QRegularExpression run(QStringLiteral("\\S+(?: \\S+)*"));
    QList<QRect> out;
    for (const QString& line : lines) {
        const int width = fm.horizontalAdvance(line);
        int left = room.left() + qMax(0, l->indent());
        if (a & Qt::AlignRight) left = room.right() + 1 - width;
        else if (a & Qt::AlignHCenter) left = room.left() + (room.width() - width) / 2;
        for (auto it = run.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out << QRect(left + fm.horizontalAdvance(line.left(m.capturedStart())), top, fm.horizontalAdvance(m.captured()),
                         fm.lineSpacing())
                       .translated(w->pos())
                       .intersected(w->geometry());   // the label clips what it has no room for
        }
        top += fm.lineSpacing();
    }
    return out;
}

bool shareRoom(const QWidget* a, const QWidget* b)
{
    if (!a->geometry().intersects(b->geometry())) return false;
    for (const QRect& x : shownParts(a))
        for (const QRect& y : shownParts(b))
            if (x.intersects(y)) return true;
    return false;
}

// A panel laid over an area on purpose: a frame or a blank box stacked above the controls it covers.
bool overlayPanel(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QFrame::staticMetaObject || blank(w);
}

} // namespace

WindowReport checkOverlaps(QWidget* top, const QString& label)
{
    WindowReport rep;
    const auto inScope = [top](const QWidget* w) {
        return !skipped(w) && w->window() == top && w->isVisible() && !w->size().isEmpty() && !insideComposite(w, top);
    };
    const auto rectIn = [top](const QWidget* w) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); };
    const QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!inScope(w) || !showsCaptionOrValue(w)) continue;
        ++rep.controls;
        const QObjectList& siblings = w->parentWidget()->children();
        const qsizetype mine = siblings.indexOf(w);
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            auto* s = qobject_cast<QWidget*>(siblings[i]);
            if (!s || s == w || !inScope(s) || !shareRoom(w, s)) continue;
            const bool above = i > mine;
            if (blank(s) || (above && overlayPanel(s))) continue;
            // A pair of two such controls is one fault, told once: the lower one is covered.
            if (!above && showsCaptionOrValue(s)) continue;
            rep.faults << label + QStringLiteral(": %1 %2 %3 %4 %5")
                                      .arg(name(w), rectText(rectIn(w)), above ? QStringLiteral("is covered by") : QStringLiteral("lies over"),
                                           name(s), rectText(rectIn(s)));
        }
    }
    return rep;
}

} // namespace test
