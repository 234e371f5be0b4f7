#include "compare/frmSQLLogic.h"
#include "compare/HtmlParser.h"

namespace compare {

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

EditorLayout editorLayout(int winWidth, int winHeight, bool okVisible, EditorLayout now)
{
    if (winWidth >= 9885) now.boxWidth = winWidth - 500;
    if (winHeight < 6090) return now;
    now.boxHeight = winHeight - (okVisible ? 1405 : 805);
    now.buttonTop = winHeight - 1110;
    return now;
}

QChar colorWordLetter(const QString& word)
{
    if (word == QLatin1String("BLUE")) return u'B';
    if (word == QLatin1String("GREEN")) return u'G';
    if (word == QLatin1String("RED")) return u'R';
    if (word == QLatin1String("MAGENTA")) return u'W';
    return {};
}

QString noSelectionText() { return QStringLiteral("색(Color) 설정을 위해 선택된 영역이 없습니다."); }

QString syncDoneText()
{
    return QStringLiteral("Contents Sync.가 완료되었습니다.") + CRLF + CRLF
           + QStringLiteral("Sync. 적용을위한 튜닝결과 Update를 바로 진행합니다.");
}

QString rowChangedText(const EditorRowKey& opened)
{
    return QStringLiteral("SQL 편집창을 연 이후 비교 목록의 현재 행이 바뀌었습니다.") + CRLF
           + QStringLiteral("(편집 대상 : BF_CAPTURE_ID = '") + opened.bfCaptureId + QStringLiteral("', AF_CAPTURE_ID = '")
           + opened.afCaptureId + QStringLiteral("', EXEC_ID = '") + opened.execId + QStringLiteral("')") + CRLF + CRLF
           + QStringLiteral("변경 내용을 적용하지 않습니다. 대상 행을 다시 선택한 후 편집창을 다시 여십시오.");
}

QString noCompareRowText()
{
    return QStringLiteral("적용할 비교 목록의 행이 없습니다. 변경 내용을 적용하지 않습니다.");
}

namespace {

// Length of the span or br tag at i ("<span ...>", "</span>", "<br>", "<br/>", "<br />"; any case),
// 0 when none starts there. br is set for a br tag.
int editorTagAt(const QString& t, int i, bool& br)
{
    if (t[i] != u'<') return 0;
    const auto word = [&](int at, QLatin1String w) {
        return t.size() >= at + w.size() && QStringView(t).mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
    };
    const auto endsName = [&](int at) {
        return at < t.size() && (t[at] == u'>' || t[at] == u'/' || t[at].isSpace());
    };
    int j = 0;
    if (word(i, QLatin1String("</span")) && endsName(i + 6)) { br = false; j = i + 6; }
    else if (word(i, QLatin1String("<span")) && endsName(i + 5)) { br = false; j = i + 5; }
    else if (word(i, QLatin1String("<br")) && endsName(i + 3)) { br = true; j = i + 3; }
    else return 0;
    // attribute values may hold ">"
    QChar quote;
    for (; j < t.size(); ++j) {
        const QChar c = t[j];
        if (!quote.isNull()) { if (c == quote) quote = QChar(); }
        else if (c == u'"' || c == u'\'') quote = c;
        else if (c == u'>') return j + 1 - i;
    }
    return 0;
}

// Where an HTML parser starts markup: "<" before a letter, "/", "!" or "?"
bool parserMarkupAt(const QString& t, int i)
{
    if (t[i] != u'<' || i + 1 >= t.size()) return false;
    const QChar n = t[i + 1];
    return n.isLetter() || n == u'/' || n == u'!' || n == u'?';
}

} // namespace

bool holdsSpanOrBr(const QString& text)
{
    if (!text.contains(u'<')) return false;
    // The text read as SQL with the editor's tags standing between its characters: a tag in a literal
    // or a quoted name is the statement's own text, one in a comment is the comment's, and any other
    // markup (or a "<" the parser would take as markup) would eat characters of the statement.
    // A "--" comment ends at a line break, which in the marked-up form is a br tag.
    enum class In { Sql, Literal, Name, LineComment, BlockComment } in = In::Sql;
    bool counted = false;
    for (int i = 0; i < text.size();) {
        bool br = false;
        if (const int n = editorTagAt(text, i, br)) {
            if (in == In::Sql) counted = true;
            else if (in == In::Literal || in == In::Name) return false;
            else if (in == In::LineComment && br) in = In::Sql;
            i += n;
            continue;
        }
        if (parserMarkupAt(text, i)) return false;
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (in) {
        case In::Sql:
            if (c == u'\'') in = In::Literal;
            else if (c == u'"') in = In::Name;
            else if (c == u'-' && next == u'-') { in = In::LineComment; ++i; }
            else if (c == u'/' && next == u'*') { in = In::BlockComment; ++i; }
            break;
        case In::Literal:   // '' inside a literal closes and reopens it: same state after the pair
            if (c == u'\'') in = In::Sql;
            break;
        case In::Name:
            if (c == u'"') in = In::Sql;
            break;
        case In::LineComment:
            if (c == u'\n' || c == u'\r') in = In::Sql;
            break;
        case In::BlockComment:
            if (c == u'*' && next == u'/') { in = In::Sql; ++i; }
            break;
        }
        ++i;
    }
    return counted;
}

} // namespace compare
