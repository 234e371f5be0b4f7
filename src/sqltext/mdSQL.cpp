/*
 * Colours SQL in a text box, formats SQL and fetches bind values as text. Colouring reads the
 * box's plain text, has the parser split it into tokens and rebuilds the document from them; if
 * there are no tokens, the parser's marked-up fragment goes through buildColorDocument and is
 * loaded as RTF. Formatting uses the external formatter when it is available and f_KeywordFormat
 * otherwise. The colouring depends on the global switch gv_KeywordColor and on a length limit, and
 * it must leave the text itself unchanged.
 */
#include "sqltext/mdSQL.h"
#include "sqltext/ColorDocument.h"
#include "sqltext/RtfText.h"
#include "sqltext/TextServices.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Text.h"
#include "app/mdProc.h"
#include "db/Connections.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Keeps a box from repainting until the colouring is done, on every way out.
class UpdateLock {
public:
    // Remembers the earlier state, so a box whose updates the caller had already stopped stays
    // stopped afterwards.
    explicit UpdateLock(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
    ~UpdateLock() { w_->setUpdatesEnabled(was_); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
private:
    QWidget* w_;
    bool was_;
};

using app::trimBlanks;

void colorRange(QTextDocument* doc, int from, int to, const QColor& color)
{
    QTextCursor c(doc);
    c.setPosition(from);
    // An end before the start gives an empty range instead of colouring backwards.
    c.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(color);
    // Merging sets the foreground alone and leaves font and other formatting as they are.
    c.mergeCharFormat(f);
}

// Parser missing: the help text above the box's own text, its error line red.
void showParserHelp(QTextEdit* box, const QString& previous)
{
    const QString text = sqltext::parserHelpText() + kCrLf + kCrLf + previous;
    box->setPlainText(text);
    // Positions are worked out on the text read back, since the box holds each line end as one
    // character while the source string has CR LF.
    const QString shown = box->toPlainText();
    const int end = int(shown.size());
    colorRange(box->document(), sqltext::vbToQtPos(shown, 1), sqltext::vbToQtPos(shown, 18), QColor(255, 0, 0));
    colorRange(box->document(), sqltext::vbToQtPos(shown, 18), end, QColor(0, 0, 0));
    QTextCursor c(box->document());
    c.setPosition(sqltext::vbToQtPos(shown, 1));
    box->setTextCursor(c);
}

} // namespace

namespace sqltext {

QString parserHelpText()
{
    // The first two lines are tied to the fixed positions 1 and 18 in showParserHelp; a change to
    // either has to be matched there.
    const QStringList lines = {
        QString(),
        QStringLiteral("[QXM] 에러 메시지 !! "),
        QString(),
        QStringLiteral("SQLPARSE.DLL 파일이 등록되지 않아, SQL 키워드 하이라이팅이 이루어지지 않았습니다."),
        QStringLiteral("관리자권한으로 실행한 Command창에서 \"REGSVR32.EXE SQLPARSE.DLL\" 명령을 이용하여, 해당 DLL을 등록한 후 "),
        QStringLiteral("프로그램을 다시 시작하시기 바랍니다."),
        QString(),
        QStringLiteral("또는 그래도 문제가 해결되지 않을 경우, "),
        QStringLiteral(" Main 화면의 \"Options\" - \"use Keyword Highlighting for SQL Text (C)\"\" 메뉴의 Check를 해제한 후 ")
            + QStringLiteral("사용하시기 바랍니다.")};
    QString t;
    for (const QString& l : lines) t += l + kCrLf;
    return t;
}

// Turns the parser's fragment into a complete RTF document in one forward scan. Plain runs are
// copied whole, and a decision is made only at a backslash or a brace.
QString buildColorDocument(const QString& fragment, int mode)
{
    // One pass that gives what these steps give in turn: the text's braces become \{ and \}; every
    // backslash that does not begin the parser's "\cf" or "\par" is doubled; a plain run that starts
    // with a double quote (a quoted name) becomes grey (class 8); each run "\cfN text\cf " becomes the
    // group "{\cfN text}"; with mode 0 a plain run that is exactly decode, DECODE, sum, SUM or Sum
    // becomes red (class 3). The whole is wrapped with the colour table.
    static const QString words[] = {QStringLiteral("decode"), QStringLiteral("DECODE"), QStringLiteral("sum"),
                                    QStringLiteral("SUM"), QStringLiteral("Sum")};
    const QStringView f(fragment);
    const qsizetype n = f.size();
    QString t;
    t.reserve(n + n / 4 + 256);
    // Opens two groups, the document and the colour table. The text of f_KeyColorTbl closes the
    // second with its own brace, and the brace added after the loop closes the first.
    t += QLatin1String("{{\\colortbl;");
    t += mdSQL::f_KeyColorTbl();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype next = [&] {
            qsizetype k = i;
            while (k < n && f[k] != u'\\' && f[k] != u'{' && f[k] != u'}') ++k;
            return k;
        }();
        if (next > i) {
            t += f.mid(i, next - i);
            i = next;
            continue;
        }
        const QChar c = f[i];
        if (c == u'{' || c == u'}') {
            t += u'\\';
            t += c;
            ++i;
            continue;
        }
        const QStringView rest = f.mid(i + 1);
        // Has to be tested before the single-digit classes, because "cf10" also begins with "cf1".
        if (rest.startsWith(u"cf10")) {
            // \cf10 "EMP"\cf becomes {\cf8 "EMP"}: only the five characters of \cf10 are skipped
            // here, while the blank and the quoted name follow as a plain run.
            if (rest.mid(4).startsWith(u" \"")) {
                t += QLatin1String("{\\cf8");
                i += 5;
                continue;
            }
            if (mode == 0 && rest.size() > 5 && rest[4] == u' ') {
                bool done = false;
                for (const QString& w : words) {
                    const QStringView after = rest.mid(5);
                    if (!after.startsWith(w)) continue;
                    const QStringView tail = after.mid(w.size());
                    // The run must end right after the word: \cf10 summary\cf leaves "mary" behind
                    // sum and stays in class 10. A fragment that ends with the word matches as
                    // well.
                    if (tail.startsWith(u"\\cf ") || tail.isEmpty()) {
                        t += QLatin1String("{\\cf3 ");
                        t += w;
                        // The closing brace stands for the "\cf " that is skipped with the word;
                        // at the end of the fragment there is none to replace.
                        if (!tail.isEmpty()) t += u'}';
                        // For "\cf10 sum\cf " this is 1 + 5 + 3 + 4 = 13 characters, the whole
                        // run.
                        i += 1 + 5 + w.size() + (tail.isEmpty() ? 0 : 4);
                        done = true;
                        break;
                    }
                }
                if (done) continue;
            }
            t += QLatin1String("{\\cf10");
            i += 5;
        } else if (rest.startsWith(u"cf") && rest.size() > 2 && rest[2] >= u'1' && rest[2] <= u'9') {
            t += QLatin1String("{\\cf");
            t += rest[2];
            // Skips the four characters of a code such as \cf3; the blank behind it is copied with
            // the text and ends the control word.
            i += 4;
        } else if (rest.startsWith(u"cf ")) {
            // A bare \cf with its blank ends a coloured run, so it closes the group that the run
            // opened.
            t += u'}';
            i += 4;
        } else if (rest.startsWith(u"cf")) {
            // A \cf followed by anything else, for instance 0, is kept and opens no group.
            t += QLatin1String("\\cf");
            i += 3;
        } else if (rest.startsWith(u"par")) {
            t += QLatin1String("\\par");
            i += 4;
        } else {
            // A backslash of the text itself: C:\tmp becomes C:\\tmp, so that RTF does not read a
            // control word.
            t += QLatin1String("\\\\");
            ++i;
        }
    }
    t += u'}';
    return t;
}

// Judges by the first 12 characters only. "\r\n  begin x := 1" is cut to "\r\n  begin x " and
// matches, but behind eight blanks only "begi" is left and it does not. CREATE of any kind counts,
// a table included.
bool isProcedureText(const QString& text)
{
    QString head = text.left(12).toUpper();
    head.remove(kCrLf);
    head = trimBlanks(head);
    return head.startsWith(QLatin1String("BEGIN")) || head.startsWith(QLatin1String("DECLARE"))
        || head.startsWith(QLatin1String("CREATE"));
}

// Closes the gap after an underscore in these name prefixes, so "_ VT" becomes "_VT". The
// comparison is case-sensitive: the listed upper- and lower-case forms are changed, a mixed "_ Vt"
// is not.
QString fixTiberoNames(const QString& text)
{
    QString t = text;
    const char* const pairs[][2] = {{"_ APM", "_APM"}, {"_ apm", "_apm"}, {"_ TPR", "_TPR"}, {"_ tpr", "_tpr"},
                                    {"_ VT", "_VT"},   {"_ vt", "_vt"},   {"SYS._ ", "SYS._"}, {"sys._ ", "sys._"}};
    for (const auto& p : pairs) t.replace(QLatin1String(p[0]), QLatin1String(p[1]));
    return t;
}

// The column order is fixed by bindValueText, which goes by index: fields 0 to 5 are the padded
// columns, and field 6 is value_string once more without padding.
QString bindValueSql()
{
    // The bind data goes in as a parameter; Oracle turns the hexadecimal text into the RAW it takes.
    const QStringList pieces = {
        QStringLiteral("select "),
        QStringLiteral("LPAD(value_string, MAX(LENGTHB(value_string)) OVER () ) value_string, RPAD(Position, 8) Position, "),
        QStringLiteral("LPAD(nvl(Name, '(N/A)'),25) Name, LPAD(datatype_string,25) datatype_string, "
                       "LPAD(TO_CHAR(last_captured,'YYMMDD-HH24MISS'), 20) last_captured"),
        QStringLiteral(", LPAD(dup_Position, 20) dup_Position "),
        QStringLiteral(", value_string "),
        QStringLiteral("from   table(dbms_sqltune.extract_binds(:1))"),
        QStringLiteral("order by position")};
    QString sql;
    for (const QString& p : pieces) sql += p + kCrLf;
    return sql;
}

// Builds two listings in one pass over the rows. With no rows, the headings and closing rules are
// still returned.
QString bindValueText(db::Recordset& rs, int mode)
{
    QString table = kCrLf;
    table += QStringLiteral("VALUE_STRING      POSITION       NAME                    DATATYPE_STRING           "
                            "LAST_CAPTURED        DUP_POSITION ") + kCrLf;
    table += QStringLiteral("----------------   -----------  -------------------    ----------------------      "
                            "------------------    ---------------") + kCrLf;
    QString list = kCrLf;
    list += QStringLiteral("VALUE_STRING (Only)     ") + kCrLf;
    list += QStringLiteral("-------------------------  ") + kCrLf;
    rs.moveFirst();
    const qsizetype rows = rs.recordCount();
    // Stops at the reported count or at the end of the set, whichever comes first.
    for (qsizetype r = 0; r < rows && !rs.eof(); ++r) {
        for (int f = 0; f < rs.fieldCount(); ++f) {
            // Field 6, the unpadded value, goes to the second listing on a line of its own; the
            // others form a tab-separated row of the first.
            if (f == 6) list += rs.value(f) + kCrLf;
            else table += rs.value(f) + u'\t';
        }
        table += kCrLf;
        rs.moveNext();
    }
    table += QString(114, u'-') + kCrLf;
    list += QString(22, u'-') + kCrLf;
    // Mode 0 returns both listings, any other mode the first alone.
    return mode == 0 ? table + kCrLf + list : table;
}

} // namespace sqltext

