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
    QString tag;      // lower case, elements only
    QString style;    // the style attribute, elements only
    QString value;    // text nodes: the text with character references resolved
    int parent = -1;
    std::vector<int> children;   // child nodes in document order
};

// The body of a document whose inner HTML is the text: node 0 is the body element.
class Document {
public:
    explicit Document(const QString& innerHtml);
    const Node& node(int i) const { return nodes_[size_t(i)]; }
    const Node& body() const { return nodes_[0]; }
    int size() const { return int(nodes_.size()); }
    // Text of every text node below the element, in document order (innerText without layout).
    QString innerText(int element) const;

private:
    std::vector<Node> nodes_;
};

// A character reference at text[pos] ("&..."): the characters it stands for and its length, or an
// empty result and 0 when it is none (the "&" is then plain text).
QString decodeReference(QStringView text, qsizetype pos, qsizetype* consumed);
// The text with every character reference resolved
QString decodeText(QStringView text);

} // namespace compare::html
