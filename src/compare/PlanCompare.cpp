#include "compare/PlanCompare.h"
#include "compare/cls_MD5.h"

#include <QStringList>

namespace compare {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Trimming removes blanks only (a tab stays).
QString trimLeft(const QString& s)
{
    qsizetype b = 0;
    while (b < s.size() && s[b] == u' ') ++b;
    return s.mid(b);
}

QString trimRight(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s[e - 1] == u' ') --e;
    return s.left(e);
}

QString trimBoth(const QString& s) { return trimLeft(trimRight(s)); }

// Line without identifier and parent identifier: the text from the first blank, twice
void dropIds(QString& line)
{
    const qsizetype b = line.indexOf(u' ');
    if (b < 0) {
        line = trimBoth(line);
        return;
    }
    line = trimBoth(line.mid(b));
    const qsizetype b2 = line.indexOf(u' ');
    if (b2 >= 0) line = trimRight(line.mid(b2));
}

void dropPartition(QString& line, bool cost)
{
    if (trimBoth(line).contains(QLatin1String("PARTITION "))) {
        line.clear();
        return;
    }
    qsizetype p = line.indexOf(QLatin1String(" (Part:"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        if (cost) {
            line = trimRight(line.left(p));
        } else {
            // The note between goes; the blank after its ") " starts the rest
            const qsizetype close = line.indexOf(QLatin1String(") "), p + 1);
            if (close >= 0) line = line.left(p + 1) + line.mid(close + 1);
        }
    }
    p = line.indexOf(QLatin1String(" PARTITION:"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        if (cost) {
            line = trimRight(line.left(p));
        } else {
            const qsizetype next = line.indexOf(QLatin1String(" ("), p + 1);
            line = line.left(p + 1) + (next >= 0 ? line.mid(next) : QString());
        }
    }
    line.replace(QLatin1String("ACCESS BY LOCAL "), QLatin1String("ACCESS BY "));
    line.replace(QLatin1String("ACCESS BY GLOBAL "), QLatin1String("ACCESS BY "));
}

// The owner word and its dot before the first "." go: "INDEX RANGE SCAN APP.IX1" -> "... IX1"
QString dropOwnerWord(const QString& s)
{
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0) return s;
    const qsizetype blank = s.lastIndexOf(u' ', dot);
    return (blank >= 0 ? s.left(blank + 1) : QString()) + s.mid(dot + 1);
}

void dropOwner(QString& line, bool cost)
{
    static const QString of = QStringLiteral("OF '");
    const qsizetype at = line.indexOf(of);
    if (at >= 0) {
        // OF 'APP.ORDERS' -> OF 'ORDERS'
        QStringList pieces = line.split(u'.');
        pieces[0] = pieces[0].left(at) + of;
        line = pieces.join(u'.');
        line.replace(QStringLiteral("OF '."), of);
    } else if (cost) {
        line = dropOwnerWord(line);
    } else {
        // Only before the run statistics: their "time=0.1ms" keeps its dot
        const qsizetype paren = line.indexOf(u'(');
        if (paren < 0) line = dropOwnerWord(line);
        else line = dropOwnerWord(line.left(paren + 1)) + line.mid(paren + 1);
    }
}

// Every two blanks become three, left to right without overlap: a run of n blanks becomes n + n / 2.
QString widenBlanks(const QString& s)
{
    if (!s.contains(QLatin1String("  "))) return s;
    QString out;
    out.reserve(s.size() + s.size() / 2);
    for (qsizetype i = 0; i < s.size();) {
        if (s[i] == u' ' && i + 1 < s.size() && s[i + 1] == u' ') {
            out += QLatin1String("   ");
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// A digit followed by six blanks keeps none of them. One pass does what replacing digit by digit,
// "0" to "9", does: a removal only joins its own digit to what follows.
void dropBlanksAfterDigits(QString& s)
{
    qsizetype w = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar ch = s[i];
        s[w++] = ch;
        ++i;
        if (ch >= u'0' && ch <= u'9' && i + 6 <= s.size() && QStringView(s).sliced(i, 6) == QLatin1String("      ")) i += 6;
    }
    s.truncate(w);
}

bool hasNonBlank(const QString& s)
{
    for (QChar ch : s)
        if (ch != u' ') return true;
    return false;
}

} // namespace

QString f_GetHashMD5(const QString& text)
{
    QString joined;
    joined.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        qsizetype end = text.indexOf(kCrLf, from);
        const bool last = end < 0;
        if (last) end = text.size();
        qsizetype b = from, e = end;
        while (b < e && text[b] == u' ') ++b;
        while (e > b && text[e - 1] == u' ') --e;
        joined += QStringView(text).sliced(b, e - b);
        if (last) break;
        joined += kCrLf;
        from = end + 2;
    }
    return cls_MD5().MD5(joined);
}

QString f_GetCompPlan(const QString& planText, const PlanViewOptions& opt)
{
    static const QString six(6, u' ');
    QString out;
    out.reserve(planText.size() + planText.size() / 4);
    qsizetype from = 0;
    while (from <= planText.size()) {
        qsizetype end = planText.indexOf(kCrLf, from);
        if (end < 0) end = planText.size();
        QString line = planText.mid(from, end - from);
        from = end + 2;

        if (line.contains(QLatin1String(" OPTIMIZER_MODE = "))) line.clear();
        if (opt.idPid) dropIds(line);
        if (opt.cost) {
            const qsizetype paren = line.indexOf(u'(');
            if (paren >= 0) line.truncate(paren);
        }
        if (opt.partition) dropPartition(line, opt.cost);
        if (opt.owner) dropOwner(line, opt.cost);
        if (line.contains(u'\'')) {
            line.remove(QLatin1String("OF '"), Qt::CaseInsensitive);
            line.remove(u'\'');
        }
        line = trimRight(line);
        if (opt.trim) line = trimLeft(line);
        line = widenBlanks(line);
        if (opt.idPid) {
            if (line.startsWith(six)) line.remove(0, 6);
        } else {
            dropBlanksAfterDigits(line);
        }
        if (hasNonBlank(line)) {
            out += line;
            out += kCrLf;
        }
    }
    return out;
}

PlanView planApplyFilter(const QString& side, bool oriPlan, const PlanViewOptions& opt, const QString& asisPlan,
                         const QString& tobePlan, bool kinds)
{
    PlanView v;
    if (oriPlan) {
        v.setAsis = v.setTobe = true;
        v.asis = f_GetCompPlan(asisPlan, opt);
        v.tobe = f_GetCompPlan(tobePlan, opt);
        return v;
    }
    // A digest not made here (empty text, or its side not asked for) counts as empty.
    QString a, b;
    if (side.isEmpty() || side == QLatin1String("ASIS")) {
        v.setAsis = true;
        v.asis = asisPlan;
        if (kinds && !asisPlan.isEmpty()) a = f_GetHashMD5(asisPlan);
    }
    if (side.isEmpty() || side == QLatin1String("TOBE")) {
        v.setTobe = true;
        v.tobe = tobePlan;
        if (!kinds) return v;
        if (!tobePlan.isEmpty()) b = f_GetHashMD5(tobePlan);
        v.paintKinds = true;
        v.kindColour = a == b ? kPlanSame : kPlanDiff;
    }
    return v;
}

QString diffInputText(const QString& paneText)
{
    return QString(paneText).replace(QStringLiteral("  "), QStringLiteral("    "));
}

} // namespace compare
