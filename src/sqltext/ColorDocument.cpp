#include "sqltext/ColorDocument.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <array>

namespace sqltext {
namespace {

// Colours of the classes 1..10, as the colour table lists them; 0 is no colour of its own.
std::array<QTextCharFormat, 11> classFormats()
{
    static const QRgb rgb[] = {qRgb(0, 0, 255),   qRgb(255, 0, 0),     qRgb(255, 0, 0),     qRgb(255, 0, 0),
                               qRgb(0, 170, 240), qRgb(200, 120, 100), qRgb(255, 0, 255),   qRgb(128, 128, 128),
                               qRgb(0, 255, 0),   qRgb(0, 0, 0)};
    std::array<QTextCharFormat, 11> f;
    for (int k = 1; k <= 10; ++k) f[size_t(k)].setForeground(QColor(rgb[k - 1]));
    return f;
}

bool isRedWord(QStringView w)
{
    return w == u"decode" || w == u"DECODE" || w == u"sum" || w == u"SUM" || w == u"Sum";
}

} // namespace

void fillColorDocument(QTextDocument* doc, const QString& text, const std::vector<SqlParser::Token>& tokens, int mode)
{
    if (!doc) return;
    static const std::array<QTextCharFormat, 11> formats = classFormats();
    doc->clear();
    QTextCursor cur(doc);
    cur.beginEditBlock();
    const QStringView s(text);
    // Runs of one colour are joined, so each block gets as few fragments as it has colour changes.
    QString pending;
    int pendingCls = -1;
    auto flush = [&] {
        if (!pending.isEmpty()) cur.insertText(pending, formats[size_t(std::max(pendingCls, 0))]);
        pending.clear();
    };
    for (const SqlParser::Token& t : tokens) {
        const QStringView run = s.mid(t.start, t.length);
        int cls = t.cls;
        if (cls == 10 && run.startsWith(u'"')) cls = 8;
        else if (cls == 10 && mode == 0 && isRedWord(run)) cls = 3;
        if (cls != pendingCls) {
            flush();
            pendingCls = cls;
        }
        qsizetype from = 0;
        for (qsizetype i = 0; i < run.size(); ++i) {
            const char16_t c = run[i].unicode();
            if (c != u'\r' && c != u'\n') continue;
            pending += run.mid(from, i - from);
            flush();
            cur.insertBlock();
            if (c == u'\r' && i + 1 < run.size() && run[i + 1] == u'\n') ++i;
            from = i + 1;
        }
        pending += run.mid(from);
    }
    flush();
    cur.endEditBlock();
}

} // namespace sqltext
