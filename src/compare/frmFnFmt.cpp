/*
 * Runs a small dialog whose controls are turned into one format string. Data goes one way:
 * settings() copies the controls, compare::buildFnFmt joins them, and s_GetFnFmt keeps the result
 * in gv_FnFmt and the registry. Loading already does this once, so the global is filled even if
 * the dialog is never shown. The click handlers only enable and colour controls; Form_Load calls
 * them itself because the connected signals report user actions, not changes made by code.
 */
#include "compare/frmFnFmt.h"

#include "app/Dialogs.h"
#include "app/Globals.h"
#include "app/Widgets.h"
#include "app/mdProc.h"
#include "app/mdRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>

// QPointer turns null by itself when closing deletes the dialog, so the next instance() call
// builds and loads a new one.
QPointer<frmFnFmt> frmFnFmt::s_instance;

namespace {
constexpr quint32 kYellow = 0x00C0FFFF, kGrey = 0x00E0E0E0;
// 15 twips to a pixel: px(6180) is 412. The integer division drops any remainder.
int px(int twips) { return twips / 15; }
} // namespace

frmFnFmt* frmFnFmt::instance()
{
    if (!s_instance) {
        s_instance = new frmFnFmt();
        // s_instance is already set here, so code reached from Form_Load that asks for the
        // instance gets this one and does not start a second load.
        s_instance->Form_Load();
    }
    return s_instance;
}

bool frmFnFmt::isLoaded() { return !s_instance.isNull(); }

// A first call builds the format twice, once in Form_Load and once here; later calls pick up
// whatever the controls hold at that moment.
void frmFnFmt::getFnFmt()
{
    instance()->s_GetFnFmt();
}

frmFnFmt* frmFnFmt::showFrom(QWidget* owner)
{
    frmFnFmt* f = instance();
    // Changing the parent hides a window, so a visible dialog keeps the owner it has. Passing the
    // flags keeps it a separate window; setParent without them would embed it in owner.
    if (owner && f->parentWidget() != owner && !f->isVisible()) f->setParent(owner, f->windowFlags() | Qt::Window);
    f->show();
    f->raise();
    f->activateWindow();
    app::setBusy(false);
    if (owner) owner->unsetCursor();
    return f;
}

