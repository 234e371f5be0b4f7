#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace sqltext {

// The SQL parser behind keyword colouring. parse() returns the RTF fragment of the text: each run is
// "\cfN " + text + "\cf " (N 1..10, 10 = plain), line ends are "\par "; the text's own braces and
// backslashes come through unescaped. Mode 4 colours functions too, mode 1 only the other classes.
class SqlParser {
public:
    // A run of the text and its colour class (0: blanks and line breaks). Positions are those of a
    // text box's document, which counts in int.
    struct Token {
        int start, length;
        int cls;
    };
    virtual ~SqlParser() = default;
    virtual QString parse(const QString& text, int mode) = 0;
    // The same runs without the RTF detour; false when the parser only gives fragments.
    virtual bool tokens(const QString& text, int mode, std::vector<Token>& out)
    {
        Q_UNUSED(text); Q_UNUSED(mode); Q_UNUSED(out);
        return false;
    }
};

// The outside SQL formatter control: format() lays out one text; failed() and errorText() tell about
// the last call. A control that is not installed reports available() false, and every text then takes
// the program's own keyword formatter without a message.
class SqlFormatter {
public:
    virtual ~SqlFormatter() = default;
    virtual bool available() const { return true; }
    virtual QString format(const QString& text) = 0;
    virtual bool failed() const = 0;
    virtual QString errorText() const = 0;
};

class UnavailableFormatter final : public SqlFormatter {
public:
    bool available() const override { return false; }
    QString format(const QString&) override { return {}; }
    bool failed() const override { return true; }
    QString errorText() const override { return QStringLiteral("SQL formatter control is not available"); }
};

// Program-wide parser object; nullptr while the component is missing (keyword colouring then shows
// its help text). setParser() does not take ownership and returns the previous one (tests swap it).
SqlParser* parser();
SqlParser* setParser(SqlParser* p);
SqlFormatter* formatter();
SqlFormatter* setFormatter(SqlFormatter* f);

// Called once by the main window's start-up: creates the parser object (through mdSQL::s_RegSQLParse
// when the first creation fails) and sets up the formatter control.
void initTextServices();

// Calls from this library up to windows it cannot link. Each may be empty; then nothing happens.
struct Services {
    // frmReplay: text of sbReplay's first panel ("Procedure" when a PL/SQL or DDL text is formatted)
    std::function<void(const QString&)> setReplayStatus;
    // frmCompare.cmdCnR1_Click: repository login for the bind-value extraction when there is none
    std::function<void()> compareRepLogin;
    // frmSearch: show the one Find dialog modeless, owned by owner, searching gv_CurRichText in mode
    std::function<void(const QString& mode, QWidget* owner)> showFind;
    // frmSearch: a click in the Log Monitor's text while the dialog is visible (mode "RICHTEXT";
    // the dialog disables its case-match and whole-string options)
    std::function<void(const QString& mode)> findTextClicked;
    // Opens an exported file in the text editor; empty means app::editTextFile
    std::function<void(const QString& path)> openEditor;
};

Services& services();

} // namespace sqltext
