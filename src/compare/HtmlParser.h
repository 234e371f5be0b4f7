#pragma once

#include <QString>

#include <vector>

// A small HTML parser of our own for fragments pasted into a text box: it reads any text to its end
// (stray or unclosed tags, broken character references, any depth of nesting) and gives the element
// and node views the colour rendering needs. It builds no layout and runs no script.
namespace compare::html {

struct Node {
    enum Type { Element = 1, Text = 3 };
    Type type = Text;
    int parent = -1;
    int first = -1, last = -1, next = -1;   // children in document order: first, then next of each
    int tag = -1;                           // elements: the tag name's number (Document::tag)
    int from = 0, length = 0;               // elements: the style attribute; texts: the value (Document::text)
};

// The body of a document whose inner HTML is the text: node 0 is the body element. Nodes are small
// and hold no text of their own, so even a large fragment costs few allocations.
class Document {
public:
    explicit Document(const QString& innerHtml);
    const Node& node(int i) const { return nodes_[size_t(i)]; }
    const Node& body() const { return nodes_[0]; }
    int size() const { return int(nodes_.size()); }
    // Tag name in lower case (elements), style attribute (elements) or value (texts)
    const QString& tag(int i) const { return tags_[size_t(nodes_[size_t(i)].tag)]; }
    QStringView style(int i) const { return text(i); }
    QStringView value(int i) const { return text(i); }
    std::vector<int> children(int i) const;
    // Text of every text node below the element, in document order (innerText without layout).
    QString innerText(int element) const;

private:
    QStringView text(int i) const
    {
        const Node& n = nodes_[size_t(i)];
        return QStringView(pool_).mid(n.from, n.length);
    }
    std::vector<Node> nodes_;
    std::vector<QString> tags_;
    QString pool_;   // the texts of all nodes, one after another
};

// A character reference at text[pos] ("&..."): the characters it stands for and its length, or an
// empty result and 0 when it is none (the "&" is then plain text).
QString decodeReference(QStringView text, qsizetype pos, qsizetype* consumed);
// The text with every character reference resolved
QString decodeText(QStringView text);
// How much of the text after a pre start tag is the one line break that is no text (0, 1 or 2)
qsizetype afterPreStart(QStringView rest);

} // namespace compare::html
