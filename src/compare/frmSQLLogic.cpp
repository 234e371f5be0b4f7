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

bool holdsSpanOrBr(const QString& text)
{
    if (!text.contains(u'<')) return false;
    const html::Document doc(text);
    for (int i = 1; i < doc.size(); ++i) {
        if (doc.node(i).type != html::Node::Element) continue;
        const QString& t = doc.tag(i);
        if (t == QLatin1String("span") || t == QLatin1String("br")) return true;
    }
    return false;
}

} // namespace compare
