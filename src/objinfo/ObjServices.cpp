/*
 * Looks things up in the connected database and hands the answer to the user or the caller: a
 * statistics script, snapshot ids, or one value picked from a query. Each lookup clears the
 * connection's errors, runs its statement and shows the error text on failure. The snapshot
 * lookups first store a time window in the globals, build their SQL from it and run on lookupCn();
 * the script and the single-value pick use the reference's own connection only.
 */
#include "objinfo/ObjServices.h"
#include "objinfo/ButtonQueries.h"
#include "objinfo/frmSegOwner.h"

#include "app/Dialogs.h"
#include "app/Hooks.h"
#include "app/mdFile.h"
#include "app/mdProc.h"
#include "db/Recordset.h"
#include "sqltext/frmLOG.h"

#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QScopeGuard>

namespace objinfo {
namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString logPath(const QString& file)
{
    return QDir(app::gv().gv_BaseDir).filePath(QStringLiteral("Log/") + file);
}
} // namespace

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// A named reference never falls back: if its cn is null the result is null, so a query cannot land
// on another database. Callers have to test the result.
db::ConnectionPtr lookupCn(const db::DbRef& d) { return d.named() ? d.cn : db::cns().lastLogin; }

void requestLogin(const db::DbRef& d, QWidget* caller)
{
    const auto& hk = app::hooks();
    if (d.named()) {
        // A std::function that was never set throws when called, so each hook is tested first;
        // openLogin is used only when no reconnect hook exists.
        if (hk.compare.reconnect) hk.compare.reconnect(d.role);
        else if (hk.openLogin) hk.openLogin(d.role, caller);
    } else if (hk.planSelCn) {
        hk.planSelCn();
    }
}

void s_StatsScript(const QString& owner, const QString& name, const QString& kind, const QString& baseTable,
                   const QString& partName, const db::DbRef& d, QWidget* busy)
{
    app::setBusy(true);
    if (busy) busy->setCursor(Qt::WaitCursor);
    // Runs on every way out, after the script has been handed to the log window, so busy must stay
    // alive until then.
    auto restore = qScopeGuard([&] {
        if (busy) busy->unsetCursor();
        app::setBusy(false);
    });
    const QString sql = statsDefaultsSql(d.facts);
    StatsArgs args;
    const db::ConnectionPtr cn = d.cn;
    db::RecordsetPtr rs;
    if (cn) {
        cn->errors().clear();
        rs = cn->execute(sql);
    }
    // A failed read of the defaults is reported but does not stop the script: args then keeps the
    // values StatsArgs starts with.
    if (!rs) {
        const QString desc = cn ? cn->errDescription() : db::missingConnectionText();
        mdProc::s_Msg(QStringLiteral("DEFAULT 통계수집 옵션 조회 에러 :: ") + kCrLf + desc);
        if (cn) cn->errors().clear();
    } else {
        args = statsArgs(*rs);
    }
    const QString statements = statsStatements(owner, name, kind, baseTable, partName, args);
    mdFile::f_WriteFile(logPath(QStringLiteral("Column_Detail_Info.sql")), statements + kCrLf);
    frmLOG::s_ShowText(statsMonitorText(statements), frmLOG::Style::KeyColor, app::hooks().compareOwner());
}

} // namespace objinfo

