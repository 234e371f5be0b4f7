#pragma once

#include "MessageTrap.h"
#include "ScriptedConnection.h"
#include "TestEnv.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

#include <memory>

namespace test {

// Stands where the compare window will: the boxes the statistics dialog fills, the output pane and
// the compare group of the hooks, which record what they were asked.
class CompareFixture : public QWidget {
public:
    // The boxes are child widgets found by object name, so these names must match what callers
    // look up.
    CompareFixture()
    {
        setObjectName(QStringLiteral("frmCompare"));
        for (const char* n : {"txtElapTmB", "txtCPUTmB", "txtBuffGetsB", "txtDiskReadsB", "txtTuneSQL_ID", "txtTunePHV",
                              "txtElapTmE", "txtCPUTmE", "txtBuffGetsE", "txtDiskReadsE", "txtTuneExecs"})
            app::make<QLineEdit>(this, n);
        for (const char* n : {"txtXML", "txtXML_T", "txtTuneSQL", "txtTunePlan"}) app::make<QTextEdit>(this, n);
        txtOut = app::make<QTextEdit>(this, "txtOut");
        // The copy has to be taken before the compare hooks are overwritten. The new ones capture
        // this, so they must not stay installed after the fixture is gone.
        saved_ = app::hooks();
        auto& c = app::hooks().compare;
        c.ownerWindow = [this] { return static_cast<QWidget*>(this); };
        c.setBusy = [this](bool on) { busy << on; };
        c.reconnect = [this](const QString& role) { logins << role; };
        c.s_MousePoint = [this](int p) { pointers << p; };
        c.setOutText = [this](const QString& t) { txtOut->setPlainText(t); };
        // The pane is rewritten as a whole: QTextEdit takes CR LF as one line break, so the round
        // trip through outText() does not double any.
        c.appendOutText = [this](const QString& t) { txtOut->setPlainText(outText() + t); };
        c.outText = [this] { return outText(); };
        c.colorOut = [this] { ++colored; };
    }
    ~CompareFixture() override { app::hooks() = saved_; }

    // The pane keeps CR LF line ends as the program's texts do.
    QString outText() const { return txtOut->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }
    // An unknown name gives empty text, just like an empty box, so a mistyped name does not show
    // up by itself.
    QString box(const char* name) const
    {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
        return {};
    }
    void setBox(const char* name, const QString& v)
    {
        QWidget* w = findChild<QWidget*>(QLatin1String(name));
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v);
        if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(v);
    }

    QTextEdit* txtOut{};
    QStringList logins;
    QList<bool> busy;
    QList<int> pointers;
    int colored = 0;

private:
    app::Hooks saved_;
};

// Program-wide state with scripted repository, AS-IS and TO-BE connections and a compare fixture.
struct StatsEnv {
    // The connections are assigned in the body because sg is constructed before them. Members are
    // destroyed in reverse order, so cmp restores the hooks while the scoped globals still exist.
    StatsEnv()
    {
        sg.cn().rep = rep;
        sg.cn().asis = asis;
        sg.cn().tobe = tobe;
        sg.g().gv_RepOwner = QStringLiteral("QXMREP");
        sg.g().gv_KeywordColor = false;   // texts read back as they were put
        sg.g().asisFacts.dbType = QStringLiteral("ORACLE");
        sg.g().asisFacts.majorVer = QStringLiteral("19");
        sg.g().asisFacts.majorMinor = QStringLiteral("19");
        sg.g().tobeFacts.dbType = QStringLiteral("TIBERO");
        sg.g().tobeFacts.majorVer = QStringLiteral("6");
        app::CmpRow& row = sg.g().gv_CmpRow;
        // Cleared first, so fields not set below hold their defaults. The BF_ and AF_ values
        // differ pairwise, such as 111 and 222, so swapped sides show.
        row = app::CmpRow{};
        row.BF_SQL_ID = QStringLiteral("bf1");
        row.AF_SQL_ID = QStringLiteral("af1");
        row.BF_PHV = QStringLiteral("111");
        row.AF_PHV = QStringLiteral("222");
        row.BF_DBUSER = QStringLiteral("SCOTT");
        row.AF_DBUSER = QStringLiteral("TIGER");
        row.BF_CNO = 0;
        row.AF_CNO = 1;
        row.BF_CAPTURE_ID = QStringLiteral("BCAP");
        row.AF_CAPTURE_ID = QStringLiteral("ACAP");
    }
    ScopedGlobals sg;
    MessageTrap msgs;
    std::shared_ptr<ScriptedConnection> rep = std::make_shared<ScriptedConnection>();
    std::shared_ptr<ScriptedConnection> asis = std::make_shared<ScriptedConnection>();
    std::shared_ptr<ScriptedConnection> tobe = std::make_shared<ScriptedConnection>();
    CompareFixture cmp;
};

} // namespace test
