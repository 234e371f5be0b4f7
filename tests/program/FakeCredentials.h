#pragma once

#include "app/CredentialStore.h"

#include <QHash>

namespace test {

// In-memory credential store, installed while alive. With available false it refuses every write,
// like a machine without a credential store; with forgets it takes every write and keeps none, like a
// store that answers but has nowhere to put what it gets. Either way it fails the store's round trip.
class FakeCredentials : public app::CredentialStore {
public:
    explicit FakeCredentials(bool available = true, bool forgets = false) : available_(available), forgets_(forgets)
    {
        prev_ = app::setCredentialStore(this);
    }
    ~FakeCredentials() override { app::setCredentialStore(prev_); }
    bool write(const QString& key, const QString& secret) override
    {
        if (!available_) return false;
        if (!forgets_) secrets.insert(key, secret);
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
    bool available_, forgets_;
    app::CredentialStore* prev_ = nullptr;
};

} // namespace test
