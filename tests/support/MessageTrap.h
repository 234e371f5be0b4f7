#pragma once

#include "app/Dialogs.h"

#include <QList>
#include <QStringList>

namespace test {

// Replaces the message service while alive: records every text and answers from queues.
class MessageTrap : public app::MessageService {
public:
    MessageTrap() { prev_ = app::setMessageService(this); }
    ~MessageTrap() override { app::setMessageService(prev_); }

    app::MsgAnswer message(const QString& text, app::MsgButtons buttons, app::MsgIcon, const QString& title) override
    {
        texts << text;
        titles << title;
        if (!answers.isEmpty()) return answers.takeFirst();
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
    QList<app::MsgAnswer> answers;               // next answers; default Yes / Ok
    QList<std::optional<QString>> inputs;        // next input answers; nullopt = cancel

private:
    app::MessageService* prev_ = nullptr;
};

} // namespace test