frmFnFmt::frmFnFmt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFnFmt"));
    setWindowTitle(QStringLiteral("Set File Name Format for Tuning Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(px(6180), px(6660));

    QFont verdana(QStringLiteral("Verdana"), 9);
    QFont gulim(QStringLiteral("굴림"));
    gulim.setPointSizeF(9.75);

    auto* grid = new QGridLayout;
    lblHd = app::make<QLabel>(this, "lblHd", QStringLiteral("Header :"));
    lblHd->setFont(verdana);
    chkHd = app::make<QCheckBox>(this, "chkHd");
    chkHd->setChecked(true);
    txtHd = app::make<QLineEdit>(this, "txtHd", QStringLiteral("Tuning Guide ("));
    txtHd->setFont(verdana);
    grid->addWidget(lblHd, 0, 0);
    grid->addWidget(chkHd, 0, 1);
    grid->addWidget(txtHd, 0, 2, 1, 4);
    for (int i = 0; i < 8; ++i) {
        chkFnFmt[i] = app::makeIndexed<QCheckBox>(this, "chkFnFmt", i);
        chkFnFmt[i]->setChecked(i <= 4);
        cbFnFmt[i] = app::makeIndexed<QComboBox>(this, "cbFnFmt", i);
        cbFnFmt[i]->setFixedWidth(px(2025));
        cbBrk[i] = app::makeIndexed<QComboBox>(this, "cbBrk", i);
        cbBrk[i]->setFixedWidth(px(885));
        cbGB[i] = app::makeIndexed<QComboBox>(this, "cbGB", i);
        cbGB[i]->setFixedWidth(px(840));
        txtFnFmt[i] = app::makeIndexed<QLineEdit>(this, "txtFnFmt", i);
        txtFnFmt[i]->setFixedWidth(px(1785));
        txtFnFmt[i]->setFont(verdana);
        grid->addWidget(chkFnFmt[i], i + 1, 1);
        grid->addWidget(cbFnFmt[i], i + 1, 2);
        grid->addWidget(cbBrk[i], i + 1, 3);
        grid->addWidget(cbGB[i], i + 1, 4);
        grid->addWidget(txtFnFmt[i], i + 1, 5);
        connect(chkFnFmt[i], &QCheckBox::clicked, this, [this, i] { chkFnFmt_Click(i); });
        connect(cbFnFmt[i], qOverload<int>(&QComboBox::activated), this, [this, i] { cbFnFmt_Click(i); });
    }
    lblFt = app::make<QLabel>(this, "lblFt", QStringLiteral("Footer :"));
    lblFt->setFont(verdana);
    chkFt = app::make<QCheckBox>(this, "chkFt");
    chkFt->setChecked(true);
    txtFt = app::make<QLineEdit>(this, "txtFt", QStringLiteral(")"));
    txtFt->setFont(verdana);
    grid->addWidget(lblFt, 9, 0);
    grid->addWidget(chkFt, 9, 1);
    grid->addWidget(txtFt, 9, 2, 1, 4);

    cmdMake = app::make<QPushButton>(this, "cmdMake", QStringLiteral("Make && Save"));
    cmdMake->setFont(gulim);
    lblFnFmtOut = app::make<QLabel>(this, "lblFnFmtOut", QStringLiteral("[ File Format ]"));
    QFont bold(QStringLiteral("굴림"), 9);
    bold.setBold(true);
    lblFnFmtOut->setFont(bold);
    txtFnFmtOut = app::make<QTextEdit>(this, "txtFnFmtOut");
    txtFnFmtOut->setFont(verdana);
    sbFnFmt = app::make<QStatusBar>(this, "sbFnFmt");

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addWidget(cmdMake, 0, Qt::AlignRight);
    main->addWidget(lblFnFmtOut);
    main->addWidget(txtFnFmtOut, 1);
    main->addWidget(sbFnFmt);

    connect(chkHd, &QCheckBox::clicked, this, &frmFnFmt::chkHd_Click);
    connect(chkFt, &QCheckBox::clicked, this, &frmFnFmt::chkFt_Click);
    connect(cmdMake, &QPushButton::clicked, this, &frmFnFmt::cmdMake_Click);
}

void frmFnFmt::Form_Load()
{
    const QStringList tokens = compare::fnFmtTokens();
    for (int i = 0; i < 8; ++i) {
        cbFnFmt[i]->clear();
        cbFnFmt[i]->addItems(tokens);
        // Row i starts on token i, so the token list needs at least eight items.
        cbFnFmt[i]->setCurrentIndex(i);
        cbBrk[i]->clear();
        cbBrk[i]->addItems(compare::fnFmtBrackets());
        cbBrk[i]->setCurrentIndex(-1);   // nothing selected: read as the empty bracket
        cbGB[i]->clear();
        cbGB[i]->addItems(compare::fnFmtSeparators());
        cbGB[i]->setCurrentIndex(1);
    }
    // Row 4 is the last row ticked by default; item 5, "[Null]", keeps a separator from landing
    // just before the footer.
    cbGB[4]->setCurrentIndex(5);
    // GET comes after the lists and defaults are in place and before the format is built, so
    // whatever it changes in the controls reaches both the string and the enabling below.
    mdProc::s_FormCtlReg(QStringLiteral("GET"), this, QStringLiteral("FNFMT"));
    s_GetFnFmt();
    for (int i = 0; i < 8; ++i) chkFnFmt_Click(i);
    chkHd_Click();
    chkFt_Click();
    txtFnFmtOut->setPlainText(app::gv().gv_FnFmt);
    app::setBusy(false);
}

// Copies unticked rows as well; buildFnFmt leaves them out by their on flag.
compare::FnFmtSettings frmFnFmt::settings() const
{
    compare::FnFmtSettings s;
    s.header = chkHd->isChecked();
    s.headerText = txtHd->text();
    s.footer = chkFt->isChecked();
    s.footerText = txtFt->text();
    for (int i = 0; i < 8; ++i) {
        compare::FnFmtRow& r = s.rows[size_t(i)];
        r.on = chkFnFmt[i]->isChecked();
        r.token = cbFnFmt[i]->currentText();
        r.bracket = cbBrk[i]->currentText();
        r.separator = cbGB[i]->currentText();
        r.typed = txtFnFmt[i]->text();
    }
    return s;
}

void frmFnFmt::s_GetFnFmt()
{
    const QString fmt = compare::buildFnFmt(settings());
    app::gv().gv_FnFmt = fmt;
    app::regSet(QStringLiteral("Option"), QStringLiteral("FNFMT"), fmt);   // a failed write leaves gv_FnFmt
    mdProc::s_FormCtlReg(QStringLiteral("SET"), this, QStringLiteral("FNFMT"));
}

// Base is the background role of line edits and Button that of combo boxes, so setting both lets
// one routine serve either kind.
void frmFnFmt::paint(QWidget* w, bool enabled)
{
    w->setEnabled(enabled);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, app::bgr(enabled ? kYellow : kGrey));
    p.setColor(QPalette::Button, app::bgr(enabled ? kYellow : kGrey));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void frmFnFmt::chkFnFmt_Click(int i)
{
    if (i < 0 || i >= 8) return;
    const bool on = chkFnFmt[i]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(cbFnFmt[i]), static_cast<QWidget*>(cbBrk[i]),
                       static_cast<QWidget*>(cbGB[i]), static_cast<QWidget*>(txtFnFmt[i])})
        paint(w, on);
    // The loop enabled all four controls; this narrows them to what the chosen token needs. It
    // must not run for an unticked row, since it would enable some of them again.
    if (on) cbFnFmt_Click(i);
}

void frmFnFmt::cbFnFmt_Click(int i)
{
    if (i < 0 || i >= 8) return;
    // The typing entry is recognised by its place, index 11 of the 12 tokens, and buildFnFmt
    // likewise takes the last token for it, so it has to stay at the end of the list.
    const bool typing = cbFnFmt[i]->currentIndex() == cbFnFmt[i]->count() - 1;
    paint(cbBrk[i], !typing);
    paint(cbGB[i], !typing);
    paint(txtFnFmt[i], typing);
}

void frmFnFmt::chkHd_Click() { paint(txtHd, chkHd->isChecked()); }
void frmFnFmt::chkFt_Click() { paint(txtFt, chkFt->isChecked()); }

void frmFnFmt::cmdMake_Click()
{
    s_GetFnFmt();
    // The output box is refreshed from the global and settings() does not read it, so text typed
    // there does not enter the format.
    txtFnFmtOut->setPlainText(app::gv().gv_FnFmt);
    mdProc::s_Msg(QStringLiteral("Tuning Report 파일명 포맷이 변경되었습니다."));
}
