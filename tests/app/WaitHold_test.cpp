#include "app/WaitHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A handler that waits in a loop of its own, as a statement's wait does; the action comes during it.
struct Outcome {
    bool aliveAfterWait = false;
    bool goneAfterWait = false;
    int holdsDuring = 0;
};

Outcome waitingHandler(QWidget* w, const std::function<void()>& during)
{
    Outcome o;
    app::WaitHold hold(w);
    QPointer<QWidget> p(w);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        o.holdsDuring = app::holdsOf(w);
        during();
        // deferred deletes posted in this loop come before its end
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
    });
    loop.exec();
    o.aliveAfterWait = !p.isNull();
    o.goneAfterWait = hold.gone();
    return o;
}

void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

TEST(WaitHold, EveryWayAWindowGoesIsHeldUntilTheHandlerReturns)
{
    enum Kind { Dialog, MainWindow };
    const struct {
        const char* name;
        Kind kind;
        std::function<void(QWidget* w, QWidget* owner)> go;
        bool ownerGoes;
    } cases[] = {
        {"close()", MainWindow, [](QWidget* w, QWidget*) { w->close(); }, false},
        {"dialog close()", Dialog, [](QWidget* w, QWidget*) { w->close(); }, false},
        {"Escape", Dialog, [](QWidget* w, QWidget*) { QTest::keyClick(w, Qt::Key_Escape); }, false},
        {"reject()", Dialog, [](QWidget* w, QWidget*) { static_cast<QDialog*>(w)->reject(); }, false},
        {"done()", Dialog, [](QWidget* w, QWidget*) { static_cast<QDialog*>(w)->done(3); }, false},
        {"accept()", Dialog, [](QWidget* w, QWidget*) { static_cast<QDialog*>(w)->accept(); }, false},
        {"deleteLater()", MainWindow, [](QWidget* w, QWidget*) { w->deleteLater(); }, false},
        {"owner closed", Dialog, [](QWidget*, QWidget* owner) { owner->close(); }, true},
        {"owner closed, main window", MainWindow, [](QWidget*, QWidget* owner) { owner->close(); }, true},
        {"owner's deleteLater()", MainWindow, [](QWidget*, QWidget* owner) { owner->deleteLater(); }, true},
        {"program exit", MainWindow, [](QWidget*, QWidget*) { QApplication::closeAllWindows(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> owner = new QWidget(nullptr, Qt::Window);
        owner->setAttribute(Qt::WA_DeleteOnClose);
        owner->show();
        QPointer<QWidget> w;
        if (c.kind == Dialog) w = new QDialog(owner, Qt::Tool);
        else w = new QMainWindow(owner, Qt::Window);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        const Outcome o = waitingHandler(w, [&] { c.go(w, owner); });
        EXPECT_EQ(o.holdsDuring, 1);
        EXPECT_TRUE(o.aliveAfterWait) << "freed inside the wait";
        EXPECT_TRUE(o.goneAfterWait);
        if (w) { EXPECT_FALSE(w->isVisible()); }
        flush();
        EXPECT_TRUE(w.isNull()) << "still there after its handler returned";
        EXPECT_EQ(owner.isNull(), c.ownerGoes);
        delete owner.data();
    }
}

TEST(WaitHold, HoldsNestAndTheOutermostFrees)
{
    QPointer<QWidget> w = new QWidget(nullptr, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    {
        app::WaitHold outer(w);
        const Outcome o = waitingHandler(w, [&] { w->close(); });
        EXPECT_EQ(o.holdsDuring, 2);
        EXPECT_TRUE(o.goneAfterWait);
        flush();
        EXPECT_FALSE(w.isNull()) << "freed while the outer handler still runs";
        EXPECT_TRUE(outer.gone());
        EXPECT_TRUE(app::isGone(w));
    }
    flush();
    EXPECT_TRUE(w.isNull());
}

TEST(WaitHold, AKeptWindowShownAgainIsNoLongerGoneAndARefusedCloseChangesNothing)
{
    // Closed without freeing (no WA_DeleteOnClose): gone for the handler, usable when shown again.
    QWidget kept(nullptr, Qt::Window);
    kept.show();
    Outcome o = waitingHandler(&kept, [&] { kept.close(); });
    EXPECT_TRUE(o.goneAfterWait);
    kept.show();
    o = waitingHandler(&kept, [] {});
    EXPECT_FALSE(o.goneAfterWait);

    // A window that refuses its close stays, and its handler goes on.
    struct Refuses : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    QPointer<Refuses> r = new Refuses;
    r->setAttribute(Qt::WA_DeleteOnClose);
    r->show();
    o = waitingHandler(r, [&] { EXPECT_FALSE(r->close()); });
    EXPECT_FALSE(o.goneAfterWait);
    EXPECT_TRUE(r->isVisible());
    r->hide();   // a later plain hide is no close
    EXPECT_FALSE(app::isGone(r));
    delete r.data();

    // No window held: a close and a deleteLater go as always.
    QPointer<QWidget> free = new QWidget(nullptr, Qt::Window);
    free->setAttribute(Qt::WA_DeleteOnClose);
    free->show();
    free->close();
    flush();
    EXPECT_TRUE(free.isNull());
    EXPECT_TRUE(app::isGone(nullptr));
}
