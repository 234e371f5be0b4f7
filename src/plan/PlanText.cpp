/*
 * Derives everything a plan tree shows or copies as text from three kinds of string: a node's
 * label, its short image key and its packed entry, whose fields are parted by "@#@", "$$$" and
 * "@cmt@". From these come the popup text, object names for lookups, the whole plan as plain text
 * and the highlight decision. The functions hold no state of their own; the one argument written
 * back is pntDialog's remembered. Two results are made to be passed on: keyActWord's cleaned word
 * suits keyActSplit, and pntThreshold's parsed input is what pntMark compares each label with.
 */
#include "plan/PlanText.h"

#include "sqltext/mdSQL.h"

namespace plan {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool isGI(const QString& image) { return image == QLatin1String("g") || image == QLatin1String("i"); }

// Gives the whole string when the mark is absent, so callers can cut without testing first.
QString beforeFirst(const QString& s, const QString& what)
{
    const qsizetype p = s.indexOf(what);
    return p < 0 ? s : s.left(p);
}

std::optional<double> number(const QString& s)
{
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}
} // namespace

ClickPanels clickPanels(int index, const QString& key, const QString& entry)
{
    ClickPanels r;
    // The comment runs from the first "@cmt@" (5 characters, hence c + 5) to a second one, or to
    // the end of the entry if there is none.
    if (const qsizetype c = entry.indexOf(QLatin1String("@cmt@")); c >= 0)
        r.panel2 = beforeFirst(entry.mid(c + 5), QStringLiteral("@cmt@"));
    // The part of the key before "KEY" goes into the head: index 7 with key "12KEY3" gives
    // "[7:12]", and a key without "KEY" gives "[7:]".
    const qsizetype k = key.indexOf(QLatin1String("KEY"));
    const QString prefix = k < 0 ? QString() : key.left(k);
    const QString head = QStringLiteral("[") + QString::number(index) + QLatin1Char(':') + prefix + QLatin1Char(']');
    if (const qsizetype d = entry.indexOf(QLatin1String("$$$")); d >= 0)
        r.panel1 = head + QLatin1Char(' ') + entry.left(d).trimmed();
    else
        r.panel1 = head + QLatin1Char(' ') + key;
    return r;
}

PopupAction popupDecision(const QString& entry, const QString& nextEntry, const QString& image)
{
    // Text in either entry outranks the image; entries holding only blanks count as empty.
    if (!entry.trimmed().isEmpty() || !nextEntry.trimmed().isEmpty()) return PopupAction::ShowEntries;
    if (image.isEmpty() || image.startsWith(QLatin1Char('P'))) return PopupAction::ShowNodeTexts;
    return PopupAction::Close;
}

TvEnable tvEnable(const QString& image, const QString& dbType)
{
    TvEnable e;
    e.segItems = isGI(image);
    // Any other database type leaves oracleItems at the value TvEnable starts with.
    if (dbType == QLatin1String("ORACLE")) e.oracleItems = true;
    else if (dbType == QLatin1String("TIBERO")) e.oracleItems = false;
    return e;
}

// A non-blank selection is taken as it is; otherwise the word is grown outwards from the caret,
// left to a blank or line feed and right to a blank, carriage return or line feed.
QString caretWord(const QString& text, const QString& selText, int selStart)
{
    QString w;
    if (!selText.trimmed().isEmpty()) {
        w = selText.trimmed();
    } else {
        // Clamped because the scans below index the text directly, and a caret position may be
        // negative or past the end.
        const qsizetype c = qBound(qsizetype(0), qsizetype(selStart), text.size());
        qsizetype b = 0;
        for (qsizetype i = c - 1; i >= 0; --i)
            if (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\n')) { b = i + 1; break; }
        // the box's plain text ends its lines with a bare line feed where the rich text had CR LF
        qsizetype e = text.size();
        // Starts one character before the caret, so a caret directly behind a blank stops on that
        // blank and leaves e one less than b.
        for (qsizetype i = qMax<qsizetype>(c - 1, 0); i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == QLatin1Char(' ') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) { e = i; break; }
        }
        // The guard matters: with e below b the length would be -1, which mid() reads as "up to
        // the end", returning the rest of the text instead of nothing.
        w = e > b ? text.mid(b, e - b) : QString();
        w = w.trimmed().remove(QLatin1Char(',')).trimmed();
    }
    // A selection can span lines; its breaks are dropped without a blank in their place, so the
    // lines run together.
    w.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return w.trimmed();
}

