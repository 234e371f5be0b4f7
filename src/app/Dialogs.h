#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace app {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Every message box, question and input box of the program goes through here, so tests can read
// the text and answer in place of a user.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) = 0;
    // nullopt when the user cancels
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

MessageService& messages();
// Installs a service (nullptr restores the one that shows real dialogs); returns the previous one.
MessageService* setMessageService(MessageService* s);

QString programTitle();

// Absolute busy pointer: set(true) shows the hourglass, set(false) clears it, however often set was called.
void setBusy(bool on);
bool isBusy();

// Busy flag and pointer for the length of a handler, undone on every exit path.
class BusyScope {
public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; setBusy(true); }
    ~BusyScope() { flag_ = false; setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
private:
    bool& flag_;
};

} // namespace app
