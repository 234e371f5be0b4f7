/*
 * Holds the rules behind the result window, apart from its widgets: which connection a mode uses,
 * what a failed or empty run says, where windows and panes go, and how a grid is filled, coloured
 * and turned into text. For one result the order is fillGrid, setEnv, then statsHighlight, because
 * setEnv resets the colours of the data cells. Row 0 and column 0 are headings, so data loops
 * start at 1. A transposed grid has fields as rows and records as columns.
 */
#include "grid/frmGridLogic.h"

#include "app/mdProc.h"

#include <QLocale>

#include <cmath>

namespace grid {

// The comparison is exact and case-sensitive; any other mode, an empty one included, ends at
// ObjInfo.
ConnRole connectionForMode(const QString& mode)
{
    if (mode == QLatin1String("REAL") || mode == QLatin1String("AWR")) return ConnRole::AsIs;
    if (mode == QLatin1String("RCn1")) return ConnRole::Repository;
    return ConnRole::ObjInfo;
}

namespace {
bool isPopup(const QString& mode) { return mode.endsWith(QLatin1String("POPUP")); }
const QString kCrLf = QStringLiteral("\r\n");
const QString kStatsSuffix = QStringLiteral(" (Get SQL Stats )");
} // namespace

// An empty return tells the caller to show nothing. The OBJINFO test comes first, so such a mode
// gets its message even if it ends in POPUP: "OBJINFO::EMP" names 'EMP'.
QString noRowMessage(const QString& mode, const QString& curSqlId)
{
    if (mode.startsWith(QLatin1String("OBJINFO"))) {
        QString obj = mode;
        obj.remove(QStringLiteral("OBJINFO::"));
        return u'\'' + obj + QStringLiteral("'에 해당하는 데이터가 없습니다.");
    }
    if (isPopup(mode)) return {};
    return u'\'' + curSqlId + QStringLiteral("' (") + mode + QStringLiteral(")에 해당하는 데이터가 없습니다.");
}

RunFailure providerFailure(ConnRole role, const QString& mode, const QString& description)
{
    if (role == ConnRole::ObjInfo && isPopup(mode))
        return {description + kStatsSuffix, QStringLiteral("-- Error : ") + description + kCrLf};
    return {description, {}};
}

// Popup modes get the number in front, so 91 with text "x" gives "91-x (Get SQL Stats )" and a
// commented line for the collected SQL text. Other modes show the bare description.
RunFailure generalFailure(const QString& mode, qint64 number, const QString& description)
{
    if (isPopup(mode)) {
        const QString t = QString::number(number) + u'-' + description;
        return {t + kStatsSuffix, QStringLiteral("-- Error : ") + t + kCrLf};
    }
    return {description, {}};
}

// A position past the free space is still used for this window; the returned 0 makes the next one
// start over. With screenH 16200 and winH 7665, 8535 is free: k = 43 gives top 8450 and is kept, k
// = 44 gives 8600 and returns 0.
Placement cascadePlace(int k, int winW, int winH, int screenW, int screenH)
{
    Placement p;
    p.left = k * 300 + 2000;
    p.top = k * 150 + 2000;
    p.factor = (screenH - winH < p.top || screenW - winW < p.left) ? 0 : k;
    return p;
}

// For top 9000, height 7665 and screenH 16200 the bottom would be 16665, so the result is 16200 -
// 7665 - 900 = 7635. A window that just touches the edge stays put.
int keepAboveBottom(int top, int height, int screenH)
{
    return top + height > screenH ? screenH - height - 900 : top;
}

// Width and height are judged separately, and a size not set here keeps its default. A form of
// 13065 by 7665 gives width 12625 and either gridH 5975 or txtH 2070. Below 5595, txtH is
// negative, which Form_Resize ignores.
FormSizes resizeSizes(int formW, int formH, bool txtVisible)
{
    FormSizes s;
    if (formW >= 7125) s.gridW = s.txtW = formW - 440;
    if (formH >= 3075) {
        if (txtVisible) s.txtH = formH - 5595;
        else s.gridH = formH - 1690;
    }
    return s;
}

// The split layout matches the one the constructor places: gridTop 420 gives txtTop 420 + 3705 +
// 135 = 4260.
FormSizes gridFullSizes(bool full, int formH, int gridTop)
{
    FormSizes s;
    if (full) {
        s.gridH = formH - 1600;
    } else {
        s.gridH = 3705;
        s.txtTop = gridTop + 3705 + 135;
        s.txtH = formH - 5505;
    }
    return s;
}

void fillGrid(FlexGrid& g, const db::RecordsetPtr& rs, bool transposed)
{
    g.setSource(rs, transposed);
    if (transposed) {
        g.setColWidth(0, 2500);
        for (int c = 1; c < g.cols(); ++c) {
            g.setColWidth(c, 3500);
            g.setColAlignment(c, 7);
        }
    } else {
        g.setColWidth(0, 440);
    }
}

namespace {

// Blank entries are dropped but the others keep their outer spaces, so users of the list trim
// them.
QStringList entries(const QString& list)
{
    if (list.isEmpty()) return {};
    QStringList out;
    for (const QString& e : list.split(u'@'))
        if (!e.trimmed().isEmpty()) out << e;
    return out;
}

struct Highlight {
    int n = 0;
    QString value;
};

// "n:value"; entries without a field position or a value part are skipped
std::optional<Highlight> parseHighlight(const QString& e)
{
    const QStringList parts = e.split(u':');
    if (parts.size() < 2 || parts[0].trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = parts[0].trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return Highlight{n, parts[1].trimmed()};
}

} // namespace

// The last character sets the factor: "1.5K" gives 1536. No value means "not a number", which the
// sum skips, as for "K" alone or "5k". The default locale is tried first, then the C locale.
std::optional<double> totalValue(const QString& cell)
{
    double mult = 1;
    if (!cell.isEmpty()) {
        switch (cell.back().unicode()) {
        case 'K': mult = 1024.0; break;
        case 'M': mult = 1048576.0; break;
        case 'G': mult = 1073741824.0; break;
        case 'T': mult = 1099511627776.0; break;
        default: break;
        }
    }
    QString s = cell;
    s.remove(u'K');
    s.remove(u'M');
    s.remove(u'G');
    s.remove(u'T');
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = QLocale().toDouble(s, &ok);
    if (!ok) v = QLocale::c().toDouble(s, &ok);
    if (!ok) return std::nullopt;
    return v * mult;
}

// Halves go to the even neighbour under the default rounding mode, so 2.5 becomes 2. Format 'f'
// keeps large totals free of an exponent.
QString totalText(double total)
{
    double r = std::nearbyint(total);
    if (r == 0) r = 0;   // no "-0"
    return mdProc::f_FormatNum(QString::number(r, 'f', 0));
}

// Call it once per fill: a second call would count the former total line as a record and add
// another. rows and cols are taken before that line is added, so the colouring passes cover the
// data alone.
void setEnv(FlexGrid& g, bool transposed, const EnvLists& lists)
{
    g.setRedraw(false);
    const int rows = g.rows(), cols = g.cols();
    if (transposed) {
        g.setColWidth(0, 2500);
        for (int c = 1; c < cols; ++c) g.setColWidth(c, 3500);
    }
    g.setRangeForeColor(1, 1, rows - 1, cols - 1, clBlack);
    g.setRangeBackColor(1, 1, rows - 1, cols - 1, clWhite);
    g.setRangeBold(1, 1, rows - 1, cols - 1, false);

    // Field names stand in row 0 (normal) or column 0 (transposed).
    const int fields = transposed ? rows : cols;
    const int records = transposed ? cols : rows;
    auto fieldName = [&](int f) { return transposed ? g.textMatrix(f, 0) : g.textMatrix(0, f); };
    auto cellOf = [&](int rec, int f) { return transposed ? g.textMatrix(f, rec) : g.textMatrix(rec, f); };
    auto colourField = [&](int f, Colour v) {
        if (transposed) g.setRangeForeColor(f, 1, f, cols - 1, v);
        else g.setRangeForeColor(1, f, rows - 1, f, v);
    };
    // Red is applied after blue, so a field named in both lists ends red. Names must match exactly
    // here, while the sum list ignores case.
    for (const auto& [list, colour] : {std::pair{lists.blue, clBlue}, std::pair{lists.red, clRed}}) {
        for (const QString& e : entries(list)) {
            const QString name = e.trimmed();
            for (int f = 1; f < fields; ++f)
                if (fieldName(f) == name) colourField(f, colour);
        }
    }
    for (const QString& e : entries(lists.yellow)) {
        const auto h = parseHighlight(e);
        // "2:Y" marks the records whose second field is Y, in any case. A position outside the
        // grid's fields is skipped.
        if (!h || h->n < 1 || h->n >= fields) continue;
        for (int rec = 1; rec < records; ++rec) {
            if (cellOf(rec, h->n).compare(h->value, Qt::CaseInsensitive) != 0) continue;
            if (transposed) {
                g.setRangeBackColor(1, rec, rows - 1, rec, clYellow);
                g.setRangeBold(1, rec, rows - 1, rec, true);
            } else {
                g.setRangeBackColor(rec, 1, rec, cols - 1, clYellow);
                g.setRangeBold(rec, 1, rec, cols - 1, true);
            }
        }
    }
    if (!lists.sum.isEmpty()) {
        int line;
        if (transposed) {
            g.setCols(cols + 1);
            line = cols;
            g.setRangeBackColor(1, line, rows - 1, line, clButtonFace);
            g.setRangeForeColor(1, line, rows - 1, line, clBlue);
            g.setRangeBold(1, line, rows - 1, line, false);
        } else {
            g.setRows(rows + 1);
            line = rows;
            g.setRangeBackColor(line, 1, line, cols - 1, clButtonFace);
            g.setRangeForeColor(line, 1, line, cols - 1, clBlue);
            g.setRangeBold(line, 1, line, cols - 1, false);
        }
        for (const QString& e : entries(lists.sum)) {
            const QString name = e.trimmed();
            for (int f = 1; f < fields; ++f) {
                if (fieldName(f).compare(name, Qt::CaseInsensitive) != 0) continue;
                double total = 0;
                // Stops before the new total line. Cells "10", "x" and "1K" add up to 10 + 1024 =
                // 1034.
                for (int rec = 1; rec < line; ++rec)
                    if (const auto v = totalValue(cellOf(rec, f))) total += *v;
                if (transposed) g.setTextMatrix(f, line, totalText(total));
                else g.setTextMatrix(line, f, totalText(total));
            }
        }
    }
    g.setRedraw(true);
}

void statsHighlight(FlexGrid& g, const QString& curPhv, const QString& curCno)
{
    // Expects a transposed grid: the first record's first field must name a known source, or
    // nothing is changed, drawing state included.
    const QString first = g.textMatrix(1, 1);
    if (!(first == QLatin1String("V$SQL") || first == QLatin1String("AWR") || first.startsWith(QLatin1String("QXM$SQL"))))
        return;
    enum { SqlId, SqlText, Phv, ChildNo, Gets, Reads, Ela, Cpu, User, Module, Bind, Count };
    static const char* const names[Count] = {"SQL_ID", "SQL_TEXT", "PLAN_HASH_VALUE", "CHILD_NUMBER",
                                             "BUFFER_GETS_AVG", "DISK_READS_AVG", "ELAPSED_TIME_AVG(ms)",
                                             "CPU_TIME_AVG(ms)", "PARSING_SCHEMA_NAME", "MODULE", "BIND_DATA"};
    int at[Count];
    // -1 marks a field the result lacks. Row 0 is not searched, so the later tests for > 0 cover
    // both.
    std::fill(std::begin(at), std::end(at), -1);
    for (int r = 1; r < g.rows(); ++r) {
        const QString n = g.textMatrix(r, 0);
        for (int i = 0; i < Count; ++i) {
            if (n == QLatin1String(names[i]) || (i == User && n == QLatin1String("DBUSER"))) {
                at[i] = r;
                break;
            }
        }
    }
    const int last = g.cols() - 1;
    if (last < 1) return;
    g.setRedraw(false);
    const struct { int which; Colour back; } backs[] = {{SqlId, 0xFFFF}, {Ela, 0xFFFFC0}, {Cpu, 0xFFFFC0},
                                                        {Gets, 0xC0C0FF}, {Reads, 0xC0C0FF}, {User, 0xC0FFC0},
                                                        {Module, 0xC0FFC0}, {Bind, 0xFFFF}};
    for (const auto& b : backs)
        if (at[b.which] > 0) g.setRangeBackColor(at[b.which], 1, at[b.which], last, b.back);
    if (at[SqlText] > 0) g.setRangeAlignment(at[SqlText], 1, at[SqlText], last, 1);
    if (at[Phv] > 0) {
        for (int c = 1; c <= last; ++c) {
            const QString phv = g.textMatrix(at[Phv], c);
            if (phv.isEmpty() || phv != curPhv) continue;
            g.setCellBackColor(at[Phv], c, 0xFFFF);
            // The child number is marked just in a column whose plan hash already matched, as it
            // identifies a cursor together with that plan.
            if (!curCno.isEmpty() && at[ChildNo] > 0) {
                const QString cno = g.textMatrix(at[ChildNo], c);
                if (!cno.isEmpty() && cno == curCno) g.setCellBackColor(at[ChildNo], c, 0xFFFF);
            }
        }
    }
    g.setRedraw(true);
}

bool isNumericText(const QString& text)
{
    QString s = text.trimmed();
    s.remove(u',');
    if (s.isEmpty()) return false;
    bool ok = false;
    QLocale::c().toDouble(s, &ok);
    return ok;
}

QString clickStatusText(const FlexGrid& g, int row, int col, bool transposed)
{
    if (g.textMatrix(0, col).isEmpty()) return {};
    const QString name = transposed ? g.textMatrix(row, 0) : g.textMatrix(0, col);
    QString value = g.textMatrix(row, col);
    // Row 1 of the column, not the clicked cell, decides whether the value is formatted as a
    // number.
    if (isNumericText(g.textMatrix(1, col))) value = mdProc::f_FormatNum(value);
    return u' ' + name + QStringLiteral(" : ") + value;
}

QString textOutValues(const FlexGrid& g, int row, const QString& list, QString* last)
{
    // "COL:A$ ^B" gives the values of A and B in list order, one per line; unknown names add
    // nothing. last is left untouched when no column matches.
    const QString t = list.trimmed();
    if (t.isEmpty() || !t.startsWith(QLatin1String("COL:"))) return {};
    QString out;
    for (const QString& name : t.mid(4).split(QStringLiteral("$ ^"))) {
        for (int c = 1; c < g.cols(); ++c) {
            if (g.textMatrix(0, c) != name) continue;
            const QString v = g.textMatrix(row, c);
            out += v + kCrLf;
            if (last) *last = v;
        }
    }
    return out;
}

QString expandOutSql(const FlexGrid& g, int row, const QString& tpl)
{
    if (tpl.trimmed().isEmpty()) return {};
    // The template is column names, "@@@", then SQL with a "@CON@" per name. "ID##SEQ@@@ID='@CON@'
    // and SEQ='@CON@'" on a row with 7 and 2 becomes "ID='7' and SEQ='2'". Text from a second
    // "@@@" on is cut, and a template without "@@@" is returned unchanged.
    const qsizetype at = tpl.indexOf(QLatin1String("@@@"));
    if (at < 0) return tpl;
    const QStringList names = tpl.left(at).split(QStringLiteral("##"));
    QString rest = tpl.mid(at + 3);
    if (const qsizetype more = rest.indexOf(QLatin1String("@@@")); more >= 0) rest.truncate(more);
    const QStringList pieces = rest.split(QStringLiteral("@CON@"));
    QString sql = pieces.value(0);
    QString value;
    for (qsizetype k = 0; k < names.size(); ++k) {
        for (int c = 1; c < g.cols(); ++c)
            if (g.textMatrix(0, c) == names[k]) value = g.textMatrix(row, c);
        if (k + 1 >= pieces.size()) break;
        // The value stands inside a quoted literal of the template.
        QString quoted = value;
        // O'Neil becomes O''Neil; a single quote would end the literal early.
        quoted.replace(u'\'', QStringLiteral("''"));
        sql += quoted + pieces[k + 1];
    }
    return sql;
}

QString textTable(const db::Recordset& rs)
{
    const int f = rs.fieldCount();
    const qsizetype n = rs.recordCount();
    // The headings below read record 0 for their width, so at least one record is needed.
    if (n < 1) return {};
    QString out;
    for (int i = 0; i < f; ++i) {
        const QString name = rs.fieldName(i);
        out += name.leftJustified(qMax(name.size(), rs.cell(0, i).size())) + QStringLiteral("   ");
    }
    out += kCrLf;
    for (qsizetype r = 0; r < n; ++r) {
        for (int i = 0; i < f; ++i) {
            const QString v = rs.cell(r, i);
            // Padding never cuts: a value is widened to its heading, and a heading to the first
            // record's value. Under "NAME", "7" takes four characters plus the gap of three.
            out += v.leftJustified(qMax(v.size(), rs.fieldName(i).size())) + QStringLiteral("   ");
        }
        out += kCrLf;
    }
    return out;
}

} // namespace grid