// Strips quotes and white space anywhere in the word, then one leading comma: ,"HR"."EMP" becomes
// HR.EMP.
QString keyActWord(const QString& word)
{
    QString w = word;
    w.remove(QLatin1Char(' ')).remove(QLatin1Char('"')).remove(QLatin1Char('\t'))
        .remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    w = w.trimmed();
    if (w.startsWith(QLatin1Char(','))) w = w.mid(1).trimmed();
    return w;
}

// Splits at the first dot only, so "a.b.c" gives owner A and name B.C. Without a dot the owner is
// empty. Both halves are upper-cased, even if the name was written in mixed case.
OwnerName keyActSplit(const QString& w)
{
    const qsizetype d = w.indexOf(QLatin1Char('.'));
    if (d < 0) return {QString(), w.trimmed().toUpper()};
    return {w.left(d).trimmed().toUpper(), w.mid(d + 1).trimmed().toUpper()};
}

QString segmentKind(const QString& t)
{
    if (t == QLatin1String("TABLE PARTITION")) return QStringLiteral("PART_TABLE");
    if (t == QLatin1String("INDEX PARTITION")) return QStringLiteral("PART_INDEX");
    return t;
}

// ---- node popup ----
namespace {
// Pieces of one entry: q becomes the bracketed header, a and f the two formatted blocks, p the
// input of projectionBlock.
struct Parsed { QString q, a, f, p; };

// Reads "q$$$x$$$a@#@f@#@p"; the middle "$$$" part and any later "@#@" fields are ignored. A blank
// entry is valid and gives four empty strings, while one with too few parts gives nullopt.
std::optional<Parsed> parseEntry(const QString& t)
{
    if (t.trimmed().isEmpty()) return Parsed{};
    const QStringList parts = t.split(QStringLiteral("@#@"));
    if (parts.size() < 3) return std::nullopt;
    const QStringList con = parts[0].split(QStringLiteral("$$$"));
    if (con.size() < 3) return std::nullopt;
    return Parsed{con[0], con[2], parts[1], parts[2]};
}

QString fmt(const QString& s) { return mdSQL::f_SQLFormat(s, 0, false, true); }
} // namespace

// Puts each column on its own line: "A"[NUMBER,22], "B"[DATE,7] becomes A  [NUMBER,22] and B
// [DATE,7]. The result opens with its own line break and dash line, so it can be appended directly
// to other text.
QString projectionBlock(const QString& p1)
{
    if (p1.isEmpty()) return {};
    QString b = p1;
    b.remove(QLatin1Char('"'));
    b.replace(QStringLiteral("], "), QStringLiteral("]") + kCrLf);
    b.replace(QStringLiteral("["), QStringLiteral("  ["));
    b += kCrLf;
    if (b.contains(QLatin1String("#keys="))) {
        // Breaks the line after the key count: in "(#keys=1) A" the bracket is at 8, so the break
        // goes in at 10, behind the blank.
        const qsizetype p = b.indexOf(QLatin1Char(')'));
        if (p >= 0) b.insert(qMin(p + 2, b.size()), kCrLf);
    }
    return kCrLf + kDash + kCrLf + b;
}

