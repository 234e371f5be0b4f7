#pragma once

#include <QString>
#include <optional>

namespace app {

// Passwords of stored logins live in the platform's credential store, never in the settings file.
// Where no store is available nothing is remembered.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual bool available() const = 0;
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
};

CredentialStore& credentials();
// Tests install their own store (nullptr restores the platform's); returns the previous one.
CredentialStore* setCredentialStore(CredentialStore* s);

} // namespace app
