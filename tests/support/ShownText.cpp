/*
 * Measures in pixels the width a text needs and the room a line edit or table column leaves for
 * it, taking frame, margin and cursor sizes from the widget's own style.
 */
#include "ShownText.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <cmath>

namespace test {

// Rounding up matters at the edge: an advance of 40.2 needs 41, so it does not pass as fitting 40.
int textNeed(const QFont& f, const QString& text) { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text))); }

int boxTextRoom(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    const QRect contents = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    // 100 px of contents and a 1 px cursor leave 100 - 4 - 1 - 1 = 94.
    return contents.width() - 2 * 2 - 1 - e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e);
}

int cellTextRoom(const QTableView* v, int column)
{
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    return v->horizontalHeader()->sectionSize(column) - margin - (v->showGrid() ? 1 : 0);
}

} // namespace test