// Three outcomes: nullopt if any of the four entries is malformed, an empty string if there is
// nothing to show, else the popup text. The node's image, its parent's image and whether its label
// is blank choose which entries supply the header and the blocks.
std::optional<QString> showNodeText(const ShowNode& n, const QStringList& texts)
{
    Parsed v[4];
    for (int i = 0; i < 4; ++i) {
        // value() gives an empty string past the end of the list, and that parses as an empty
        // entry, so fewer than four texts are fine.
        const auto p = parseEntry(texts.value(i));
        if (!p) return std::nullopt;
        v[i] = *p;
    }
    const QString proj = projectionBlock(v[0].p);
    const bool blank = n.text.trimmed().isEmpty();
    const QString next = n.hasNext ? n.nextImage : QString();
    const QString afterNext = n.hasNext ? n.afterNextImage : QString();
    QString q, a, f;
    if ((n.image == QLatin1String("PP") && !blank) || (n.image.isEmpty() && n.parentImage == QLatin1String("PP"))) {
        q = v[0].q; a = v[0].a;
        // The second block comes from the following entry, and only when the next node is not a
        // "g" or "i" node.
        if (!isGI(next) && !v[1].f.isEmpty()) f = v[1].f;
    } else if (n.image == QLatin1String("PP")) {
        q = v[1].q; a = v[1].a; f = v[1].f;
        // With a blank "PP" node, a "PF" two nodes on has its text in the fourth entry; a "g" or
        // "i" node in between rules that out.
        if (f.isEmpty() && afterNext == QLatin1String("PF") && !isGI(next)) f = v[3].f;
    } else if ((n.image == QLatin1String("PF") && !blank) || (n.image.isEmpty() && n.parentImage == QLatin1String("PF"))) {
        q = v[0].q; a = v[0].a; f = v[0].f;
    } else if (n.image.isEmpty() && n.parentImage == QLatin1String("PS")) {
        // Leaves early: the node's own label is the statement, so no header or projection is
        // added.
        return mdSQL::f_SQLFormat(n.text, 0, false, false);
    } else if (n.image == QLatin1String("PF")) {
        q = v[1].q; a = v[1].a; f = v[1].f;
    } else {
        return QString();
    }
    // Only a truly empty q gets the fallback; one made of blanks passes here and yields no header
    // on the next line.
    if (q.isEmpty()) q = QStringLiteral("QBName : 없음");
    const QString header = q.trimmed().isEmpty() ? QString() : QStringLiteral("[ ") + q + QStringLiteral(" ]");
    if (!a.isEmpty() || !f.isEmpty()) {
        QString t = header + kCrLf + kDash + kCrLf + fmt(a) + kCrLf + kDash + kCrLf + fmt(f);
        t.remove(QLatin1Char('"'));
        // Closes gaps left by empty or break-ended blocks. The second replace catches a pair still
        // standing before a dash line, and proj is added afterwards so its own layout stays
        // untouched.
        t.replace(kCrLf + kCrLf, kCrLf);
        t.replace(kCrLf + kCrLf + kDash, kCrLf + kDash);
        return t + proj;
    }
    if (proj.isEmpty()) return QString();
    return header + kCrLf + kDash + kCrLf + QStringLiteral("--* 조건절 보여주기 옵션 : Disabled.") + kCrLf
        + kCrLf + kDash + kCrLf + proj;
}

QString showNodeOwnText(const QString& text1) { return mdSQL::f_SQLFormat(text1, 0, false, true); }

// Only the bottom edge is checked. With top 2200, height 3000 and a limit of 5000 the popup
// overshoots by 200, so top becomes 2200 - 350 = 1850 and left moves 700 to the right.
QPoint placeShow(int formLeft, int formTop, double x, double y, int popupHeight, int ownerTop, int ownerHeight)
{
    double left = formLeft + x + 450, top = formTop + y + 1200;
    const double bottom = top + popupHeight, limit = double(ownerTop) + ownerHeight;
    if (bottom > limit) { top -= bottom - limit + 150; left += 700; }
    return QPoint(int(left), int(top));
}

// ---- copies ----
QString copyNodeText(const QString& label)
{
    QString t = label;
    // The blanks around a tag go with it, and a tag lacking either blank is kept.
    t.remove(QStringLiteral(" [PRED.] "));
    t.remove(QStringLiteral(" [SQL] "));
    return t;
}

std::optional<QString> copyObjectName(const QString& label)
{
    if (label.trimmed().isEmpty()) return std::nullopt;
    QString t = label;
    if (t.contains(QLatin1String("SQL_ID= "))) {
        t.remove(QStringLiteral("SQL_ID= "));
        t = t.trimmed();
        const qsizetype b = t.indexOf(QLatin1Char(' '));
        return b < 0 ? t : t.left(b);   // nothing after the SQL_ID: the SQL_ID itself
    }
    // Cuts at the first blank after the first dot, then keeps the last word: "TABLE ACCESS FULL
    // HR.EMP (Cost=3)" gives "HR.EMP". A label without a dot is returned whole.
    if (const qsizetype d = t.indexOf(QLatin1Char('.')); d >= 0) {
        const qsizetype b = t.indexOf(QLatin1Char(' '), d + 1);
        QString kept = (b < 0 ? t : t.left(b + 1)).trimmed();
        if (const qsizetype lb = kept.lastIndexOf(QLatin1Char(' ')); lb >= 0) kept = kept.mid(lb + 1).trimmed();
        return kept;
    }
    return t;
}

