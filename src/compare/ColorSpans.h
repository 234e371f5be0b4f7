#pragma once

#include <QChar>
#include <QColor>
#include <QString>

#include <vector>

class QTextEdit;

// The colour marks of a tuned SQL as a span list: items "start:length:letter/" one after another,
// offsets and lengths counting a line break as two characters (CR LF). The list travels between the
// SQL editor (gv_TuneSQLColor), the TEMP1 cell of the compare grid's current row and the stored
// tuning description (behind CR LF + "[SET_COLOR]"); the reports apply it to CR LF text as it is.
namespace compare {

struct ColorSpan {
    int start = 0;
    int length = 0;
    QChar letter;
};

// CR LF + "[SET_COLOR]": between the description and the span list in TUNE_DESC
QString setColorMarker();

// The mark colour of B, G, R, W (exact, upper case); invalid for any other letter.
QColor spanColor(QChar letter);
// "blue", "green", "red", "magenta" for the report's font tags; empty for any other letter.
QString spanColorWord(QChar letter);

// The items of a list in list order: the piece after the last "/" is never an item, and an item
// whose start or length is no whole number is skipped.
std::vector<ColorSpan> parseSpans(const QString& list);

// The note line a row written as a copy of another row's tuning result begins with (no line break).
QString sameSqlNote(const QString& bfSqlId, const QString& bfPhv, const QString& bfDbUser);

// TUNE_DESC as saved: [note + CR LF +] description (without that note) [+ marker + TEMP1 when
// TEMP1 is not blank]. An empty note is a row written for itself.
QString composeTuneDesc(const QString& description, const QString& temp1, const QString& note = {});

struct SplitDesc {
    QString description;
    QString spans;    // empty when the text has no marker
};
// The stored text cut at the marker: the description, then the list up to a second marker.
SplitDesc splitTuneDesc(const QString& stored);

// The list with one more item; a length below 1 adds nothing.
QString appendSpan(const QString& list, int start, int length, QChar letter);
// The box's selection as the list counts it (line breaks two), appended with the letter.
QString appendSelection(const QString& list, const QTextEdit* box, QChar letter);

// Positions of one text counted both ways, for many look-ups: a Qt text (one character per line
// break) against the list's count (two). A position inside a break maps to the break.
class VbPositions {
public:
    explicit VbPositions(const QString& qtText);
    int toQt(qint64 vbPos) const;
    int toVb(int qtPos) const;

private:
    std::vector<int> breaks_;
    int size_ = 0;
};

// Paints the list onto the box whose text is set: items in list order, each bold and, for B, G, R
// and W, in its colour over the keyword colours (later items over earlier ones); an item reaching
// past the end marks up to the end. Then the caret goes to 0 with nothing selected.
void paintSpans(QTextEdit* box, const QString& list);

// The report's HTML of a CR LF text with the marks of the list as "<font color=..><b>" .. "</b></font>"
// around the marked characters (B, G, R, W only; a later item wins where items overlap). The marks
// are placed on the plain text and each piece is escaped, so "<", ">" and "&" of the text come out
// as entities; CR LF becomes "<br>".
QString spansToHtml(const QString& crlfText, const QString& list);

// "<", ">", "&" as entities
QString htmlEscape(const QString& text);

} // namespace compare
