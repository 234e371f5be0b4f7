#pragma once

#include <QHash>
#include <QIcon>
#include <QStatusBar>
#include <QStringList>
#include <QTreeWidget>

class QLabel;

// The plan tree: nodes addressed by unique text keys and numbered 1..n in the order they were added.
// An add whose key exists already, or whose parent key is unknown, adds nothing.
class PlanTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit PlanTree(QWidget* parent = nullptr);

    // parentKey empty: a top-level node. image may be empty (no picture).
    QTreeWidgetItem* add(const QString& parentKey, const QString& key, const QString& text, const QString& image);
    QTreeWidgetItem* add(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image);
    void clearNodes();
    // The loaders' opening of a drawn tree: every node open except the predicate and detail nodes and the
    // nodes under them; node 1 current; an operation whose children are all such nodes (one to four of
    // them) closed again.
    void openAsLoaded();
    // Opens or closes a node as the program does; a node with children shows the opened picture "b" or
    // the closed picture "f" where it had the other one.
    static void setOpen(QTreeWidgetItem* item, bool open);

    // While a batch is open, new top-level nodes (and everything under them) stay out of the view's model and
    // go in with one insert at endBatch, which also applies the last setCurrent.
    void beginBatch();
    void endBatch();
    void setCurrent(QTreeWidgetItem* item);
    void reserve(int nodes);

    int count() const { return int(nodes_.size()); }
    QTreeWidgetItem* node(int index) const;           // 1-based; nullptr outside
    int indexOf(const QTreeWidgetItem* item) const;   // 0 for none
    QTreeWidgetItem* find(const QString& key) const { return keys_.value(key); }
    static QString keyOf(const QTreeWidgetItem* item);
    static QString imageOf(const QTreeWidgetItem* item);
    static void setImage(QTreeWidgetItem* item, const QString& image);
    static void setBold(QTreeWidgetItem* item, bool on);
    static bool isBold(const QTreeWidgetItem* item);

    // Detail texts by node index; the plan window points this at its own store.
    QStringList& nodeText() { return *store_; }
    void setNodeTextStore(QStringList* store) { store_ = store ? store : &ownStore_; }

    // ilSM: the pictures of the image keys
    static QIcon image(const QString& key);
    static const QStringList& imageKeys();

    // While one is alive, the tree's expands and collapses are the user's: a handler that toggles a node
    // for the user's double-click holds one. The mouse and the keys on the tree hold one by themselves.
    class UserAction {
    public:
        explicit UserAction(PlanTree* tree) : tree_(tree) { ++tree_->userDepth_; }
        ~UserAction() { --tree_->userDepth_; }
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;
    private:
        PlanTree* tree_;
    };

signals:
    // A node the user opened or closed; the program's own filling and opening of the tree raise neither.
    void userExpanded(QTreeWidgetItem* item);
    void userCollapsed(QTreeWidgetItem* item);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int userDepth_ = 0;
    QList<QTreeWidgetItem*> nodes_;
    QHash<QString, QTreeWidgetItem*> keys_;
    QStringList ownStore_;
    QStringList* store_ = &ownStore_;
    bool batching_ = false;
    QList<QTreeWidgetItem*> pending_;
    QTreeWidgetItem* pendingCurrent_ = nullptr;
};

// A status bar with two text panels (1 and 2)
class PlanStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit PlanStatusBar(QWidget* parent = nullptr);
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
private:
    QLabel* p1_{};
    QLabel* p2_{};
};
