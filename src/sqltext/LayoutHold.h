#pragma once

#include <QPointer>
#include <QSizeF>

#include <initializer_list>
#include <vector>

class QTextDocument;
class QTextEdit;

namespace sqltext {

// Holds back the line layout of text boxes that a long run fills again and again (a batch showing
// each row it writes). While held, every fill reaches the box's document whole, text and colours,
// but no line is laid out or painted; when the hold ends, the box lays out what it holds then, once.
// A box resized meanwhile lays itself out as usual; holds nest.
class LayoutHold {
public:
    explicit LayoutHold(std::initializer_list<QTextEdit*> boxes);
    ~LayoutHold();
    LayoutHold(const LayoutHold&) = delete;
    LayoutHold& operator=(const LayoutHold&) = delete;

private:
    struct Held {
        QPointer<QTextEdit> box;
        QPointer<QTextDocument> doc;
        QSizeF page;
        bool updates;
    };
    std::vector<Held> held_;
};

} // namespace sqltext