// ---- object names ----
OwnerName segObjectName(const QString& label)
{
    const qsizetype d = label.indexOf(QLatin1Char('.'));
    if (d < 0) return {};
    // The dot stays at the end of head and the start of tail; it is removed from the owner below
    // and skipped by mid(1) for the name.
    QString head = label.left(d + 1);
    if (const qsizetype b = head.lastIndexOf(QLatin1Char(' ')); b >= 0) head = head.mid(b);
    OwnerName r;
    r.owner = head.left(40).trimmed().remove(QLatin1Char('.'));
    const QString tail = label.mid(d).left(140).trimmed();
    const qsizetype b = tail.indexOf(QLatin1Char(' '));
    r.name = b < 0 ? tail.mid(1).left(100).trimmed() : tail.mid(1, b - 1).trimmed();
    return r;
}

OwnerName firstDottedWord(const QString& label)
{
    QString t = label;
    // Cut first, so that a dot inside bracketed figures is not mistaken for the one between owner
    // and name.
    if (t.contains(QLatin1Char('('))) t = beforeFirst(t, QStringLiteral("(")).trimmed();
    const qsizetype d = t.indexOf(QLatin1Char('.'));
    if (d < 0) return {};
    const qsizetype b = t.lastIndexOf(QLatin1Char(' '), d);
    QString w = t.mid(b + 1).trimmed();
    if (const qsizetype sp = w.indexOf(QLatin1Char(' ')); sp >= 0) w = w.left(sp).trimmed();
    const QStringList parts = w.split(QLatin1Char('.'));
    return {parts.value(0), parts.value(1)};
}

// Takes the last word before any bracket, less a trailing " *": "INDEX RANGE SCAN HR.PK *(Cost=2)"
// gives HR and PK. A label naming no object still returns its last word, so "HASH JOIN" gives the
// name JOIN.
OwnerName lastWordObject(const QString& label)
{
    QString t = beforeFirst(label, QStringLiteral("(")).trimmed();
    if (const qsizetype s = t.lastIndexOf(QLatin1String(" *")); s >= 0) t = t.left(s).trimmed();
    const QString w = t.mid(t.lastIndexOf(QLatin1Char(' ')) + 1).trimmed();
    const qsizetype d = w.indexOf(QLatin1Char('.'));
    if (d < 0) return {QString(), w};
    return {w.left(d), w.mid(d + 1)};
}

QString tableOrIndex(const QString& label)
{
    // Order decides labels that hold both words: "TABLE ACCESS BY INDEX ROWID" must give TABLE.
    if (label.contains(QLatin1String("TABLE "))) return QStringLiteral("TABLE");
    if (label.contains(QLatin1String("INDEX "))) return QStringLiteral("INDEX");
    return {};
}

QString scriptKind(const QString& label)
{
    static const char* const tableOps[] = {"TABLE ", "UPDATE ", "DELETE ", "LOAD AS SELECT ", "MAT_VIEW ", "REMOTE "};
    for (const char* op : tableOps)
        if (label.contains(QLatin1String(op))) return QStringLiteral("TABLE");
    if (label.contains(QLatin1String("INDEX "))) return QStringLiteral("INDEX");
    return {};
}

// ---- plan as text ----
QString planMarker(const QString& image)
{
    if (image == QLatin1String("PP")) return QStringLiteral("=> [PRED.] ");
    if (image == QLatin1String("PF")) return QStringLiteral("=> [FILTER] ");
    if (image == QLatin1String("PT")) return QStringLiteral("=> [PLAN통계] ");
    if (image == QLatin1String("PQ")) return QStringLiteral("=> [QBName] ");
    return {};
}

