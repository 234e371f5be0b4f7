#include "app/CredentialStore.h"

#ifdef ZV_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <QEventLoop>
#include <QTimer>

namespace app {
namespace {

const QString kService = QStringLiteral("Zelvarinth");

#ifdef ZV_HAVE_KEYCHAIN
// Jobs are asynchronous; the login dialog needs the answer before it goes on.
bool runJob(QKeychain::Job& job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

class KeychainStore final : public CredentialStore {
public:
    bool available() const override { return true; }
    bool write(const QString& key, const QString& secret) override
    {
        QKeychain::WritePasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(key);
        job.setTextData(secret);
        return runJob(job);
    }
    std::optional<QString> read(const QString& key) override
    {
        QKeychain::ReadPasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(key);
        if (!runJob(job)) return std::nullopt;
        return job.textData();
    }
    void remove(const QString& key) override
    {
        QKeychain::DeletePasswordJob job(kService);
        job.setAutoDelete(false);
        job.setKey(key);
        runJob(job);
    }
};
#else
class NoStore final : public CredentialStore {
public:
    bool available() const override { return false; }
    bool write(const QString&, const QString&) override { return false; }
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    void remove(const QString&) override {}
};
#endif

CredentialStore& platformStore()
{
#ifdef ZV_HAVE_KEYCHAIN
    static KeychainStore s;
#else
    static NoStore s;
#endif
    return s;
}

CredentialStore* g_store = nullptr;

} // namespace

CredentialStore& credentials() { return g_store ? *g_store : platformStore(); }

CredentialStore* setCredentialStore(CredentialStore* s)
{
    CredentialStore* old = g_store;
    g_store = s;
    return old;
}

} // namespace app
