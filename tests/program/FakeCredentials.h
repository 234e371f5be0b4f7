#pragma once

#include "app/CredentialStore.h"

#include <QHash>

namespace test {

// In-memory credential store, installed while alive. With available false it behaves like a
// machine without a credential store.
class FakeCredentials : public app::CredentialStore {
public:
    explicit FakeCredentials(bool available = true) : available_(available) { prev_ = app::setCredentialStore(this); }
    ~FakeCredentials() override { app::setCredentialStore(prev_); }
    bool available() const override { return available_; }
    bool write(const QString& key, const QString& secret) override
    {
        if (!available_) return false;
        secrets.insert(key, secret);
        return true;
    }
    std::optional<QString> read(const QString& key) override
    {
        if (!available_ || !secrets.contains(key)) return std::nullopt;
        return secrets.value(key);
    }
    void remove(const QString& key) override { secrets.remove(key); }

    QHash<QString, QString> secrets;

private:
    bool available_;
    app::CredentialStore* prev_ = nullptr;
};

} // namespace test