namespace mdSQL {

// The entries are numbered from 1 in this order, and \cfN picks the Nth: 1 is blue, 3 red, 8 grey,
// 10 black. Moving one would recolour the classes that buildColorDocument writes. The last brace
// closes the group opened there.
QString f_KeyColorTbl()
{
    return QStringLiteral("\\red0\\green0\\blue255;"
                          "\\red255\\green0\\blue0;"
                          "\\red255\\green0\\blue0;"
                          "\\red255\\green0\\blue0;"
                          "\\red0\\green170\\blue240;"
                          "\\red200\\green120\\blue100;"
                          "\\red255\\green0\\blue255;"
                          "\\red128\\green128\\blue128;"
                          "\\red0\\green255\\blue0;"
                          "\\red0\\green0\\blue0;}");
}

// A selStart of 0 keeps the present caret; any other value becomes the new caret. force lifts the
// length limit but not the user's switch.
void s_SQLKeyColor(QTextEdit* box, int selStart, int mode, bool force)
{
    if (!box) return;
    const QString text = box->toPlainText();
    if (text.isEmpty()) return;
    if (!force && sqltext::vbLength(text) > 30000) return;
    if (!app::gv().gv_KeywordColor) return;

    // The caret position is a 16-bit value; one beyond it cannot be kept and becomes 0.
    int caret = selStart != 0 ? selStart : sqltext::qtToVbPos(text, box->textCursor().position());
    if (caret > 32767 || caret < -32768) caret = 0;

    UpdateLock lock(box);
    sqltext::SqlParser* ps = sqltext::parser();
    if (!ps) {
        QString previous = text;
        previous.replace(u'\n', kCrLf);
        showParserHelp(box, previous);
        return;
    }
    QTextDocument* doc = box->document();
    // Nothing to undo back to: the document is rebuilt whole.
    const bool undo = doc->isUndoRedoEnabled();
    // The old setting has to be put back by hand on each way out below this line.
    doc->setUndoRedoEnabled(false);
    std::vector<sqltext::SqlParser::Token> tokens;
    if (ps->tokens(text, mode == 0 ? 4 : 1, tokens)) {
        sqltext::fillColorDocument(doc, text, tokens, mode, box->palette().color(QPalette::Text));
        sqltext::keepColorsOnCopy(box);
    } else {
        // The longer way, taken when the parser delivers no tokens: its marked-up text is
        // completed to RTF and loaded.
        const QString fragment = ps->parse(text, mode == 0 ? 4 : 1);
        if (fragment.isEmpty()) {   // a failed parser call leaves the box as it was
            doc->setUndoRedoEnabled(undo);
            return;
        }
        sqltext::loadRtf(doc, sqltext::buildColorDocument(fragment, mode));
    }
    // Colours change the look only: the text stays as it was, character for character. A document read
    // back from RTF may close with a line of its own; it goes.
    if (doc->characterCount() == text.size() + 2 && doc->blockCount() > 1 && doc->lastBlock().text().isEmpty()) {
        // Qt counts one paragraph end per block, so "a\nb" with 3 characters gives 4; a count of 5
        // with an empty last block means one line too many. A blank last line of the text's own
        // gives size + 1 and is kept.
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        end.deletePreviousChar();
    }
    doc->setUndoRedoEnabled(undo);

    const QString shown = box->toPlainText();
    QTextCursor c(box->document());
    // Rebuilding the document loses the caret. The saved position is converted back and clamped,
    // as setPosition must not go past the end.
    c.setPosition(std::clamp(sqltext::vbToQtPos(shown, std::max(caret, 0)), 0, int(shown.size())));
    box->setTextCursor(c);
}

// Puts new text into the box already coloured, which spares setting it plain and rebuilding it.
// Whenever a condition for this fails, it falls back to setPlainText followed by s_SQLKeyColor.
void s_SetKeyColorText(QTextEdit* box, const QString& text)
{
    if (!box) return;
    sqltext::SqlParser* ps = sqltext::parser();
    // The text as the box would give it back: line ends become LF. Characters the box changes in
    // other ways (paragraph and line separators, frame marks, no-break spaces) take the long way.
    bool plain = ps && app::gv().gv_KeywordColor && !text.isEmpty();
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        plain = c != 0x2028 && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1 && c != 0x00A0;
    }
    QString shown;
    if (plain) {
        const qsizetype cr = text.indexOf(u'\r');
        if (cr < 0) {
            shown = text;
        } else {   // CR LF and a lone CR become LF, in one pass
            shown.reserve(text.size());
            shown += QStringView(text).first(cr);
            // "a\r\nb\rc" becomes "a\nb\nc": a CR before LF is dropped, as the LF follows in the
            // next round, and a lone CR turns into LF.
            for (qsizetype i = cr; i < text.size(); ++i) {
                if (text[i] != u'\r') shown += text[i];
                else if (i + 1 < text.size() && text[i + 1] == u'\n') continue;
                else shown += u'\n';
            }
        }
        // The same limit as in s_SQLKeyColor, so both ways agree on which texts stay uncoloured.
        plain = sqltext::vbLength(shown) <= 30000;
    }
    std::vector<sqltext::SqlParser::Token> tokens;
    // The order matters: ps may be null, but then plain is false and the call on it is not
    // reached.
    if (!plain || !ps->tokens(shown, 4, tokens)) {
        box->setPlainText(text);
        s_SQLKeyColor(box, 0, 0, false);
        return;
    }
    UpdateLock lock(box);
    QTextDocument* doc = box->document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    sqltext::fillColorDocument(doc, shown, tokens, 0, box->palette().color(QPalette::Text));
    sqltext::keepColorsOnCopy(box);
    doc->setUndoRedoEnabled(undo);
    // A new cursor stands at the start of the document, so the caret goes to the top and no old
    // selection remains.
    box->setTextCursor(QTextCursor(doc));
}

