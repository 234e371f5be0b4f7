/*
 * Checks how mdSQL::f_SQLFormat chooses between the installed formatter and its own
 * f_KeywordFormat, and what it does with the answer. FakeFormatter takes the place of the real one
 * through FormatterScope, keeps the texts it is given and returns a set result or failure.
 * MessageTrap catches the messages that a user would see, so the tests can tell a silent fallback
 * from a reported one.
 */
#include "sqltext/TextServices.h"
#include "sqltext/mdSQL.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"
#include "app/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// format hands back result even when fail is set, so the caller has to ask failed() before it uses
// the text.
class FakeFormatter : public sqltext::SqlFormatter {
public:
    QString format(const QString& text) override
    {
        calls << text;
        return result;
    }
    bool failed() const override { return fail; }
    QString errorText() const override { return error; }

    QStringList calls;
    QString result = QStringLiteral("FORMATTED");
    bool fail = false;
    QString error;
};

// Puts the previous formatter back on leaving the block; declare it after the formatter it
// installs, so that the shared pointer is changed back while that object still lives.
struct FormatterScope {
    explicit FormatterScope(sqltext::SqlFormatter* f) : prev(sqltext::setFormatter(f)) {}
    ~FormatterScope() { sqltext::setFormatter(prev); }
    sqltext::SqlFormatter* prev;
};

// Records whether the busy pointer was still on when a message came.
class BusyAtMessage : public test::MessageTrap {
public:
    app::MsgAnswer message(const QString& text, app::MsgButtons b, app::MsgIcon i, const QString& t) override
    {
        // The state is noted before the base class handles the message, so it is the one in force
        // when the message came.
        busy << app::isBusy();
        return MessageTrap::message(text, b, i, t);
    }
    QList<bool> busy;
};

} // namespace

TEST(SQLFormat, RouteByFirstWord)
{
    // own marks texts that f_KeywordFormat handles. Leading blanks and CR LF pairs are skipped
    // before the first word, but a tab, a lone \n or a comment is not, and the word counts as a
    // beginning only: BEGINNING matches BEGIN.
    const struct { const char* text; bool own; } cases[] = {
        {"   BEGIN null; END;", true},
        {"\tBEGIN null; END;", false},
        {"\nBEGIN null; END;", false},
        {"-- c\r\nBEGIN null; END;", false},
        {"\r\n\r\nDECLARE x number;", true},
        {"create table t (a number)", true},
        {"BEGINNING", true},
        {"", false},
        {"select 1 from dual", false},
    };
    for (const auto& c : cases) {
        test::ScopedGlobals g;
        test::MessageTrap trap;
        FakeFormatter f;
        FormatterScope scope(&f);
        QStringList notes;
        sqltext::services().setReplayStatus = [&](const QString& s) { notes << s; };
        const QString text = QString::fromUtf8(c.text);
        const QString out = mdSQL::f_SQLFormat(text, 0, false, false);
        // The callback refers to notes, which ends with this pass of the loop, so it must be taken
        // out of the shared services before then.
        sqltext::services().setReplayStatus = nullptr;
        if (c.own) {
            EXPECT_TRUE(f.calls.isEmpty()) << c.text;
            EXPECT_EQ(out, mdSQL::f_KeywordFormat(text)) << c.text;
            EXPECT_EQ(notes, QStringList{QStringLiteral("Procedure")}) << c.text;
        } else {
            EXPECT_EQ(f.calls, QStringList{text}) << c.text;
            EXPECT_EQ(out, QStringLiteral("FORMATTED")) << c.text;
            EXPECT_TRUE(notes.isEmpty()) << c.text;
        }
        EXPECT_TRUE(trap.texts.isEmpty());
    }
}

TEST(SQLFormat, ControlResultTrimmedAndTiberoNamesRejoined)
{
    const QString raw = QStringLiteral("  \r\n\t select * from SYS._ VT_SESSION s, _ apm_x where '_ TPR' = sys._ x");
    // With the first database type the blank after an underscore goes, even inside the quoted '_
    // TPR'; with the second it stays. The leading blanks, break and tab are removed for both.
    const struct { const char* dbType; const char* out; } cases[] = {
        {"TIBERO", "select * from SYS._VT_SESSION s, _apm_x where '_TPR' = sys._x"},
        {"ORACLE", "select * from SYS._ VT_SESSION s, _ apm_x where '_ TPR' = sys._ x"},
    };
    for (const auto& c : cases) {
        test::ScopedGlobals g;
        g.g().gv_DBType = QLatin1String(c.dbType);
        FakeFormatter f;
        f.result = raw;
        FormatterScope scope(&f);
        EXPECT_EQ(mdSQL::f_SQLFormat(QStringLiteral("select 1"), 0, false, false), QString::fromUtf8(c.out)) << c.dbType;
    }
    FakeFormatter blanks;
    // With nothing but blanks and a break, only the two blanks at the front go and the break
    // stays.
    blanks.result = QStringLiteral("  \r\n ");
    FormatterScope scope(&blanks);
    EXPECT_EQ(mdSQL::f_SQLFormat(QStringLiteral("x")), QStringLiteral("\r\n "));
}

TEST(SQLFormat, RejectedTextTakesKeywordFormatterThenOneMessage)
{
    test::ScopedGlobals g;
    BusyAtMessage trap;
    FakeFormatter f;
    f.fail = true;
    f.error = QStringLiteral("Syntax error at line 1");
    FormatterScope scope(&f);
    const QString text = QStringLiteral("select a,b from t");
    EXPECT_EQ(mdSQL::f_SQLFormat(text, 0, false, true), mdSQL::f_KeywordFormat(text));
    EXPECT_EQ(trap.texts, QStringList{QStringLiteral("Syntax error at line 1")});
    // One entry, false: a single message came, and the busy pointer was already off when it did.
    EXPECT_EQ(trap.busy, QList<bool>{false});
}

TEST(SQLFormat, MissingControlFormatsSilently)
{
    test::ScopedGlobals g;
    test::MessageTrap trap;
    // Unlike a formatter that rejects the text, an unavailable one leads to the keyword layout
    // without a message.
    sqltext::UnavailableFormatter none;
    FormatterScope scope(&none);
    const QString text = QStringLiteral("select a from t where b = 1");
    EXPECT_EQ(mdSQL::f_SQLFormat(text), mdSQL::f_KeywordFormat(text));
    EXPECT_TRUE(trap.texts.isEmpty());
}
