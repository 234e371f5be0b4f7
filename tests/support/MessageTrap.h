#pragma once

#include "app/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <optional>

namespace test {

// Replaces the message service while alive: records every text and answers from queues.
class MessageTrap : public app::MessageService {
public:
    MessageTrap() { prev_ = app::setMessageService(this); }
    ~MessageTrap() override { app::setMessageService(prev_); }

    app::MsgAnswer message(const QString& text, app::MsgButtons buttons, app::MsgIcon, const QString& title) override
    {
        if (open_ > 0) opened << text;
        texts << text;
        titles << title;
        // Answered in the order the messages open.
        std::optional<app::MsgAnswer> answer;
        if (!answers.isEmpty()) answer = answers.takeFirst();
        if (readMs > 0) {
            // Open as a modal box is while the user reads it: timers and posted events go on meanwhile.
            ++open_;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < readMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            --open_;
        }
        if (answer) return *answer;
        switch (buttons) {
        case app::MsgButtons::YesNo:
        case app::MsgButtons::YesNoCancel: return app::MsgAnswer::Yes;
        default: return app::MsgAnswer::Ok;
        }
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString& defaultText) override
    {
        prompts << prompt;
        if (!inputs.isEmpty()) return inputs.takeFirst();
        return defaultText;
    }

    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }

    QStringList texts, titles, prompts;
    int readMs = 0;                              // each message stays open this long before it is answered
    QStringList opened;                          // messages opened while another was still open
    QList<app::MsgAnswer> answers;               // next answers; default Yes / Ok
    QList<std::optional<QString>> inputs;        // next input answers; nullopt = cancel

private:
    app::MessageService* prev_ = nullptr;
    int open_ = 0;
};

} // namespace test
