#pragma once

#include <QMainWindow>

class QAction;
class QMenu;
class QStatusBar;
class QTextEdit;

// "Log Monitor": the one text window of the program. It exists once, is created on the first request,
// survives being hidden (Close, Ctrl+X) and is destroyed by Esc or its close box.
//
// The text-window request, for every window that shows a script, a plan or a result:
//     frmLOG::s_ShowText(sql);                                    // coloured when the user's switch is on
//     frmLOG::s_ShowText(script, frmLOG::Style::ForceColor, this);   // coloured whatever the switch says
//     frmLOG::s_ShowText(plan, frmLOG::Style::Terminal, this);       // Terminal font, then colouring
//     frmLOG::s_ShowText(binds, frmLOG::Style::Fixed, this);         // Fixedsys font, then colouring
//     frmLOG::s_ShowText(sql, frmLOG::Style::Format, this);          // laid out by f_SQLFormat, then coloured
//     frmLOG::s_ShowRtf(box->... RTF ..., this);                     // an RTF document, its colours kept
// Each replaces the text, restores a minimised window and shows it modeless above owner. A caller that
// needs more (a font first, txtContent, a placement) uses the steps itself:
//     frmLOG* w = frmLOG::instance(); w->txtLog->setFont(..); w->setLogText(t); w->txtContent = "PLAN";
//     w->mnuTerminal_Click(); w->resize(..); w->showFor(this);
class frmLOG : public QMainWindow {
    Q_OBJECT
public:
    enum class Style { KeyColor, ForceColor, Terminal, Fixed, Format, None };

    // The one window, created with its load defaults when it does not exist.
    static frmLOG* instance();
    // nullptr while the window does not exist
    static frmLOG* existing();
    // Width of the window in its normal state, in pixels, as it opens
    static constexpr int NormalWidth = 9300 / 15;
    static frmLOG* s_ShowText(const QString& text, Style style = Style::KeyColor, QWidget* owner = nullptr);
    static frmLOG* s_ShowRtf(const QString& rtf, QWidget* owner = nullptr);

    void setLogText(const QString& text);
    void setLogRtf(const QString& rtf);
    // The text as the program's texts are held: lines end with CR LF, or with LF after "Dos -> Unix".
    QString logText() const;
    // Normal window state (unless keepState), shown modeless and brought to the front above owner.
    void showFor(QWidget* owner = nullptr, bool keepState = false);
    QString fontName() const { return fontName_; }

    QTextEdit* txtLog{};
    QStatusBar* sbLog{};
    QString txtContent;   // kind of content ("PLAN"); nothing depends on it

    QMenu* mnuFile{};
    QAction* mnuClear{};
    QAction* mnuClip{};
    QAction* mnuSearch{};
    QAction* mnuEdit{};
    QAction* mnuAllTop{};
    QAction* mnuSQLForm{};
    QAction* mnuFontColor{};
    QAction* mnuFBold{};
    QMenu* mnuFontName{};
    QAction* mnuFontFixed{};
    QAction* mnuTerminal{};
    QAction* mnuFontGR{};
    QAction* mnuFontTimes{};
    QMenu* cmdConv{};
    QAction* cmdU2D{};
    QAction* cmdD2U{};
    QAction* mnuCVB{};
    QMenu* mnuFileView{};
    QAction* mnuText{};
    QAction* mnuRTF{};
    QAction* mnuSelect{};
    QAction* mnuHide{};

public slots:
    void mnuFontColor_Click();
    void mnuTerminal_Click();
    void mnuFontFixed_Click();
    void mnuSQLForm_Click();
    void mnuText_Click();

private slots:
    void mnuClear_Click();
    void mnuClip_Click();
    void mnuEdit_Click();
    void mnuAllTop_Click();
    void mnuFBold_Click();
    void mnuFontGR_Click();
    void mnuFontTimes_Click();
    void cmdU2D_Click();
    void cmdD2U_Click();
    void mnuCVB_Click();
    void mnuRTF_Click();
    void mnuSelect_Click();
    void mnuHide_Click();
    void txtLog_MouseUp(const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit frmLOG(QWidget* parent = nullptr);
    bool windowKey(QKeyEvent* event);
    void setLogFont(const QString& name, double pointSize);
    void setReadOnlyLook(bool readOnly);
    QString shownOrSelected() const;
    // A shown text with the line ends of the window's text
    QString withLineEnds(const QString& shown) const;
    void putText(const QString& text, const QString& lineEnd);

    QString fontName_;
    QString lineEnd_ = QStringLiteral("\r\n");   // line end of the text: CR LF, or LF after "Dos -> Unix"
    bool leftPressed_ = false;   // a left press on the box waits for its release

};
