#pragma once

// A left click (the left button released) on a control whose click the toolkit does not report, relayed
// to a handler. The relay is a child of its parent and goes with it; the event goes on as before.

#include <QEvent>
#include <QMouseEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace compare {

class ClickRelay : public QObject {
public:
    ClickRelay(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) f_();
        return false;
    }

private:
    std::function<void()> f_;
};

} // namespace compare
