#include "compare/frmFnFmt.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/mdRegistry.h"

#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const QColor kYellow(255, 255, 192), kGrey(224, 224, 224);

QColor back(const QWidget* w) { return w->palette().color(QPalette::Base); }

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Closes the one dialog at the end of a test
struct Closer {
    ~Closer()
    {
        if (frmFnFmt::isLoaded()) delete frmFnFmt::instance();
    }
};

const QString kFirstUse = QStringLiteral("Tuning Guide ({DATE[YYYYMMDD]}_{DATE[YYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID})");

} // namespace

TEST(frmFnFmt, FirstOpeningAndEnabling)
{
    test::ScopedGlobals g;
    test::MessageTrap msgs;
    Closer closer;
    app::setBusy(true);
    frmFnFmt* f = frmFnFmt::showFrom(nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(app::isBusy());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Set File Name Format for Tuning Report"));
    EXPECT_EQ(f->cmdMake->text(), QStringLiteral("Make && Save"));
    const QStringList wantTokens = {"DATE[YYYYMMDD]", "DATE[YYMMDD]", "BF_SQL_ID", "AF_SQL_ID", "DO_ID", "MODULE", "BF_DB_NAME", "BF_DBUSER"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f->chkFnFmt[i]->isChecked(), i <= 4) << i;
        EXPECT_EQ(f->cbFnFmt[i]->currentText(), wantTokens[i]) << i;
        EXPECT_EQ(f->cbGB[i]->currentText(), i == 4 ? QStringLiteral("[Null]") : QStringLiteral("_")) << i;
        EXPECT_EQ(f->cbBrk[i]->currentIndex(), -1) << i;
        EXPECT_EQ(f->cbFnFmt[i]->isEnabled(), i <= 4) << i;
        EXPECT_EQ(back(f->cbFnFmt[i]), i <= 4 ? kYellow : kGrey) << i;
        EXPECT_FALSE(f->txtFnFmt[i]->isEnabled()) << i;
        EXPECT_EQ(back(f->txtFnFmt[i]), kGrey) << i;
    }
    EXPECT_EQ(f->txtFnFmtOut->toPlainText(), kFirstUse);
    EXPECT_EQ(app::gv().gv_FnFmt, kFirstUse);
    EXPECT_EQ(app::regGet(QStringLiteral("Option"), QStringLiteral("FNFMT")), kFirstUse);

    // Ticking row 5 enables its lists, its typed-text box stays grey
    click(f->chkFnFmt[5]);
    EXPECT_TRUE(f->cbFnFmt[5]->isEnabled());
    EXPECT_EQ(back(f->cbBrk[5]), kYellow);
    EXPECT_EQ(back(f->cbGB[5]), kYellow);
    EXPECT_FALSE(f->txtFnFmt[5]->isEnabled());
    // "Set by Typing..." turns the bracket and separator grey, the typed text yellow
    f->cbFnFmt[5]->setFocus();
    QTest::keyClick(f->cbFnFmt[5], Qt::Key_End);
    EXPECT_EQ(f->cbFnFmt[5]->currentText(), QStringLiteral("Set by Typing..."));
    EXPECT_FALSE(f->cbBrk[5]->isEnabled());
    EXPECT_EQ(back(f->cbGB[5]), kGrey);
    EXPECT_TRUE(f->txtFnFmt[5]->isEnabled());
    EXPECT_EQ(back(f->txtFnFmt[5]), kYellow);
    // Unticking greys all four and keeps their values; ticking again restores the enabling
    click(f->chkFnFmt[5]);
    EXPECT_FALSE(f->txtFnFmt[5]->isEnabled());
    EXPECT_FALSE(f->cbFnFmt[5]->isEnabled());
    EXPECT_EQ(f->cbFnFmt[5]->currentText(), QStringLiteral("Set by Typing..."));
    click(f->chkFnFmt[5]);
    EXPECT_TRUE(f->txtFnFmt[5]->isEnabled());
    EXPECT_FALSE(f->cbBrk[5]->isEnabled());
    // Header box follows its check box
    click(f->chkHd);
    EXPECT_FALSE(f->txtHd->isEnabled());
    EXPECT_EQ(back(f->txtHd), kGrey);

    // Make && Save stores the format and says so
    QTest::keyClicks(f->txtFnFmt[5], QStringLiteral("_{MODULE}"));
    click(f->cmdMake);
    const QString made = QStringLiteral("{DATE[YYYYMMDD]}_{DATE[YYMMDD]}_{BF_SQL_ID}_{AF_SQL_ID}_{DO_ID}_{MODULE})");
    EXPECT_EQ(app::gv().gv_FnFmt, made);
    EXPECT_EQ(f->txtFnFmtOut->toPlainText(), made);
    EXPECT_EQ(app::regGet(QStringLiteral("Option"), QStringLiteral("FNFMT")), made);
    EXPECT_EQ(msgs.texts, QStringList({QStringLiteral("Tuning Report 파일명 포맷이 변경되었습니다.")}));
}

TEST(frmFnFmt, ClosingWithoutSavingKeepsTheFormat)
{
    test::ScopedGlobals g;
    test::MessageTrap msgs;
    Closer closer;
    frmFnFmt* f = frmFnFmt::showFrom(nullptr);
    click(f->chkFnFmt[4]);   // DO_ID off, not saved
    f->close();              // unloads
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmFnFmt::isLoaded());
    EXPECT_EQ(app::gv().gv_FnFmt, kFirstUse);

    // The report writer's call loads it hidden, with the last saved settings
    app::gv().gv_FnFmt.clear();
    frmFnFmt::getFnFmt();
    EXPECT_TRUE(frmFnFmt::isLoaded());
    EXPECT_FALSE(frmFnFmt::instance()->isVisible());
    EXPECT_TRUE(frmFnFmt::instance()->chkFnFmt[4]->isChecked());
    EXPECT_EQ(app::gv().gv_FnFmt, kFirstUse);
    // Shown from the menu afterwards: no second load, the pointer is normal
    app::setBusy(true);
    frmFnFmt::showFrom(nullptr);
    EXPECT_FALSE(app::isBusy());
    EXPECT_TRUE(msgs.texts.isEmpty());
}