namespace mdProc {

void s_SetSnapRange(const QDateTime& now) { objinfo::setSnapRange(app::gv(), now); }

QString f_GetSNapID(int mode, const db::DbRef& d, objinfo::SnapIds* ids)
{
    // Reset before any return, so known is true only after ids were read. Modes other than 1 also
    // return an empty text, which makes known the way to tell them from a hit.
    if (ids) *ids = {};
    if (mode != 1) return {};
    s_SetSnapRange();
    auto& gv = app::gv();
    const QString type = d.facts.dbType;
    if (type != QLatin1String("ORACLE") && type != QLatin1String("TIBERO")) return {};
    // The ids are looked up for the database asked about: its DBID and instance, never blanks.
    const bool oracle = type == QLatin1String("ORACLE");
    if ((oracle && !objinfo::isPlainNumber(d.facts.dbid)) || !objinfo::isPlainNumber(d.facts.instNo)) {
        const QString text = QStringLiteral("mdProc.f_GetSNapID : 데이터베이스의 DBID 또는 인스턴스 번호를 알 수 없습니다.");
        s_Msg(text);
        return text;
    }
    const QString sql = objinfo::snapIdSql(type, gv.gv_SnapFrom, gv.gv_SnapTo, d.facts.dbid, d.facts.instNo);
    mdFile::f_WriteFile(QDir(gv.gv_BaseDir).filePath(QStringLiteral("Log/Snap_SQL.sql")), sql + QStringLiteral("\r\n"));
    const db::ConnectionPtr cn = objinfo::lookupCn(d);
    if (!cn) {
        const QString desc = db::missingConnectionText();
        s_Msg(QStringLiteral("mdProc.f_GetSNapID : ") + desc);
        return desc;
    }
    cn->errors().clear();
    // The statement runs asynchronously, so the wait has to end before errors and result are read.
    // One that did not start skips the wait and goes straight to the error check.
    if (cn->executeAsync(sql)) db::waitWhileExecuting(*cn);
    if (!cn->errors().isEmpty() && !cn->errDescription().isEmpty()) {
        const QString desc = cn->errDescription();
        cn->errors().clear();
        s_Msg(QStringLiteral("mdProc.f_GetSNapID : ") + desc);
        return desc;
    }
    const db::RecordsetPtr rs = cn->result();
    if (!rs || rs->eof()) {
        s_Msg(QStringLiteral("mdProc.f_GetSNapID : 적절한 Snap ID를 찾을 수 없습니다."));
        return QStringLiteral("NO DATA");
    }
    if (ids) *ids = {true, rs->value(0), rs->value(1)};
    return QLatin1String("");
}

std::optional<QString> f_GetTBSNapID(const db::DbRef& d, objinfo::SnapIds* ids)
{
    if (ids) *ids = {};
    s_SetSnapRange();
    auto& gv = app::gv();
    const QString sql = objinfo::tbSnapIdSql(gv.gv_SnapFrom, gv.gv_SnapTo, d.facts);
    mdFile::f_WriteFile(QDir(gv.gv_BaseDir).filePath(QStringLiteral("Log/SnapTB_SQL.sql")), sql + QStringLiteral("\r\n"));
    const db::ConnectionPtr cn = objinfo::lookupCn(d);
    db::RecordsetPtr rs;
    if (cn) {
        cn->errors().clear();
        rs = cn->execute(sql);
    }
    if (!rs) {
        s_Msg(QStringLiteral("mdProc.f_GetTBSNapID ]\r\n") + QString::number(cn ? cn->errNumber() : 91) + u'-'
              + (cn ? cn->errDescription() : db::missingConnectionText()));
        if (cn) cn->errors().clear();
        return std::nullopt;
    }
    if (rs->eof()) {
        s_Msg(QStringLiteral("mdProc.f_GetTBSNapID : 적절한 Snap ID를 찾을 수 없습니다."));
        return QString(QLatin1String(""));
    }
    // An aggregate over no snapshot of the window gives one row of NULLs: no ids either.
    if (ids && !rs->isNull(0) && !rs->isNull(1)) *ids = {true, rs->value(0), rs->value(1)};
    // Also reached by a row of NULLs, so only ids->known separates that from a found range.
    return std::nullopt;
}

QString f_SelectOne(const QString& sql, const QString& notFound, const db::DbRef& d, const db::Params& params,
                    QWidget* caller)
{
    if (sql.isEmpty()) return {};
    const db::ConnectionPtr cn = d.cn;
    db::RecordsetPtr rs;
    if (cn) {
        cn->errors().clear();
        rs = cn->execute(sql, params);
    }
    if (!rs) {
        s_Msg((cn ? cn->errDescription() : db::missingConnectionText()) + QStringLiteral(" [") + QStringLiteral(" :: f_SelectOne")
              + QStringLiteral("1]"));
        if (cn) cn->errors().clear();
        return {};
    }
    const qsizetype n = rs->recordCount();
    if (n <= 0) {
        s_Msg(notFound.isEmpty() ? QStringLiteral("해당하는 항목이 없습니다.") : notFound);
        return {};
    }
    // A NULL value comes back as an empty string without a message, unlike the no-row case above.
    if (n == 1) return rs->isNull(0) ? QString() : rs->value(0);

    frmSegOwner* dlg = frmSegOwner::instance();
    // exec() runs its own event loop, in which the shared dialog could be destroyed; keep turns
    // null then and the result stays empty.
    QPointer<frmSegOwner> keep(dlg);
    dlg->lstSegOwner->clear();
    rs->moveFirst();
    for (qsizetype i = 0; i < n && !rs->eof(); ++i, rs->moveNext())
        if (!rs->isNull(0)) dlg->lstSegOwner->addItem(rs->value(0));
    app::setBusy(false);
    QWidget* owner = app::hooks().compareOwner();
    if (!owner) owner = caller;
    // The flags are passed along because setParent() without them resets the window flags and
    // would embed the dialog in its new parent.
    if (owner && dlg->parentWidget() != owner) dlg->setParent(owner, dlg->windowFlags());
    dlg->setModal(true);
    dlg->exec();
    QString result;
    // The choice is read from the selection, not from the return code of exec(); the first
    // selected row wins.
    if (keep)
        for (int i = 0; i < keep->lstSegOwner->count(); ++i)
            if (keep->lstSegOwner->item(i)->isSelected()) {
                result = keep->lstSegOwner->item(i)->text();
                break;
            }
    return result;
}

} // namespace mdProc
