#pragma once

#include <QPointer>
#include <QWidget>

class PlanTree;
class QPushButton;
class QTextEdit;
class frmPlan;

// The node detail popup: one for the program, owned by the plan window whose node was clicked.
class frmShow : public QWidget {
    Q_OBJECT
public:
    // The popup if it is loaded; create loads it
    static frmShow* instance(bool create = false);
    // Unloads it (it is made again on its next use)
    static void unload();

    QPushButton* cmdExpand{};
    QTextEdit* txtShow{};

    frmPlan* planWindow() const;
    void setPlanWindow(frmPlan* w);
    int widthTwips() const;
    int heightTwips() const;

public slots:
    void cmdExpand_Click();
    void Form_Resize();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    frmShow();
    QPointer<frmPlan> plan_;
};

namespace mdProc {
// Fills, places and shows the node popup for the selected node of tree (hit false: hides it).
// x, y: the mouse-down point in the tree, in pixels. ownText: texts are the nodes' own labels.
void s_ShowPlanNode(PlanTree* tree, bool hit, int x, int y, frmPlan* form, const QString& text1,
                    const QString& text2, const QString& text3, const QString& text4, bool ownText);
// Places the popup beside the mouse-down point and shows it, owned by form
void s_PlaceShow(frmPlan* form, PlanTree* tree, int x, int y);
} // namespace mdProc
