#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

// Texts read from plan tree labels and node texts: clicks, the node popup, copies, plan as text,
// highlighting and the object names of the tree's popup items. No widgets, no database.
namespace plan {

// ---- tree click ----
struct ClickPanels { QString panel1, panel2; };
// index: the node's 1-based index; key: the node's key; entry: its stored detail text (may be empty)
ClickPanels clickPanels(int index, const QString& key, const QString& entry);

enum class PopupAction { ShowNodeTexts, Close, ShowEntries };
// entry/nextEntry: stored texts at the node index and the next one; image: the node's picture key
PopupAction popupDecision(const QString& entry, const QString& nextEntry, const QString& image);

// ---- right button: which items are enabled ----
struct TvEnable {
    bool segItems = false;               // segment cache hit ratio, table summary, stats script
    std::optional<bool> oracleItems;     // pr highlight and three dbms_xplan items; unset: left alone
};
TvEnable tvEnable(const QString& image, const QString& dbType);

// ---- SQL text box ----
// The word for Alt+C/D/Z: the trimmed selection when it holds more than blanks, else the word at the
// caret (selStart: characters before the caret).
QString caretWord(const QString& text, const QString& selText, int selStart);
// The key actions' normalised word and its owner/name split (owner empty: look it up)
QString keyActWord(const QString& word);
struct OwnerName { QString owner, name; bool operator==(const OwnerName&) const = default; };
OwnerName keyActSplit(const QString& normalisedWord);
// "TABLE PARTITION" -> "PART_TABLE", "INDEX PARTITION" -> "PART_INDEX", others unchanged
QString segmentKind(const QString& segmentType);

// ---- node popup ----
inline const QString kDash = QStringLiteral("----------------------------------------------");
struct ShowNode {
    QString image;          // the clicked node's picture key
    QString text;           // its label
    QString parentImage;    // picture key of its parent (empty for none)
    bool hasNext = false;   // a node numbered one after it exists
    QString nextImage, afterNextImage;
};
// The popup text for mode 0 (texts: the stored entries at the clicked index and the three after it).
// nullopt: a malformed entry, the popup stays as it is; empty: the popup is closed.
std::optional<QString> showNodeText(const ShowNode& n, const QStringList& texts);
// Mode -1: the clicked node's own text, formatted
QString showNodeOwnText(const QString& text1);
// The projection block of P1 (empty when P1 is empty)
QString projectionBlock(const QString& p1);
// s_PlaceShow: the popup's top-left in twips
QPoint placeShow(int formLeft, int formTop, double x, double y, int popupHeight, int ownerTop, int ownerHeight);

// ---- copies (tree popup) ----
QString copyNodeText(const QString& label);
// nullopt: nothing to copy (blank label)
std::optional<QString> copyObjectName(const QString& label);

// ---- object names of the tree popup's dictionary items ----
OwnerName segObjectName(const QString& label);     // word before / after the first dot
OwnerName firstDottedWord(const QString& label);   // table summary, indexed columns
OwnerName lastWordObject(const QString& label);    // statistics script
// "TABLE" when the text has "TABLE ", "INDEX" when it has "INDEX ", else empty
QString tableOrIndex(const QString& label);
// statistics script: "TABLE" for table-like operations, "INDEX", else empty
QString scriptKind(const QString& label);

// ---- plan as text ----
struct TextNode { QString label, image, parentImage; };
QString planMarker(const QString& image);
QString planViewText(const QList<TextNode>& nodes, const QStringList& entries, bool noCond, bool noCost);

// ---- highlighting ----
struct PntDialog { QString title, prompt, defaultText; };
// The dialog of a mode; remembered: the remembered threshold of its kind (the cr/pr pre-fill is
// written to it when empty)
PntDialog pntDialog(const QString& mode, QString& remembered);
struct PntThreshold {
    QString entry;                 // commas removed, trimmed
    double threshold = 0;
    std::optional<double> degree;
};
PntThreshold pntThreshold(const QString& mode, const QString& input);
enum class PntMark { Unchanged, Bold, Plain };
PntMark pntMark(const QString& mode, const PntThreshold& t, const QString& label, const QString& image);

} // namespace plan
