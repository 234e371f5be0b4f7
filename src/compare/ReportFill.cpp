#include "compare/ReportFill.h"

#include "app/mdProc.h"
#include "compare/ColorSpans.h"
#include "repository/RepSchema.h"
#include "sqltext/SqlQuoted.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace compare {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool number(const QString& text, double* v)
{
    bool ok = false;
    QString t = text.trimmed();
    t.remove(u',');
    *v = t.toDouble(&ok);
    return ok && !t.isEmpty();
}

QString orZero(const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("0") : v; }

// FN(x / div rounded), empty when x is no number
QString scaled(const QString& x, double div)
{
    double v;
    if (!number(x, &v)) return mdProc::f_FormatNum(x);
    return mdProc::f_FormatNum(roundOne(v / div));
}

// FN(a / b rounded) when both are numbers other than zero; nothing otherwise (has = false)
QString ratio(const QString& a, const QString& b, bool* has)
{
    double x, y;
    *has = number(a, &x) && number(b, &y) && x != 0 && y != 0;
    return *has ? mdProc::f_FormatNum(roundOne(x / y)) : QString();
}

// The value with a blank put into every closing sequence that would stand across it: one inside it, one
// that its start completes with the text before it (head: the piece's text so far) and one that its end
// makes with the template's text after it. The blank goes before the sequence's last character, or at
// the value's edge where that character is not the value's; an empty value becomes a blank when the
// text on its two sides would meet in such a sequence. Every sequence holds the character common.
QString keptApart(QString value, std::initializer_list<QStringView> closes, QChar common, QStringView head, QStringView after)
{
    qsizetype longest = 0;
    // A sequence inside the value holds the common character; one across an edge holds the edge's.
    bool mayMeet = value.isEmpty() || value.contains(common);
    for (QStringView c : closes) {
        longest = std::max(longest, c.size());
        mayMeet = mayMeet || c.contains(value.front()) || c.contains(value.back());
    }
    if (!mayMeet) return value;
    head = head.right(longest - 1);
    const qsizetype h = head.size();
    after = after.left(longest - 1);
    QString s;
    s.reserve(h + value.size() + after.size() + 8);
    s.append(head).append(value).append(after);
    for (qsizetype from = 0;;) {
        qsizetype at = -1, len = 0;
        for (QStringView c : closes)
            if (const qsizetype k = s.indexOf(c, from); k >= 0 && (at < 0 || k < at)) {
                at = k;
                len = c.size();
            }
        if (at < 0 || at >= h + value.size()) return value;
        if (at + len > h) {
            const qsizetype pos = std::clamp(at + len - 1, h, h + value.size());
            s.insert(pos, u' ');
            value.insert(pos - h, u' ');
        }
        from = at + 1;
    }
}

// The pieces of the SQL kind's template that are no code (literals, quoted names, comments), as the
// SQL reader cuts it: the template's own text decides where each starts and ends.
class SqlPlaces {
public:
    explicit SqlPlaces(QStringView tpl) : tpl_(tpl)
    {
        sqltext::forEachSqlPart(tpl, [this](qsizetype from, qsizetype to, sqltext::SqlPart part) {
            if (part != sqltext::SqlPart::Code) pieces_.push_back({from, to, part});
        });
    }