namespace {
// The fifth and sixth fields of an entry split at "@#@", and how many fields it has
struct EntryFields {
    qsizetype count = 0;
    // Views into the entry passed in, valid only while that string lives unchanged.
    QStringView fifth, sixth;
};

EntryFields entryFields(QStringView entry)
{
    EntryFields r;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = entry.indexOf(u"@#@", from);
        const QStringView field = p < 0 ? entry.mid(from) : entry.mid(from, p - from);
        ++r.count;
        if (r.count == 5) r.fifth = field;
        else if (r.count == 6) r.sixth = field;
        if (p < 0) return r;
        from = p + 3;
    }
}
} // namespace

// Writes one line per kept node. A blank node prints nothing but hands its marker to the next line
// that endLine writes; a marker with no such line after it is dropped.
QString planViewText(const QList<TextNode>& nodes, const QStringList& entries, bool noCond, bool noCost)
{
    static const QStringList condKeys{QStringLiteral("PP"), QStringLiteral("PF"), QStringLiteral("PT"), QStringLiteral("PQ")};
    QString out, pending;
    qsizetype size = 0;
    for (const TextNode& n : nodes) size += n.label.size() + 40;
    out.reserve(size);
    // a line's marker, the marker a blank line left pending, the label
    auto endLine = [&](const QString& marker, const QString& label) {
        out += marker;
        out += pending;
        out += label;
        out += QLatin1Char('\n');
        pending.clear();
    };
    for (qsizetype i = 1; i <= nodes.size(); ++i) {
        const TextNode& n = nodes[i - 1];
        QString label = n.label;
        // Entries are numbered from 1 like i, so entries[0] is never read; a missing entry is
        // empty and takes the branch without "@#@".
        const QString entry = entries.value(i);
        if (noCond && (n.image.isEmpty() || condKeys.contains(n.image))) continue;
        if (noCost) {
            // The first mark found in this list order, not the leftmost in the label, sets the
            // cut, and everything behind it goes too.
            for (const char* m : {"(Cost=", "(starts=", "(size="}) {
                if (label.contains(QLatin1String(m))) { label = beforeFirst(label, QLatin1String(m)).trimmed(); break; }
            }
        }
        const bool blank = QStringView(label).trimmed().isEmpty();
        if (entry.contains(u"@#@")) {
            const QString marker = planMarker(n.image);
            const EntryFields f = entryFields(entry);
            // Written without endLine, so a pending marker survives this line and waits for a
            // later one.
            if (f.count < 5) {
                out += marker;
                out += label;
                out += QLatin1Char('\n');
                continue;
            }
            if (blank) { pending = marker; continue; }
            QStringView column = f.fifth;
            if (const qsizetype c = column.indexOf(u"@cmt@"); c >= 0) column = column.left(c);
            if (f.count >= 6 && label.startsWith(QLatin1String("  SQL_ID="))) {
                out += QLatin1String("  id  rows    ms   ");
            } else if (f.count >= 6) {
                // the row-header columns go between the id and the indentation
                qsizetype e = column.size();
                while (e > 0 && column[e - 1] == QLatin1Char(' ')) --e;
                out += column.left(e);
                out += QLatin1Char(' ');
                out += f.sixth;
                out += column.mid(e);
            } else {
                out += column;
            }
            endLine(marker, label);
        } else {
            const QString marker = planMarker(n.image.isEmpty() ? n.parentImage : n.image);
            if (blank) { pending = marker; continue; }
            endLine(marker, label);
        }
    }
    return out;
}

// ---- highlighting ----
PntDialog pntDialog(const QString& mode, QString& remembered)
{
    // The time modes offer a default without storing it, CR and PR store theirs in remembered, and
    // the rows dialog offers 10,000 whatever was remembered.
    const QString ex = QStringLiteral("예> 1000   10,000   12,345");
    if (mode == QLatin1String("TIME") || mode == QLatin1String("TIME_SUM"))
        return {QStringLiteral("Plan time 강조 지정"),
                QStringList{QStringLiteral("강조 표시될 Plan time의 임계값(ms단위)과"),
                            QStringLiteral("Degree값(옵션)을 지정하십시오. [0은 초기화]"), QString(),
                            QStringLiteral("형식> 임계값/Degree(옵션)"), QString(),
                            QStringLiteral("예> 12345/10   12345/8   12,345")}.join(QLatin1Char('\n')),
                remembered.isEmpty() ? QStringLiteral("50,000/8") : remembered};
    if (mode == QLatin1String("CR")) {
        if (remembered.isEmpty()) remembered = QStringLiteral("100,000");
        return {QStringLiteral("Plan CR Blocks 강조 지정"),
                QStringLiteral("강조 표시될 CR (CR Read Blocks)의 임계값을 지정하십시오. [0은 초기화]\n\n") + ex, remembered};
    }
    if (mode == QLatin1String("PR")) {
        if (remembered.isEmpty()) remembered = QStringLiteral("10,000");
        return {QStringLiteral("Plan PR Blocks 강조 지정"),
                QStringLiteral("강조 표시될 PR (Physical Read Blocks)의 임계값을 지정하십시오. [0은 초기화]\n\n") + ex, remembered};
    }
    return {QStringLiteral("Plan Rows 강조 지정"),
            QStringLiteral("강조 표시될 Rows의 임계값을 지정하십시오. [0은 초기화]\n\n") + ex, QStringLiteral("10,000")};
}

