#include "app/mdProc.h"
#include "MessageTrap.h"
#include "QtPrint.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

TEST(mdProc, DateToStampAndPickerStamp)
{
    const QDateTime t(QDate(2025, 1, 14), QTime(10, 40, 0));
    EXPECT_EQ(mdProc::f_DateToStamp(t), QStringLiteral("250114-104000"));
    EXPECT_EQ(mdProc::f_DateToStamp(QDateTime(QDate(2009, 12, 3), QTime(23, 5, 9))), QStringLiteral("091203-230509"));
    EXPECT_EQ(mdProc::f_PickerToStamp(QDateTime(QDate(2025, 1, 14), QTime(7, 4, 59))), QStringLiteral("250114-0704"));
}

TEST(mdProc, FormatNumGroupsWholePartOnly)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"1234567", "1,234,567"}, {"-1234.5", "-1,234.5"}, {"123", "123"}, {"", ""},
        {"200000", "200,000"}, {" 1,234 ", "1,234"}, {"1234.56789", "1,234.56789"},
        {"-0.5", "-0.5"}, {"1000000.1,2", "1,000,000.12"},
        // not numbers: left as they are
        {"abcdef", "abcdef"}, {"+123", "+123"}, {"1E+10", "1E+10"}, {"TRUE", "TRUE"}, {"-", "-"}, {"1.2.3", "1.2.3"},
        {"12a", "12a"}};
    for (const auto& c : cases)
        EXPECT_EQ(mdProc::f_FormatNum(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(mdUtil, NumToBase)
{
    test::MessageTrap trap;
    EXPECT_EQ(mdUtil::f_NumToBase("255", 16), QStringLiteral("FF"));
    EXPECT_EQ(mdUtil::f_NumToBase("0", 2), QStringLiteral("0"));
    EXPECT_EQ(mdUtil::f_NumToBase("10", 2), QStringLiteral("1010"));
    EXPECT_TRUE(trap.texts.isEmpty());
    EXPECT_EQ(mdUtil::f_NumToBase("-1", 16), QString());
    EXPECT_EQ(mdUtil::f_NumToBase(" ", 16), QString());
    EXPECT_EQ(trap.texts, QStringList({QStringLiteral("입력값이 부적절합니다."), QStringLiteral("입력값이 부적절합니다.")}));
}

TEST(mdProc, CloseAppClosesTheWindowWithThatTitle)
{
    QWidget w;
    w.setWindowTitle(QStringLiteral("Kestrun #3"));
    w.show();
    QString error;
    EXPECT_TRUE(mdProc::s_CloseApp(QStringLiteral("Kestrun #3"), false, &error));
    EXPECT_TRUE(w.isVisible());   // a close request, not a wait
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(error.isEmpty());

    const struct { bool quiet; const char* error; } cases[] = {{false, "Can't find application to close"}, {true, ""}};
    for (const auto& c : cases) {
        QString err;
        EXPECT_FALSE(mdProc::s_CloseApp(QStringLiteral("Kestrun #3"), c.quiet, &err));
        EXPECT_EQ(err, QString::fromUtf8(c.error));
    }
}

TEST(mdProc, ABlinkKeepsItsWindowWhileSomethingItsPausesRunWaitsAndTheWindowIsClosed)
{
    // The blink's pauses run timers; one of them starts a handler of another window that waits in a loop
    // of its own, where the user closes the blinking window. The blink ends on a window that is still
    // there, and the window goes once the blink (and the handler that blinked) has returned.
    const int savedBlink = mdProc::setBlinkOverride(20);
    QPointer<QWidget> w = new QWidget(nullptr, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* box = new QWidget(w);
    w->show();
    bool closedInside = false;
    QTimer::singleShot(1, [&] {
        QEventLoop wait;   // another window's handler, waiting for its statement
        QTimer::singleShot(0, &wait, [&] {
            closedInside = w && w->close();
            QTimer::singleShot(5, &wait, &QEventLoop::quit);
        });
        wait.exec();
    });
    mdProc::s_BlinkCtl(box, 0, 2);
    EXPECT_TRUE(closedInside);
    EXPECT_FALSE(w.isNull()) << "freed during the blink";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    mdProc::setBlinkOverride(savedBlink);
}