    // The value as it may stand at the placeholder at..end (asked left to right; out holds the text
    // up to the placeholder): in a "/* */" comment "*/" and "/*" are written apart, in a "--" comment
    // the line breaks are blanks, in a literal or quoted name nothing closes it early, neither with
    // the text before the value nor with the text after it.
    void append(QString& out, const QString& value, qsizetype at, qsizetype end)
    {
        while (next_ < pieces_.size() && pieces_[next_].to <= at) ++next_;
        if (next_ == pieces_.size() || pieces_[next_].from > at) {
            out += value;
            return;
        }
        const Piece& p = pieces_[next_];
        if (startOf_ != next_) {   // the first value in this piece: out holds the template up to here
            startOf_ = next_;
            startOut_ = out.size() - (at - p.from);
        }
        const QStringView after = tpl_.mid(end);
        switch (p.part) {
        case sqltext::SqlPart::Code:
            out += value;
            return;
        case sqltext::SqlPart::BlockComment:
            out += keptApart(value, {u"*/", u"/*"}, u'/', QStringView(out).mid(startOut_ + 2), after);
            return;
        case sqltext::SqlPart::LineComment:
            if (!value.contains(u'\r') && !value.contains(u'\n')) {
                out += value;
                return;
            }
            out += QString(value).replace(kCrLf, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
            return;
        case sqltext::SqlPart::QuotedName:
            out += QString(value).replace(u'"', QStringLiteral("\"\""));
            return;
        case sqltext::SqlPart::Literal:
            appendLiteral(out, value, p.from, after);
            return;
        }
    }

private:
    struct Piece {
        qsizetype from, to;
        sqltext::SqlPart part;
    };

    void appendLiteral(QString& out, const QString& value, qsizetype from, QStringView after) const
    {
        const auto at = [this](qsizetype i) { return i < tpl_.size() ? tpl_[i].toLower().unicode() : char16_t(0); };
        // the literal's text so far, after its opening
        const auto sofar = [&](qsizetype opening) { return QStringView(out).mid(startOut_ + opening); };
        qsizetype q = from;   // the letter q of q'<d>...<d>' and nq'<d>...<d>'
        if (at(q) == u'n') ++q;
        if (at(q) == u'q') {
            const QChar pair[] = {sqltext::alternativeClose(tpl_[q + 2]), QChar(u'\'')};
            out += keptApart(value, {QStringView(pair, 2)}, pair[0], sofar(q + 3 - from), after);
        } else if (at(from) == u'$') {
            const QStringView tag = tpl_.mid(from, tpl_.indexOf(u'$', from + 1) + 1 - from);
            out += keptApart(value, {tag}, u'$', sofar(tag.size()), after);
        } else if (at(from) == u'e') {
            // a backslash of the text before the value would take the value's first character along
            const QStringView before = sofar(2);
            qsizetype run = 0;
            while (run < before.size() && before[before.size() - 1 - run] == u'\\') ++run;
            if (run % 2) out += u' ';
            out += QString(value).replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("''"));
        } else {
            out += QString(value).replace(u'\'', QStringLiteral("''"));
        }
    }

    QStringView tpl_;
    std::vector<Piece> pieces_;
    size_t next_ = 0;
    size_t startOf_ = size_t(-1);   // the piece whose start startOut_ gives
    qsizetype startOut_ = 0;        // where that piece starts in the output
};

QString flat(const QString& t)
{
    QString f = t;
    f.remove(u'\r');
    f.remove(u'\n');
    f.remove(u'\t');
    return f.trimmed();
}
} // namespace