QString f_SQLFormat(const QString& text, int parenIndent, bool listPerLine, bool silent)
{
    Q_UNUSED(silent);   // the control's error text is shown whatever the caller asks
    // The program's own formatting, used for procedure text, when no formatter is available and
    // after a formatter error.
    auto own = [&] {
        app::setBusy(true);
        const QString r = f_KeywordFormat(text, parenIndent, listPerLine);
        app::setBusy(false);
        return r;
    };
    // Procedure text does not reach the external formatter; a registered status callback is told
    // so.
    if (sqltext::isProcedureText(text)) {
        if (const auto& note = sqltext::services().setReplayStatus) note(QStringLiteral("Procedure"));
        return own();
    }
    sqltext::SqlFormatter* f = sqltext::formatter();
    if (!f || !f->available()) return own();

    QString r = f->format(text);
    qsizetype b = 0;
    while (b < r.size() && r[b] == u' ') ++b;
    r.remove(0, b);
    // Applied only to the external formatter's result, and only for this database type.
    if (app::gv().gv_DBType == QLatin1String("TIBERO")) r = sqltext::fixTiberoNames(r);
    b = 0;
    while (b < r.size() && (r[b] == u' ' || r[b] == u'\t' || r[b] == u'\r' || r[b] == u'\n')) ++b;
    // A result made up of white space alone is left as it is.
    if (b < r.size()) r.remove(0, b);

    // The failure is looked at after the call, and the result prepared above is then discarded.
    // The fallback runs before the message, so the busy state is over when the message appears.
    if (f->failed()) {
        const QString k = own();
        mdProc::s_Msg(f->errorText());
        return k;
    }
    return r;
}

QString f_GetBindVal(const QString& bindData, int mode)
{
    if (bindData.isEmpty()) return {};
    // Without this connection a login is started and an empty text returned; the caller has to ask
    // again afterwards. The comparison login is preferred when one is registered.
    if (!db::cns().rep) {
        if (const auto& login = sqltext::services().compareRepLogin) login();
        else if (const auto& open = app::hooks().openLogin) open(QStringLiteral("R3"), nullptr);
        return {};
    }
    const db::ConnectionPtr cn = db::cns().lastLogin;
    db::RecordsetPtr rs;
    if (cn) rs = cn->execute(sqltext::bindValueSql(), {db::Param{QString(), db::ParamType::Text, bindData, 0}});
    // A missing connection and a failed query both end here. The message has the form number:text,
    // with 91 and a fixed text when there was no connection to ask.
    if (!rs) {
        const qint64 number = cn ? cn->errNumber() : 91;
        const QString text = cn ? cn->errDescription() : db::missingConnectionText();
        mdProc::s_Msg(QString::number(number) + u':' + text);
        return {};
    }
    return sqltext::bindValueText(*rs, mode);
}

} // namespace mdSQL
