/*
 * Parses HTML text into a flat tree of element and text nodes in one forward pass, tolerating
 * broken markup. Nodes refer to each other by index (parent, first, last, next), while text and
 * style values lie in one shared character pool that a node addresses by start and length. The
 * constructor does all the parsing, with a stack of open elements deciding where a new node is
 * attached; children and innerText then walk the finished links. Character references are decoded
 * on the way into the pool, except in raw text such as scripts.
 */
#include "compare/HtmlParser.h"

#include <QHash>

namespace compare::html {

namespace {

bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// The no-break space is left out, so it separates neither attributes nor tag names.
bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Elements without content: they get a node but are not put on the open stack, so what follows
// becomes their sibling. The tag must already be in lower case.
bool isVoid(const QString& tag)
{
    static const QStringList v = {QStringLiteral("br"),   QStringLiteral("img"),   QStringLiteral("hr"),
                                  QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link"),
                                  QStringLiteral("wbr"),  QStringLiteral("area"),  QStringLiteral("base"),
                                  QStringLiteral("col"),  QStringLiteral("embed"), QStringLiteral("param"),
                                  QStringLiteral("source"), QStringLiteral("track")};
    return v.contains(tag);
}

// Inside these elements a "<" starts no tag until the matching end tag. The constructor still
// decodes references in textarea and title, and takes the others literally.
bool isRawText(const QString& tag)
{
    return tag == u"script" || tag == u"style" || tag == u"textarea" || tag == u"title" || tag == u"xmp";
}

const QHash<QString, QString>& namedRefs()
{
    // The look-up is case-sensitive, so "&LT;" is not found and stays text.
    static const QHash<QString, QString> m = {
        {QStringLiteral("lt"), QStringLiteral("<")},       {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("copy"), QString(QChar(0xA9))},    {QStringLiteral("reg"), QString(QChar(0xAE))},
        {QStringLiteral("middot"), QString(QChar(0xB7))},  {QStringLiteral("ndash"), QString(QChar(0x2013))},
        {QStringLiteral("mdash"), QString(QChar(0x2014))}, {QStringLiteral("lsquo"), QString(QChar(0x2018))},
        {QStringLiteral("rsquo"), QString(QChar(0x2019))}, {QStringLiteral("ldquo"), QString(QChar(0x201C))},
        {QStringLiteral("rdquo"), QString(QChar(0x201D))}, {QStringLiteral("hellip"), QString(QChar(0x2026))},
        {QStringLiteral("tab"), QStringLiteral("\t")},     {QStringLiteral("times"), QString(QChar(0xD7))}};
    return m;
}

// Names a browser also takes without the closing ";"
bool legacyRef(QStringView name)
{
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"quot" || name == u"nbsp"
        || name == u"copy" || name == u"reg";
}

} // namespace

qsizetype afterPreStart(QStringView rest)
{
    if (rest.startsWith(u"\r\n")) return 2;
    return rest.startsWith(u'\n') || rest.startsWith(u'\r') ? 1 : 0;
}

// Decodes one reference at pos. A consumed count of 0 means there is none and the "&" is plain
// text, so callers must test the count and not the returned string.
QString decodeReference(QStringView t, qsizetype pos, qsizetype* consumed)
{
    *consumed = 0;
    const qsizetype n = t.size();
    if (pos >= n || t[pos] != u'&' || pos + 1 >= n) return {};
    qsizetype i = pos + 1;
    if (t[i] == u'#') {
        ++i;
        const bool hex = i < n && (t[i] == u'x' || t[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        char32_t v = 0;
        bool big = false;
        for (; i < n; ++i) {
            const QChar c = t[i];
            int d;
            if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
            else if (hex && c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
            else break;
            // Once the value has passed 0x10FFFF it is no longer added to, so it cannot wrap round
            // to a valid character. The remaining digits are still consumed.
            if (!big) v = v * (hex ? 16 : 10) + char32_t(d);
            if (v > 0x10FFFF) big = true;
        }
        if (i == digits) return {};   // "&#" or "&#x" without digits: plain text
        // The ";" is optional after a number: "&#65;" and "&#65" both give "A", consuming 5 and 4
        // characters.
        if (i < n && t[i] == u';') ++i;
        *consumed = i - pos;
        // Zero, surrogate values and numbers beyond Unicode become the replacement character, yet
        // count as consumed.
        if (big || v == 0 || (v >= 0xD800 && v <= 0xDFFF)) return QString(QChar(0xFFFD));
        // Not QString::fromUcs4: it takes a leading U+FEFF for a byte-order mark and drops it.
        if (QChar::requiresSurrogates(v)) {
            const QChar pair[2] = {QChar(QChar::highSurrogate(v)), QChar(QChar::lowSurrogate(v))};
            return QString(pair, 2);
        }
        return QString(QChar(char16_t(v)));
    }
    qsizetype j = i;
    while (j < n && j - i < 32 && (isAsciiLetter(t[j]) || (t[j] >= u'0' && t[j] <= u'9'))) ++j;
    // An "&" followed by something other than a letter or digit, as in "a & b", stays text.
    if (j == i) return {};
    const QStringView name = t.mid(i, j - i);
    // The whole run of letters and digits must be a known name. "&lt=5" reads as "<=5", but "&ltx"
    // looks up "ltx", finds nothing and stays text.
    const auto it = namedRefs().constFind(name.toString());
    if (it == namedRefs().constEnd()) return {};
    if (j < n && t[j] == u';') {
        *consumed = j + 1 - pos;
        return *it;
    }
    // Other names need the ";": "&hellip" without it remains as written.
    if (!legacyRef(name)) return {};
    *consumed = j - pos;
    return *it;
}

QString decodeText(QStringView t)
{
    if (!t.contains(u'&')) return t.toString();
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == u'&') {
            qsizetype used = 0;
            const QString r = decodeReference(t, i, &used);
            // A failed decode falls through, copies the "&" itself and moves on by one character,
            // so the loop advances in either case.
            if (used > 0) {
                out += r;
                i += used;
                continue;
            }
        }
        out += t[i++];
    }
    return out;
}

Document::Document(const QString& html)
{
    // At most one element per "<" and one text node beside it: reserved once, the nodes never move.
    nodes_.reserve(size_t(html.count(u'<')) * 2 + 2);
    // Decoding does not lengthen text: the shortest references have three characters and give at
    // most two. The source length is therefore enough for the pool.
    pool_.reserve(html.size());
    QHash<QString, int> tagIds;
    // Gives each distinct tag name a number, the index of its entry in tags_. Names arrive in
    // lower case, so equal numbers mean equal tags.
    auto tagId = [&](const QString& name) {
        auto it = tagIds.constFind(name);
        if (it != tagIds.constEnd()) return *it;
        tags_.push_back(name);
        return *tagIds.insert(name, int(tags_.size()) - 1);
    };
    Node body;
    body.type = Node::Element;
    body.tag = tagId(QStringLiteral("body"));
    nodes_.push_back(body);
    // Entry 0 is the body node made above. The stack is not emptied below it, so open.back() is
    // valid throughout.
    std::vector<int> open{0};   // open elements, innermost last
    std::vector<int> openCount;  // open elements by tag number, so a stray end tag costs nothing
    const QStringView s(html);
    const qsizetype n = s.size();

    auto addNode = [&](const Node& nd) {
        const int id = int(nodes_.size());
        const int parent = open.back();
        // The links are set after the push, by index, with the innermost open element as parent.
        // The parent's last child makes appending possible without walking the chain.
        nodes_.push_back(nd);
        nodes_.back().parent = parent;
        Node& p = nodes_[size_t(parent)];
        if (p.last >= 0) nodes_[size_t(p.last)].next = id;
        else p.first = id;
        p.last = id;
        return id;
    };
    // Appends to the pool; returns where it begins
    auto store = [&](QStringView raw, bool decode) {
        const int at = int(pool_.size());
        if (decode && raw.contains(u'&')) pool_ += decodeText(raw);
        else pool_ += raw;
        return at;
    };
    auto addText = [&](QStringView raw, bool decode) {
        if (raw.isEmpty()) return;
        const Node& parent = nodes_[size_t(open.back())];
        // Neighbouring text joins the text node before it, as a parser would make one node of it.
        if (parent.last >= 0) {
            Node& prev = nodes_[size_t(parent.last)];
            // A node describes one unbroken stretch of the pool, so joining needs the earlier text
            // to end exactly where the pool ends. "a<!-- x -->b" thus gives a single text node
            // "ab".
            if (prev.type == Node::Text && prev.from + prev.length == pool_.size()) {
                const int at = store(raw, decode);
                prev.length += int(pool_.size()) - at;
                return;
            }
        }
        Node t;
        t.type = Node::Text;
        t.from = store(raw, decode);
        t.length = int(pool_.size()) - t.from;
        addNode(t);
    };

    // Text waits between textFrom and i, and is stored when markup is met. A branch that consumes
    // markup moves both; one that takes a "<" as text moves i alone.
    qsizetype i = 0, textFrom = 0;
    while (i < n) {
        if (s[i] != u'<') {
            ++i;
            continue;
        }
        const qsizetype lt = i;
        const QChar c1 = lt + 1 < n ? s[lt + 1] : QChar();
        if (c1 == u'!' || c1 == u'?' || (c1 == u'/' && lt + 2 < n && !isAsciiLetter(s[lt + 2]) && s[lt + 2] != u'>')) {
            // Comment, doctype, processing instruction or a bogus end tag: dropped up to its end.
            addText(s.mid(textFrom, lt - textFrom), true);
            qsizetype end;
            // A comment runs to "-->" and may contain ">", while the other constructs end at the
            // first ">". Without an end, either takes the rest of the input.
            if (s.mid(lt, 4) == u"<!--") {
                end = s.indexOf(u"-->", lt + 4);
                end = end < 0 ? n : end + 3;
            } else {
                end = s.indexOf(u'>', lt + 2);
                end = end < 0 ? n : end + 1;
            }
            i = textFrom = end;
            continue;
        }
        if (c1 == u'/' && lt + 2 < n && s[lt + 2] == u'>') {   // "</>": dropped
            addText(s.mid(textFrom, lt - textFrom), true);
            i = textFrom = lt + 3;
            continue;
        }
        const bool endTag = c1 == u'/';
        const qsizetype nameFrom = lt + (endTag ? 2 : 1);
        // In "a < b" the "<" is stepped over and textFrom stays, so it ends up in the surrounding
        // text. A "</" at the very end of the input is treated alike.
        if (nameFrom >= n || !isAsciiLetter(s[nameFrom])) {   // a "<" that starts no tag is text
            ++i;
            continue;
        }
        addText(s.mid(textFrom, lt - textFrom), true);
        qsizetype j = nameFrom;
        while (j < n && !isSpace(s[j]) && s[j] != u'/' && s[j] != u'>') ++j;
        const QString tag = s.mid(nameFrom, j - nameFrom).toString().toLower();

        // Attributes up to the closing ">"; a tag that never closes ends the text without a node.
        QStringView style;
        bool hasStyle = false, closed = false, selfClosing = false;
        while (j < n) {
            while (j < n && isSpace(s[j])) ++j;
            if (j >= n) break;
            if (s[j] == u'>') {
                closed = true;
                ++j;
                break;
            }
            // A slash closes the tag just when ">" follows directly; elsewhere between attributes
            // it is skipped.
            if (s[j] == u'/') {
                ++j;
                if (j < n && s[j] == u'>') {
                    selfClosing = true;
                    closed = true;
                    ++j;
                    break;
                }
                continue;
            }
            const qsizetype an = j;
            ++j;   // a name may begin with "=" or a quote; take at least one character
            while (j < n && !isSpace(s[j]) && s[j] != u'/' && s[j] != u'>' && s[j] != u'=') ++j;
            const QStringView attrName = s.mid(an, j - an);
            while (j < n && isSpace(s[j])) ++j;
            // Stays empty for an attribute without "=". Otherwise it is a view into the source,
            // still undecoded.
            QStringView value;
            if (j < n && s[j] == u'=') {
                ++j;
                while (j < n && isSpace(s[j])) ++j;
                if (j < n && (s[j] == u'"' || s[j] == u'\'')) {
                    const QChar q = s[j];
                    const qsizetype vFrom = j + 1;
                    qsizetype vEnd = s.indexOf(q, vFrom);
                    // A missing closing quote makes the value take the rest of the input, so the
                    // tag counts as not closed below.
                    if (vEnd < 0) vEnd = n;
                    value = s.mid(vFrom, vEnd - vFrom);
                    j = vEnd < n ? vEnd + 1 : n;
                } else {
                    // An unquoted value may contain slashes: in "<a href=x/>" the value is "x/"
                    // and the tag is not self-closing.
                    const qsizetype vFrom = j;
                    while (j < n && !isSpace(s[j]) && s[j] != u'>') ++j;
                    value = s.mid(vFrom, j - vFrom);
                }
            }
            // The first style attribute wins. Other attributes are parsed so that the tag's end is
            // found correctly, then dropped.
            if (!endTag && !hasStyle && attrName.compare(u"style", Qt::CaseInsensitive) == 0) {
                style = value;
                hasStyle = true;
            }
        }
        if (!closed) {
            i = textFrom = n;
            break;
        }
        i = textFrom = j;
        const int id = tagId(tag);
        // Keeps openCount indexable for a tag number that was just handed out.
        if (size_t(id) >= openCount.size()) openCount.resize(size_t(id) + 1, 0);

        if (endTag) {
            if (tag == u"br") {   // "</br>" reads as a line break
                Node br;
                br.type = Node::Element;
                br.tag = id;
                addNode(br);
                continue;
            }
            // Closes the innermost open element of that name and everything inside it; a stray end
            // tag is dropped.
            if (openCount[size_t(id)] == 0) continue;
            // For "<b><i>x</b>" this pops the i, then the b. The count checked above guarantees
            // that a matching element is on the stack, so the loop ends at it and leaves the root.
            while (open.size() > 1) {
                const int t = nodes_[size_t(open.back())].tag;
                --openCount[size_t(t)];
                open.pop_back();
                if (t == id) break;
            }
            continue;
        }
        Node el;
        el.type = Node::Element;
        el.tag = id;
        // An element uses from and length for its decoded style value, a text node for its text.
        if (hasStyle) {
            el.from = store(style, true);
            el.length = int(pool_.size()) - el.from;
        }
        const int node = addNode(el);
        // A self-closing slash is honoured on every tag, so "<div/>" takes no children and what
        // follows is its sibling.
        if (isVoid(tag) || selfClosing) continue;
        if (isRawText(tag)) {
            // Text up to the matching end tag, taken as it stands
            const QString close = QStringLiteral("</") + tag;
            qsizetype end = j;
            for (;;) {
                end = s.indexOf(close, end, Qt::CaseInsensitive);
                if (end < 0) break;
                const qsizetype after = end + close.size();
                // The name must end here, or a longer one would match: "</scripts>" does not close
                // a script, and the search goes on behind it.
                if (after >= n || isSpace(s[after]) || s[after] == u'>' || s[after] == u'/') break;
                end = after;
            }
            // Pushed just long enough for addText to attach the text to this element. It is popped
            // at once, so openCount needs no change.
            open.push_back(node);
            addText(s.mid(j, (end < 0 ? n : end) - j), tag == u"textarea" || tag == u"title");
            open.pop_back();
            // Without an end tag the rest of the input has become the element's text, and parsing
            // stops.
            if (end < 0) {
                i = textFrom = n;
                break;
            }
            // Anything between the end tag's name and its ">" is skipped.
            const qsizetype gt = s.indexOf(u'>', end);
            i = textFrom = gt < 0 ? n : gt + 1;
            continue;
        }
        open.push_back(node);
        // Must match the push above: the end tag branch decrements once for each element it pops.
        ++openCount[size_t(id)];
        // A line break right after a pre start tag only lays out the source: it is no text.
        if (tag == u"pre" || tag == u"listing") i = textFrom = j + afterPreStart(s.mid(j));
    }
    // Stores the text behind the last tag. After an unclosed tag or raw element textFrom equals n,
    // so nothing is added.
    addText(s.mid(textFrom, n - textFrom), true);
}

// Direct children in document order, text nodes included; empty when there are none. The index
// must be that of an existing node.
std::vector<int> Document::children(int i) const
{
    std::vector<int> out;
    for (int c = nodes_[size_t(i)].first; c >= 0; c = nodes_[size_t(c)].next) out.push_back(c);
    return out;
}

// Joins the text nodes below the element in document order, script and style text included.
// Elements add nothing themselves, so a br gives no line break. A text node as argument returns
// its own text.
QString Document::innerText(int element) const
{
    QString out;
    // Depth first without recursion: down to the first child, else on to the next, else back up.
    const int root = element;
    // An element without children starts at -1, skips the loop and gives an empty string.
    int c = nodes_[size_t(root)].type == Node::Text ? root : nodes_[size_t(root)].first;
    if (c == root) return text(root).toString();
    while (c >= 0) {
        const Node& nd = nodes_[size_t(c)];
        if (nd.type == Node::Text) out += text(c);
        if (nd.first >= 0) {
            c = nd.first;
            continue;
        }
        while (c >= 0 && c != root && nodes_[size_t(c)].next < 0) c = nodes_[size_t(c)].parent;
        // Climbing stops at the root before its own next link is read, so text of the root's
        // siblings stays out.
        if (c < 0 || c == root) break;
        c = nodes_[size_t(c)].next;
    }
    return out;
}

} // namespace compare::html