QString roundOne(double v)
{
    const double r = std::nearbyint(v * 10.0) / 10.0;   // the default rounding: a half to the even digit
    QString s = QString::number(r, 'f', 1);
    if (s.endsWith(QLatin1String(".0"))) s.chop(2);
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

QString reportStatsLines(const QString& elap, const QString& cpu, const QString& gets, const QString& disk)
{
    return QStringLiteral("  응답 시간   : ") + scaled(orZero(elap), 1000) + QStringLiteral(" (ms)") + kCrLf
        + QStringLiteral("  CPU  시간   : ") + scaled(orZero(cpu), 1000) + QStringLiteral(" (ms)") + kCrLf
        + QStringLiteral("  Buffer Gets : ") + mdProc::f_FormatNum(gets) + QStringLiteral(" (blocks)") + kCrLf
        + QStringLiteral("  Disk Reads  : ") + mdProc::f_FormatNum(disk) + QStringLiteral(" (blocks)") + kCrLf;
}

QString reportImpRate(const ReportStats& s)
{
    const std::pair<const char*, std::pair<QString, QString>> rows[] = {
        {"  응답 시간 개선률 : ", {orZero(s.elap0), orZero(s.elap1)}},
        {"  CPU 시간 개선률 : ", {orZero(s.cpu0), orZero(s.cpu1)}},
        {"  Buffer Gets 개선률 : ", {s.gets0, s.gets1}},
        {"  Disk Reads 개선률 : ", {s.disk0, s.disk1}},
    };
    QString out;
    for (const auto& [label, pair] : rows) {
        bool has = false;
        const QString r = ratio(pair.first, pair.second, &has);
        if (has) out += QString::fromUtf8(label) + r + QStringLiteral(" (배)") + kCrLf;
    }
    return out;
}

QString reportTuneDesc(const QString& tuneDesc)
{
    QStringList lines = tuneDesc.split(kCrLf);
    for (QString& l : lines)
        if (l.trimmed().startsWith(QLatin1String("-- [ASIS] SQL_ID ="))) l.clear();
    return lines.join(kCrLf);
}

QString prepareReportSql(const QString& text)
{
    QString t = text;
    if (!t.contains(kCrLf)) {
        t.replace(u'\n', u'\r');
        t.replace(QStringLiteral("\r"), kCrLf);
    }
    t.remove(QStringLiteral("/* [OLD] */\r"));
    const qsizetype mark = t.indexOf(QLatin1String("/* at DBUSER ="));
    if (mark >= 0) {
        const qsizetype end = t.indexOf(QLatin1String("*/"), mark);
        if (end >= 0) t.remove(0, end + 2 + 2);
    }
    return t;
}

QString reportOriginalSql(const QString& revisedSql, const QString& paneSql)
{
    if (!flat(revisedSql).isEmpty())
        return QStringLiteral("--[포맷팅 또는 수정된 SQL]--") + kCrLf + prepareReportSql(revisedSql);
    return prepareReportSql(paneSql);
}

QString reportBindText(const QString& revisedBind, const QString& capturedBinds)
{
    if (!flat(revisedBind).isEmpty()) return QStringLiteral("--[수정된 Bind값]") + kCrLf + revisedBind;
    if (!capturedBinds.isEmpty()) return capturedBinds;
    return QStringLiteral("  (생략/없음)");
}

QString reportApplyScript(const QString& analysisTable, const QString& repOwner, const QString& applier,
                          const QString& applyDept, const QString& execId, const QString& created)
{
    const QString name = analysisTable.trimmed().toUpper();
    QString owner = repOwner, table = name;
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        owner = name.left(dot).trimmed();
        table = name.mid(dot + 1).trimmed();
    }
    for (const auto& [what, id] : {std::pair{QStringLiteral("Owner"), owner}, std::pair{QStringLiteral("Table"), table}})
        if (const QString msg = repo::checkIdentifier(what, id); !msg.isEmpty()) return QStringLiteral("-- ") + msg + kCrLf;
    auto q = [](const QString& v) { QString t = v; return t.replace(u'\'', QStringLiteral("''")); };
    // A value after "--" keeps to its line: a break would make the rest of it a live line.
    auto oneLine = [](const QString& v) { QString t = v; return t.replace(kCrLf, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' '); };
    QStringList l;
    l << QStringLiteral("UPDATE ") + owner + u'.' + table + QStringLiteral(" T ") << QStringLiteral("SET ");
    l << (applier.isEmpty() ? QStringLiteral("     APPLIER = '[적용자명]',")
                            : QStringLiteral("     APPLIER = '") + q(applier.trimmed()) + QStringLiteral("',"));
    l << (applyDept.trimmed().isEmpty() ? QStringLiteral("    APPLY_DEPT = '[적용자 소속 부서명]',")
                                        : QStringLiteral("    APPLY_DEPT = '") + q(applyDept.trimmed()) + QStringLiteral("',"));
    l << QStringLiteral("    APPLY_DT=TO_CHAR(SYSDATE,'YYMMDD-HH24MISS'),")
      << QStringLiteral("    APPLY_DESC='[적용 완료 여부 및 피드백 내용]',")
      << QStringLiteral("     TUNE_STATUS = 'Applied'  -- 적용 완료된 경우")
      << QStringLiteral("--     TUNE_STATUS = 'Rejected' -- 적용에 문제가 있는 경우 ") << QStringLiteral(" ")
      << QStringLiteral("WHERE EXEC_ID = '") + q(execId) + QStringLiteral("'")
      << QStringLiteral("--  AND CREATED = '") + q(oneLine(created)) + QStringLiteral("'") << QStringLiteral("; ")
      << QStringLiteral(" ") << QStringLiteral("--ROLLBACK; ") << QStringLiteral("COMMIT; ");
    return l.join(kCrLf) + kCrLf;
}

