#pragma once

#include <QChar>
#include <QString>

// Rules of the pop-up SQL editor (frmSQL) and the compare window's tuned-SQL box that need no widget.
namespace compare {

// Layout of the editor in twips: the text box's width and height and the buttons' top.
struct EditorLayout {
    int boxWidth = 0;
    int boxHeight = 0;
    int buttonTop = 0;
};
// Form_Resize for a window of winWidth x winHeight twips: a window at least 9885 wide gives the box
// the width less 500; below 6090 high nothing else changes; otherwise the box's height is the height
// less 1405 (less 805 while "&Apply Change" is hidden) and the buttons go to the height less 1110.
EditorLayout editorLayout(int winWidth, int winHeight, bool okVisible, EditorLayout now);

// The colour item's word ("BLUE", "GREEN", "RED", "MAGENTA") as its span letter; null for any other.
QChar colorWordLetter(const QString& word);

QString noSelectionText();      // a colour item with nothing selected
QString syncDoneText();         // Apply, before the save

// The compare row an editor works on, by its capture ids and execution id.
struct EditorRowKey {
    QString bfCaptureId, afCaptureId, execId;
    bool operator==(const EditorRowKey& o) const
    {
        return bfCaptureId == o.bfCaptureId && afCaptureId == o.afCaptureId && execId == o.execId;
    }
    bool operator!=(const EditorRowKey& o) const { return !(*this == o); }
};
// Apply refused: the compare grid's current row is no longer the row the editor was opened for.
QString rowChangedText(const EditorRowKey& opened);
// Apply refused: the compare window or its list is gone.
QString noCompareRowText();

// True when the text is an HTML fragment as syntax colourers write it, which a click on the tuned-SQL
// box renders: span and br tags, the elements colourers wrap their output in (div, pre, p, code),
// character references; every element closed in turn. Its text between the tags, read as SQL with
// its character references as they are written, holds no tag inside a literal, quoted name or comment
// (nor a line break of markup ending a "--" comment) unless that piece opens inside a span element,
// as a colourer writes a token it colours; a tag right after the last character of a "--" comment
// stands inside it, and so does a tag whose attributes run over the close of the piece it begins in.
// Anything else is an SQL statement whose characters stay as they are, "<span>", "<br>" and "&#39;"
// in its literals, names and comments included.
bool holdsSpanOrBr(const QString& text);

} // namespace compare