// In the time modes "12,345/10" gives threshold 12345 and degree 10, and no slash means no degree.
// Other modes use degree 1, so dividing changes nothing. An unreadable threshold becomes 0.
PntThreshold pntThreshold(const QString& mode, const QString& input)
{
    PntThreshold t;
    t.entry = QString(input).remove(QLatin1Char(',')).trimmed();
    if (mode.startsWith(QLatin1String("TIME"))) {
        if (t.entry.contains(QLatin1Char('/'))) {
            const QStringList p = t.entry.split(QLatin1Char('/'));
            t.threshold = number(p.value(0)).value_or(0);
            t.degree = number(p.value(1));
        } else {
            t.threshold = number(t.entry).value_or(0);
        }
    } else {
        t.threshold = number(t.entry).value_or(0);
        t.degree = 1;
    }
    if (t.degree && *t.degree == 0) t.degree.reset();   // no division by zero: figures stay undivided
    return t;
}

PntMark pntMark(const QString& mode, const PntThreshold& t, const QString& label, const QString& image)
{
    const bool header = label.contains(u"SQL_ID=");
    if (image.startsWith(QLatin1Char('P')) && !header) return PntMark::Plain;
    // The SQL_ID line has no figure of its own to judge, so its present look is kept.
    if (header) return PntMark::Unchanged;
    const bool time = mode.startsWith(QLatin1String("TIME"));
    const QString marker = time ? QStringLiteral("time=") : mode.toLower() + QLatin1Char('=');
    const qsizetype m = label.indexOf(marker);
    if (m < 0) return time ? PntMark::Plain : PntMark::Unchanged;
    // For "time=12ms(300ms) ", TIME takes the 12 before the bracket and TIME_SUM the 300 inside
    // it; TIME_SUM without a bracket has no figure and ends as Plain.
    QString fig = beforeFirst(label.mid(m + marker.size()), QStringLiteral(" "));
    if (fig.contains(QLatin1Char('('))) {
        if (mode == QLatin1String("TIME")) fig = beforeFirst(fig, QStringLiteral("(")).trimmed();
        else if (mode == QLatin1String("TIME_SUM")) fig = fig.mid(fig.indexOf(QLatin1Char('(')) + 1).trimmed().remove(QLatin1Char(')'));
    } else if (mode == QLatin1String("TIME_SUM")) {
        fig.clear();
    }
    // "ms" has to go before "s", or "12ms" would become "12m", fail to parse and be marked Bold.
    fig.remove(QStringLiteral("ms"));
    fig.remove(QLatin1Char('s'));
    fig = fig.trimmed();
    // Compares the typed text, not the number: "0" resets the marks, whereas "0/8" goes on with
    // threshold 0.
    if (t.entry == QLatin1String("0")) return PntMark::Plain;
    fig.remove(QLatin1Char(','));
    if (fig.isEmpty()) return PntMark::Plain;
    const auto v = number(fig);
    if (!v) return PntMark::Bold;   // not a number: above any threshold
    double value = *v;
    // The blank after the digit keeps "starts=10 " from matching. With "50,000/8", a time of 80000
    // at starts=8 counts as 10000 and stays Plain, but at starts=1 it is undivided and Bold.
    if (t.degree && !label.contains(u"starts=1 ") && !label.contains(u"starts=0 "))
        value /= *t.degree;
    return value > t.threshold ? PntMark::Bold : PntMark::Plain;
}

} // namespace plan