QString fillReport(const QString& tpl, ReportKind kind, const ReportValues& v, const QString& dt1Stamp,
                   const QString& ctimeStamp)
{
    const bool html = kind == ReportKind::Html;
    auto val = [&](const QString& s) { return html ? htmlEscape(s) : s; };
    const QString applier = v.applier.trimmed();
    const QString dt1 = QStringLiteral("20") + dt1Stamp.mid(0, 2) + u'/' + dt1Stamp.mid(2, 2) + u'/' + dt1Stamp.mid(4, 2);
    const ReportStats& s = v.stats;

    // In the order of the fill: the first that matches at a position wins.
    std::vector<std::pair<QString, QString>> p = {
        {QStringLiteral("@env@"), val(v.env)},
        {QStringLiteral("@dbname@"), val(v.dbName)},
        {QStringLiteral("@module@"), val(v.module)},
        {QStringLiteral("@sql_id@"), val(v.sqlId)},
        {QStringLiteral("@exec_id@"), val(v.execId)},
        {QStringLiteral("@tobe_capture_id@"), val(v.tobeCaptureId)},
        {QStringLiteral("@do_id@"), val(v.doId)},
        {QStringLiteral("@pro_id@"), val(v.doId)},
        {QStringLiteral("@dt1@"), dt1},
        {QStringLiteral("@Execs@"), val(v.execs)},
    };
    if (applier.isEmpty()) p.push_back({QStringLiteral("@requestor@_"), QString()});
    p.push_back({QStringLiteral("@requestor@"), val(applier)});
    p.push_back({QStringLiteral("@ctime@"), ctimeStamp});
    p.push_back({QStringLiteral("@gettime@"), val(v.gettime)});
    p.push_back({QStringLiteral("@tuner@"), val(v.tuner.trimmed())});
    p.push_back({QStringLiteral("@tunedt@"), val(v.tuneDt)});
    p.push_back({QStringLiteral("@tune_desc1@"), val(reportTuneDesc(v.tuneDesc))});
    p.push_back({QStringLiteral("@tune_desc2@"), val(v.applyDesc.trimmed())});
    // Each kind works out only its own statistics; the other kind's placeholders go empty.
    const bool sqlKind = kind == ReportKind::Sql;
    p.push_back({QStringLiteral("@ori_stats@"), sqlKind ? reportStatsLines(s.elap0, s.cpu0, s.gets0, s.disk0) : QString()});
    p.push_back({QStringLiteral("@tune_stats@"), sqlKind ? reportStatsLines(s.elap1, s.cpu1, s.gets1, s.disk1) : QString()});
    p.push_back({QStringLiteral("@imp_rate@"), sqlKind ? reportImpRate(s) : QString()});
    const QString before[] = {orZero(s.elap0), orZero(s.cpu0), s.gets0, s.disk0};
    const QString after[] = {orZero(s.elap1), orZero(s.cpu1), s.gets1, s.disk1};
    static const QString kOr[] = {QStringLiteral("@or1@"), QStringLiteral("@or2@"), QStringLiteral("@or3@"), QStringLiteral("@or4@")};
    static const QString kTn[] = {QStringLiteral("@tn1@"), QStringLiteral("@tn2@"), QStringLiteral("@tn3@"), QStringLiteral("@tn4@")};
    static const QString kCmp[] = {QStringLiteral("@cmp1@"), QStringLiteral("@cmp2@"), QStringLiteral("@cmp3@"), QStringLiteral("@cmp4@")};
    for (int k = 0; k < 4; ++k) {
        bool has = false;
        p.push_back({kOr[k], sqlKind ? QString() : val(mdProc::f_FormatNum(before[k]))});
        p.push_back({kTn[k], sqlKind ? QString() : val(mdProc::f_FormatNum(after[k]))});
        p.push_back({kCmp[k], sqlKind ? QString() : val(ratio(before[k], after[k], &has))});
    }
    p.push_back({QStringLiteral("@bind@"), val(v.bind)});
    if (html) {
        QString ori = htmlEscape(v.oriSql);
        ori.replace(kCrLf, QStringLiteral("<br>"));
        p.push_back({QStringLiteral("@ori_sql@"), ori});
        p.push_back({QStringLiteral("@tune_sql@"), spansToHtml(v.tuneSql, v.tuneSpans)});
    } else {
        p.push_back({QStringLiteral("@ori_sql@"), v.oriSql});
        p.push_back({QStringLiteral("@tune_sql@"), v.tuneSql});
    }
    p.push_back({QStringLiteral("@ori_plan@"), val(v.oriPlan)});
    p.push_back({QStringLiteral("@tune_plan@"), val(v.tunePlan)});
    p.push_back({QStringLiteral("@ver@"), QString()});
    p.push_back({QStringLiteral("@apply_sql@"), val(v.applySql)});

    // The SQL kind is a script: where the template puts a value inside a comment or a literal, the
    // value stays inside it (the template's own text decides where a comment starts and ends).
    SqlPlaces place(sqlKind ? QStringView(tpl) : QStringView());
    QString out;
    // Room for the template and every value once, the escapes and marks of the HTML kind besides
    qsizetype room = tpl.size() + 4096;
    for (const auto& kv : p) room += kv.second.size();
    out.reserve(room + room / 8);
    const QStringView t(tpl);
    qsizetype i = 0;
    while (i < t.size()) {
        const qsizetype at = t.indexOf(u'@', i);
        if (at < 0) break;
        out += t.mid(i, at - i);
        const QStringView rest = t.mid(at);
        // Every placeholder is "@" and a letter: only those whose letter matches are compared whole
        const QChar second = rest.size() > 1 ? rest[1].toCaseFolded() : QChar();
        bool done = false;
        for (const auto& [key, value] : p) {
            if (key[1].toCaseFolded() != second) continue;
            if (rest.startsWith(key, Qt::CaseInsensitive)) {
                if (sqlKind) place.append(out, value, at, at + key.size());
                else out += value;
                i = at + key.size();
                done = true;
                break;
            }
        }
        if (!done) {
            out += u'@';
            i = at + 1;
        }
    }
    out += t.mid(i);
    return out;
}

} // namespace compare
