#pragma once

// The set-up every compare window test shares: the program-wide values the window reads, a scripted
// repository connection, a message trap, the login hook recorded, the extra-condition templates, and the
// window closed and the hooks put back afterwards. Each test file derives its own fixture and adds what it
// alone needs in its SetUp and TearDown, calling these first and last.

#include "CompareTestEnv.h"
#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"
#include "app/Hooks.h"
#include "compare/frmCompare.h"
#include "sqltext/SqlLexer.h"
#include "sqltext/TextServices.h"

#include <QCheckBox>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace test {

template <class Conn = ScriptedConnection>
class CompareWindowFixture : public ::testing::Test {
protected:
    enum class Templates { Written, None };

    explicit CompareWindowFixture(QString owner, Templates templates = Templates::Written)
        : owner_(std::move(owner)), templates_(templates)
    {
    }

    void SetUp() override
    {
        compareGlobals(g_, owner_);
        g_.cn().rep = cn_;
        savedHooks_ = app::hooks();
        app::hooks().openLogin = [this](const QString& role, QWidget* caller) {
            logins << role;
            callers << caller;
        };
        if (templates_ == Templates::Written) writeAddConTemplates(g_);
    }
    void TearDown() override
    {
        closeWindow();
        restore();
    }

    // The window as the program opens it
    frmCompare* load() { return frmCompare::instance(); }
    // The window opened, with the project selection and the SQL-only box off
    frmCompare* loadWithoutProject()
    {
        frmCompare* w = frmCompare::instance();
        w->chkUsePrj->setChecked(false);
        w->chkUsePrj_Click();
        w->chkSO->setChecked(false);
        return w;
    }
    // Colours the text panes as the program does (put back by restore())
    void useLexer()
    {
        prevParser_ = sqltext::setParser(&lexer_);
        parserSet_ = true;
    }
    // The repository answers that every table it is asked about exists
    void answerTablesExist() { cn_->onPattern(QStringLiteral("DBA_TABLES")).rows({QStringLiteral("C")}, {{QStringLiteral("1")}}); }

    void closeWindow()
    {
        if (frmCompare::exists()) delete frmCompare::instance();
    }
    void restore()
    {
        if (parserSet_) sqltext::setParser(prevParser_);
        app::hooks() = savedHooks_;
    }

    ScopedGlobals g_;
    std::shared_ptr<Conn> cn_ = std::make_shared<Conn>();
    MessageTrap trap_;
    QStringList logins;        // the roles the window asked to log in as
    QList<QWidget*> callers;   // and the windows that asked
    app::Hooks savedHooks_;    // the hooks before the test

private:
    QString owner_;
    Templates templates_;
    sqltext::SqlLexer lexer_;
    sqltext::SqlParser* prevParser_ = nullptr;
    bool parserSet_ = false;
};

} // namespace test
