#include "sqltext/LayoutHold.h"
#include "sqltext/ColorDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>

namespace sqltext {

// A document without a page size is not laid out: its layout drops the lines of changed blocks and
// stops there. Setting the size back lays the whole document out anew.
LayoutHold::LayoutHold(std::initializer_list<QTextEdit*> boxes)
{
    held_.reserve(boxes.size());
    for (QTextEdit* box : boxes) {
        if (!box) continue;
        QTextDocument* doc = box->document();
        // A layout still under way would go on at no width: finish it first.
        doc->documentLayout()->documentSize();
        held_.push_back({box, doc, doc->pageSize(), box->updatesEnabled()});
        box->setUpdatesEnabled(false);
        doc->setPageSize(QSizeF(0, 0));
        holdColorLayout(doc, true);
    }
}

LayoutHold::~LayoutHold()
{
    for (auto h = held_.rbegin(); h != held_.rend(); ++h) {
        if (h->doc) holdColorLayout(h->doc, false);
        if (h->doc && h->doc->pageSize().isNull()) {
            h->doc->setPageSize(h->page);
            h->doc->documentLayout()->documentSize();
        }
        if (h->box) h->box->setUpdatesEnabled(h->updates);
    }
}

} // namespace sqltext
