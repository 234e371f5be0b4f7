#include "repository/frmPrjMan.h"
#include "repository/RepServices.h"

#include "app/Globals.h"
#include "app/Hooks.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"
#include "db/Connections.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QColor kSelColor(0xC0, 0xFF, 0xC0);   // &H00C0FFC0
QPointer<frmPrjMan> g_one;
int tw(int twips) { return twips / 15; }
QString regKey() { return app::gv().gv_RegKey + QStringLiteral("\\Form_PrjMan"); }
}

namespace repo {
QString withoutMarker(const QString& text, bool execution)
{
    QString t = text;
    if (execution) t.remove(QStringLiteral("_[I]"), Qt::CaseInsensitive);
    return t.remove(QStringLiteral("[I]"), Qt::CaseInsensitive);
}
}

frmPrjMan::frmPrjMan(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPrjMan"));
    setWindowTitle(QStringLiteral(" :: Project Management :: "));
    setSizeGripEnabled(true);
    setMinimumSize(tw(8565), tw(6975));
    resize(tw(10050), tw(6390));

    auto* grid = new QGridLayout;
    auto label = [this](const char* name, const char* text) {
        auto* l = app::make<QLabel>(this, name, QString::fromUtf8(text));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    QFont narrow(QStringLiteral("Arial Narrow"), 10);
    txtPrjNm = app::make<QLineEdit>(this, "txtPrjNm");
    txtTaskNm = app::make<QLineEdit>(this, "txtTaskNm");
    txtExecNm = app::make<QLineEdit>(this, "txtExecNm");
    for (QLineEdit* e : {txtPrjNm, txtTaskNm, txtExecNm}) {
        e->setFont(narrow);
        e->installEventFilter(this);
    }
    cbTaskGB = app::make<QComboBox>(this, "cbTaskGB");
    txtDesc = app::make<QTextEdit>(this, "txtDesc");
    txtDesc->setAcceptRichText(false);
    txtDesc->setFixedHeight(tw(885));
    cmdGetList = app::make<QPushButton>(this, "cmdGetList", QStringLiteral("&Get Lists"));
    QFont bold(QStringLiteral("Gulim"), 9);
    bold.setBold(true);
    cmdGetList->setFont(bold);
    cmdGetList->setMinimumHeight(tw(555));
    chkRows = app::make<QCheckBox>(this, "chkRows", QStringLiteral("Include Rows"));
    chkRows->setStyleSheet(QStringLiteral("color: blue"));
    cmdAdd = app::make<QPushButton>(this, "cmdAdd", QStringLiteral("&Add"));
    cmdUpd = app::make<QPushButton>(this, "cmdUpd", QStringLiteral("&Update Desc"));
    cmdDel = app::make<QPushButton>(this, "cmdDel", QStringLiteral("&Delete"));
    cmdGetSrc = app::make<QPushButton>(
        this, "cmdGetSrc",
        QStringLiteral("Get script to get \"project Info.\"  from Gather Tables ( QXM$SQL, QXM$SQL_RUN )"));
    cmdDelPrjData = app::make<QPushButton>(this, "cmdDelPrjData", QStringLiteral("Get script to delete a project data."));
    for (QPushButton* b : {cmdGetList, cmdAdd, cmdUpd, cmdDel, cmdGetSrc, cmdDelPrjData}) b->setAutoDefault(false);

    grid->addWidget(label("lblPrjNm", "Project 명 :"), 0, 0);
    grid->addWidget(txtPrjNm, 0, 1, 1, 2);
    grid->addWidget(cmdGetList, 0, 3);
    grid->addWidget(label("lblTaskNm", "TASK 명 :"), 1, 0);
    grid->addWidget(txtTaskNm, 1, 1, 1, 2);
    grid->addWidget(chkRows, 1, 3);
    grid->addWidget(label("lblTaskGB", "TASK 구분 :"), 2, 0);
    grid->addWidget(cbTaskGB, 2, 1);
    grid->addWidget(cmdAdd, 2, 3);
    grid->addWidget(label("lblExecNm", "EXECUTION 명 :"), 3, 0);
    grid->addWidget(txtExecNm, 3, 1, 1, 2);
    grid->addWidget(label("lblDesc", "Desc. :"), 4, 0);
    grid->addWidget(txtDesc, 4, 1, 2, 2);
    grid->addWidget(cmdUpd, 4, 3);
    grid->addWidget(cmdDel, 5, 3);
    grid->setColumnStretch(2, 1);

    model_ = new QStandardItemModel(this);
    fgPM = app::make<QTableView>(this, "fgPM");
    fgPM->setModel(model_);
    fgPM->horizontalHeader()->hide();
    fgPM->verticalHeader()->hide();
    fgPM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgPM->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    fgPM->viewport()->installEventFilter(this);
    model_->setRowCount(2);
    model_->setColumnCount(2);

    sbPM = app::make<QStatusBar>(this, "sbPM");
    sbPM->setSizeGripEnabled(false);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(cmdGetSrc);
    main->addWidget(cmdDelPrjData);
    main->addWidget(fgPM, 1);
    main->addWidget(sbPM);

    connect(cmdGetList, &QPushButton::clicked, this, &frmPrjMan::cmdGetList_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPrjMan::cmdAdd_Click);
    connect(cmdUpd, &QPushButton::clicked, this, &frmPrjMan::cmdUpd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmPrjMan::cmdDel_Click);
    connect(cmdGetSrc, &QPushButton::clicked, this, &frmPrjMan::cmdGetSrc_Click);
    connect(cmdDelPrjData, &QPushButton::clicked, this, &frmPrjMan::cmdDelPrjData_Click);
    connect(fgPM, &QTableView::clicked, this, &frmPrjMan::fgPM_Click);

    // Load
    cbTaskGB->addItems({QStringLiteral("ASIS"), QStringLiteral("TOBE")});
    cbTaskGB->setCurrentIndex(0);
    QString rows;
    if (mdRegistry::f_RegGet(mdRegistry::HKEY_CURRENT_USER, regKey(), QStringLiteral("CHKROWS"), rows)) {
        bool ok = false;
        const int n = rows.trimmed().toInt(&ok);
        chkRows->setChecked(ok && n != 0);
    }
}

frmPrjMan* frmPrjMan::showWindow(QWidget* owner)
{
    if (!g_one) {
        g_one = new frmPrjMan(owner);
        g_one->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_one->showNormal();
    g_one->raise();
    g_one->activateWindow();
    return g_one;
}

frmPrjMan* frmPrjMan::current() { return g_one; }

void frmPrjMan::mnuPrjMan_Click()
{
    const auto& cn = db::cns().rep;
    if (!cn || !cn->isOpen()) {
        if (app::hooks().cmdCnR1_Click) app::hooks().cmdCnR1_Click();
        return;
    }
    showWindow(nullptr);
}

void frmPrjMan::closeEvent(QCloseEvent* e)
{
    mdRegistry::f_RegSet(mdRegistry::HKEY_CURRENT_USER, regKey(), QStringLiteral("CHKROWS"),
                         chkRows->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::closeEvent(e);
}

QString frmPrjMan::cell(int row, int col) const
{
    const QStandardItem* it = model_->item(row, col);
    return it ? it->text() : QString();
}

bool frmPrjMan::isPainted(int row) const
{
    const QStandardItem* it = model_->item(row, 2);
    return it && it->background().color() == kSelColor && it->background().style() != Qt::NoBrush;
}

void frmPrjMan::setStatus(const QString& t)
{
    sbPM->showMessage(t);
}

bool frmPrjMan::eventFilter(QObject* o, QEvent* e)
{
    if (o == fgPM->viewport()) {
        if (e->type() == QEvent::Wheel) {
            // One row per notch, towards the end when the wheel turns towards the user.
            const int notches = static_cast<QWheelEvent*>(e)->angleDelta().y() / 120;
            fgPM->verticalScrollBar()->setValue(fgPM->verticalScrollBar()->value() - notches);
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
            const QModelIndex ix = fgPM->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            const QString c = QString::number(ix.row()) + QLatin1Char(':') + QString::number(ix.column());
            if (e->type() == QEvent::MouseButtonPress) pressCell_ = c;
            else dragged_ = c != pressCell_;
        }
    } else if (e->type() == QEvent::FocusOut && (o == txtPrjNm || o == txtTaskNm || o == txtExecNm)) {
        cleanMarkers();
    } else if (e->type() == QEvent::MouseButtonDblClick && o == txtExecNm) {
        txtExecNm->setText(mdProc::f_DateToStamp(now()).left(6));
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmPrjMan::cleanMarkers()
{
    txtPrjNm->setText(repo::withoutMarker(txtPrjNm->text(), false));
    txtTaskNm->setText(repo::withoutMarker(txtTaskNm->text(), false));
    txtExecNm->setText(repo::withoutMarker(txtExecNm->text(), true));
}

repo::PrjFields frmPrjMan::readFields() const
{
    return {txtPrjNm->text(), txtTaskNm->text(), cbTaskGB->currentText(), txtExecNm->text(), txtDesc->toPlainText()};
}

void frmPrjMan::writeNames(const repo::PrjFields& f)
{
    txtPrjNm->setText(f.project);
    txtTaskNm->setText(f.task);
    txtExecNm->setText(f.execution);
}

bool frmPrjMan::commonStart()
{
    const auto& cn = db::cns().rep;
    if (!cn || !cn->isOpen()) {
        if (app::hooks().cmdCnR1_Click) app::hooks().cmdCnR1_Click();
        return false;
    }
    setStatus(QString());
    if (const QString m = repo::checkIdentifier(QStringLiteral("Repository Owner"), app::gv().gv_RepOwner);
        !m.isEmpty()) {
        mdProc::s_Msg(m);
        return false;
    }
    return true;
}

bool frmPrjMan::checkFields(const QString& mode)
{
    const repo::PrjCheck c = repo::f_PrjCheck(readFields(), mode);
    if (c.ok) return true;
    mdProc::s_Msg(c.message);
    switch (c.field) {
    case repo::PrjField::Project: txtPrjNm->setFocus(); break;
    case repo::PrjField::Task: txtTaskNm->setFocus(); break;
    case repo::PrjField::Execution: txtExecNm->setFocus(); break;
    case repo::PrjField::Description: txtDesc->setFocus(); break;
    case repo::PrjField::None: break;
    }
    return false;
}

bool frmPrjMan::runChange(repo::PrjOp op, const repo::Statement& st, qint64* affected)
{
    const auto cn = db::cns().rep;
    if (!cn->execute(st.sql, st.params, affected)) {
        const QString msg = repo::failurePrefix(op) + cn->errDescription();
        cn->execute(QStringLiteral("ROLLBACK"));
        mdProc::s_Msg(msg);
        repo::services().showText(st.sql, true, this);
        return false;
    }
    if (affected && *affected == 0 && op != repo::PrjOp::Add) {
        cn->execute(QStringLiteral("ROLLBACK"));
        mdProc::s_Msg(repo::noMatchText());
        return false;
    }
    cn->execute(QStringLiteral("COMMIT"));
    return true;
}

void frmPrjMan::cmdGetList_Click()
{
    if (!commonStart()) return;
    app::setBusy(true);
    const auto cn = db::cns().rep;
    const QString sql = repo::listSql(app::gv().gv_RepOwner, chkRows->isChecked());
    auto rs = cn->execute(sql);
    if (!rs) {
        app::setBusy(false);
        mdProc::s_Msg(cn->errDescription());
        repo::services().showText(sql, true, this);
        return;
    }
    fillGrid(*rs);
    setStatus(repo::listStatusText());
    fgPM_Click();
    app::setBusy(false);
}

void frmPrjMan::fillGrid(const db::Recordset& rs)
{
    fgPM->setUpdatesEnabled(false);
    model_->clear();
    paintedRow_ = paintedCol_ = 0;
    model_->setColumnCount(2);
    model_->setRowCount(2);
    if (rs.recordCount() >= 1) {
        model_->setRowCount(int(rs.recordCount()) + 1);
        model_->setColumnCount(rs.fieldCount() + 1);
    }
    model_->setItem(0, 0, new QStandardItem);
    // Without rows the grid keeps its two columns, so only the first heading fits.
    for (int c = 0; c + 1 < model_->columnCount() && c < rs.fieldCount(); ++c)
        model_->setItem(0, c + 1, new QStandardItem(rs.fieldName(c)));
    for (qsizetype r = 0; r < rs.recordCount(); ++r) {
        model_->setItem(int(r) + 1, 0, new QStandardItem(QString::number(r + 1)));
        for (int c = 0; c < rs.fieldCount(); ++c)
            model_->setItem(int(r) + 1, c + 1, new QStandardItem(rs.cellIsNull(r, c) ? QString() : rs.cell(r, c)));
    }
    const int widths[] = {400, 1500, 1600, 800, 1300, 1300, 1400};
    for (int c = 0; c < 7 && c < model_->columnCount(); ++c) fgPM->setColumnWidth(c, tw(widths[c]));
    if (model_->rowCount() > 1) fgPM->setCurrentIndex(model_->index(1, qMin(1, model_->columnCount() - 1)));
    fgPM->setUpdatesEnabled(true);
    fgPM->setFocus();
}

void frmPrjMan::paintRow(int row, bool on)
{
    for (int c = 1; c < model_->columnCount(); ++c) {
        QStandardItem* it = model_->item(row, c);
        if (!it) model_->setItem(row, c, it = new QStandardItem);
        it->setBackground(on ? QBrush(kSelColor) : QBrush());
    }
}

void frmPrjMan::fgPM_Click()
{
    const QModelIndex cur = fgPM->currentIndex();
    const int row = cur.row(), col = cur.column();
    if (row < 1) return;
    if (model_->columnCount() >= 4) {
        txtPrjNm->setText(cell(row, 1));
        txtTaskNm->setText(cell(row, 2));
        const QString kind = cell(row, 3);
        if (kind == QLatin1String("ASIS") || kind == QLatin1String("TOBE")) cbTaskGB->setCurrentText(kind);
        txtExecNm->setText(cell(row, 4));
        txtDesc->setPlainText(cell(row, 6));
    }
    if (dragged_) return;
    const QStandardItem* it = model_->item(row, col);
    const bool curPainted = it && it->background().style() != Qt::NoBrush && it->background().color() == kSelColor;
    if (!curPainted || paintedRow_ != row) {
        if (paintedRow_ != 0 && paintedRow_ < model_->rowCount() && isPainted(paintedRow_)) paintRow(paintedRow_, false);
        if (!cell(0, col).isEmpty()) paintRow(row, true);
        paintedRow_ = row;
        paintedCol_ = col;
    }
}

int frmPrjMan::findRow(const QStringList& values) const
{
    for (int r = 1; r < model_->rowCount(); ++r) {
        bool same = true;
        for (int c = 0; c < values.size() && same; ++c) same = cell(r, c + 1) == values[c];
        if (same) return r;
    }
    return -1;
}

void frmPrjMan::selectRow(int row)
{
    const QModelIndex ix = model_->index(row, 1);
    fgPM->setCurrentIndex(ix);
    fgPM->scrollTo(ix, QAbstractItemView::PositionAtTop);
    dragged_ = false;
    fgPM_Click();
}

void frmPrjMan::cmdAdd_Click()
{
    if (!commonStart()) return;
    const bool ok = checkFields(QString());
    repo::PrjFields f = repo::normalized(readFields());
    writeNames(f);
    if (!ok) return;
    const QString created = mdProc::f_DateToStamp(now());
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Add, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Add, repo::addStatement(app::gv().gv_RepOwner, f, created), &affected)) return;

    const QStringList values{f.project, f.task, f.kind, f.execution, created, f.description.trimmed()};
    int row = -1;
    if (model_->columnCount() < 4) {
        // The fresh list already holds the new row.
        cmdGetList_Click();
        row = findRow(values);
    } else {
        row = findRow(values);
        if (row < 0) {
            row = model_->rowCount();
            QList<QStandardItem*> items{new QStandardItem(QString::number(row))};
            for (const QString& v : values) items << new QStandardItem(v);
            while (items.size() < model_->columnCount()) items << new QStandardItem;
            model_->appendRow(items);
        }
    }
    setStatus(repo::successText(repo::PrjOp::Add));
    if (row > 0) selectRow(row);
}

void frmPrjMan::cmdUpd_Click()
{
    if (!commonStart()) return;
    const bool ok = checkFields(QString());
    repo::PrjFields f = repo::normalized(readFields());
    writeNames(f);
    if (!ok) return;
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Update, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Update, repo::updateStatement(app::gv().gv_RepOwner, f), &affected)) return;
    const int row = fgPM->currentIndex().row();
    if (row >= 1 && model_->columnCount() >= 7) model_->setItem(row, 6, new QStandardItem(f.description.trimmed()));
    setStatus(repo::successText(repo::PrjOp::Update));
}

void frmPrjMan::cmdDel_Click()
{
    if (!commonStart()) return;
    if (!checkFields(QStringLiteral("DEL"))) return;
    repo::PrjFields f = repo::normalized(readFields());
    writeNames(f);
    if (mdProc::s_Msg(repo::confirmText(repo::PrjOp::Delete, f), app::MsgButtons::YesNo, app::MsgIcon::Question)
        != app::MsgAnswer::Yes)
        return;
    qint64 affected = -1;
    if (!runChange(repo::PrjOp::Delete, repo::deleteStatement(app::gv().gv_RepOwner, f), &affected)) return;
    const int row = fgPM->currentIndex().row();
    if (row >= 1) {
        model_->removeRow(row);
        if (paintedRow_ == row) paintedRow_ = 0;
        else if (paintedRow_ > row) --paintedRow_;
    }
    setStatus(repo::successText(repo::PrjOp::Delete));
    dragged_ = false;
    fgPM_Click();
}

void frmPrjMan::cmdDelPrjData_Click()
{
    if (!commonStart()) return;
    if (!checkFields(QStringLiteral("DEL"))) return;
    // An empty execution would match no row in every statement; ask for it instead.
    if (txtExecNm->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("실행(EXECUTION) 명을 지정해야 합니다."));
        txtExecNm->setFocus();
        return;
    }
    repo::services().showText(repo::dataDeletionScript(app::gv().gv_RepOwner, readFields()), true, this);
}

void frmPrjMan::cmdGetSrc_Click()
{
    setStatus(QString());
    if (const QString m = repo::checkIdentifier(QStringLiteral("Repository Owner"), app::gv().gv_RepOwner);
        !m.isEmpty()) {
        mdProc::s_Msg(m);
        return;
    }
    repo::services().showText(repo::fillScript(app::gv().gv_RepOwner), true, nullptr);
}
