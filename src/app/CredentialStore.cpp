#include "app/CredentialStore.h"

#ifdef ZV_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

#include <QDateTime>
#include <QEventLoop>
#include <QRandomGenerator>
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

QString CredentialStore::probeKey() { return QStringLiteral("Zelvarinth store probe"); }

bool CredentialStore::available()
{
    if (!works_) {
        // A value of this moment, so that an entry left by an earlier probe proves nothing.
        const QString value = QStringLiteral("probe ") + QString::number(QDateTime::currentMSecsSinceEpoch())
                            + u' ' + QString::number(QRandomGenerator::global()->generate64());
        const bool written = write(probeKey(), value);
        works_ = written && read(probeKey()) == value;
        remove(probeKey());
    }
    return *works_;
}

CredentialStore& credentials() { return g_store ? *g_store : platformStore(); }

CredentialStore* setCredentialStore(CredentialStore* s)
{
    CredentialStore* old = g_store;
    g_store = s;
    return old;
}

} // namespace app
