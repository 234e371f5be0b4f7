#pragma once

#include "compare/frmSQLLogic.h"
#include "repository/RepServices.h"

#include <QWidget>

class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class QTextEdit;

// "::RunSQL::": the pop-up editor of a text box's text. Opened from the shared text popup's
// "View as PopUp Window (&S)"; for the compare window's tuned-SQL box it also marks stretches in
// colour and writes the text and marks back with "&Apply Change", which saves the tuning result.
// One editor for the program, modeless, owned by the window of the box; closing unloads it.
class frmSQL : public QWidget {
    Q_OBJECT
public:
    // The editor, created on first use (owned by owner); a later owner takes it over.
    static frmSQL* instance(QWidget* owner = nullptr);
    // The editor while it is loaded, else nullptr
    static frmSQL* loaded();
    // The opener's steps: buttons hidden, the box 5360 twips high and laid out, then the request's
    // text (and buttons), shown modeless. row: the compare row a tuned-SQL editor writes back to.
    // source: the box itself when the caller has it; its text and looks are copied instead of the
    // request's formatted text (the same picture, without a round trip through HTML).
    static frmSQL* s_Open(const repo::PopupEditorRequest& r, const compare::EditorRowKey& row = {},
                          const QTextEdit* source = nullptr);

    QTextEdit* txtSQL{};
    QPushButton* cmdOK{};
    QPushButton* cmdCancel{};
    QMenu* mnuAction{};
    QAction *mnuSetBlue{}, *mnuSetGreen{}, *mnuSetRed{}, *mnuSetMagenta{}, *mnuSQLGB1{}, *mnuResetColor{},
        *mnuSQLGB2{}, *mnuSQLFormat{}, *mnuSQLHL{}, *mnuSQLGB3{}, *mnuApply{};

    // The tuned-SQL route: the editor writes back to the compare row it was opened for.
    bool tunedRoute() const { return tuned_; }
    const compare::EditorRowKey& openedRow() const { return row_; }

public slots:
    void cmdOK_Click();
    void Form_Resize();
    void s_SetColor(const QString& word);
    void cmdCancel_Click();
    void mnuApply_Click();
    void mnuResetColor_Click();
    void mnuSetBlue_Click();
    void mnuSetGreen_Click();
    void mnuSetRed_Click();
    void mnuSetMagenta_Click();
    void mnuSQLFormat_Click();
    void mnuSQLHL_Click();

public:
    // Ctrl+Shift+F formats the text; true when the key was taken.
    bool txtSQL_KeyDown(QKeyEvent* e);
    // Any button released over the box sets the popup's items; the right one shows it at pos.
    void txtSQL_MouseUp(Qt::MouseButton button, const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    explicit frmSQL(QWidget* owner);
    void formatText(bool colourWhenBlank);

    bool tuned_ = false;
    QString sourceName_;            // object name of the box the editor was opened for
    compare::EditorRowKey row_;
};

namespace compare {
// Fills the repository popups' editor request and the TEMP1 look-up with this editor and the
// compare grid.
void installEditor();
// The compare grid's current row as the editor keys it; empty without a listed current row.
EditorRowKey currentEditorRow();
} // namespace compare
