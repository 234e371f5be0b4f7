/*
 * Builds a modal-free tool dialog that turns the user's choices into a repository creation script.
 * The radio and check box slots keep the inputs consistent with each other, choice() condenses the
 * widgets into a plain struct, and cmdGetSQL_Click checks both names before passing that struct on
 * to the script assembly. The constructor must create every widget before it runs the first slot
 * by hand, because the slots use the widgets without null checks. One instance at a time is shared
 * through showDialog, and the last assembled result stays in the dialog.
 */
#include "repository/frmCrRep.h"
#include "repository/RepSchema.h"
#include "repository/SetupCommands.h"

#include "app/Globals.h"
#include "app/Widgets.h"
#include "app/mdProc.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The pointer turns null by itself when the dialog is deleted on close, which is how showDialog
// knows that it must build a new one.
QPointer<frmCrRep> g_dlg;
}

frmCrRep::frmCrRep(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCrRep"));
    setWindowTitle(QStringLiteral(":: Get script to create Repository ::"));

    frMain = app::make<QGroupBox>(this, "frMain", QStringLiteral(" [ Repository Type ] "));
    // Radio buttons exclude each other among siblings of one parent, so each of the three groups
    // needs its own group box as parent.
    optCrType = {app::makeIndexed<QRadioButton>(frMain, "optCrType", 0, QStringLiteral("WebUI Admin")),
                 app::makeIndexed<QRadioButton>(frMain, "optCrType", 1, QStringLiteral("QXM Default"))};
    optCrType[0]->setVisible(false);
    auto* mainRow = new QHBoxLayout(frMain);
    mainRow->addWidget(optCrType[1]);
    mainRow->addWidget(optCrType[0]);

    cmdGetSQL = app::make<QPushButton>(this, "cmdGetSQL", QStringLiteral("&Get Script"));
    cmdGetSQL->setDefault(true);
    // The quotients are whole pixels: 915 / 15 gives a height of 61, 1125 / 15 a width of 75 and
    // 3825 / 15 a width of 255.
    cmdGetSQL->setMinimumHeight(915 / 15);
    // The designed widths keep the dialog wide enough for its caption.
    cmdGetSQL->setMinimumWidth(1125 / 15);
    frMain->setMinimumWidth(3825 / 15);

    frOption = app::make<QGroupBox>(this, "frOption", QStringLiteral(" [ Options ] "));
    auto* lblRepUser = app::make<QLabel>(frOption, "lblRepUser", QStringLiteral("User Name : "));
    auto* lblTBS = app::make<QLabel>(frOption, "lblTBS", QStringLiteral("Tablespace : "));
    lblRepUser->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTBS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRepUser = app::make<QLineEdit>(frOption, "txtRepUser");
    txtTBS = app::make<QLineEdit>(frOption, "txtTBS");
    QFont times(QStringLiteral("Times New Roman"), 9);
    for (QLineEdit* e : {txtRepUser, txtTBS}) {
        e->setAlignment(Qt::AlignCenter);
        e->setFont(times);
    }
    txtRepUser->setStyleSheet(QStringLiteral("background-color: rgb(255,255,224)"));
    txtTBS->setStyleSheet(QStringLiteral("background-color: rgb(224,255,224)"));
    chkCaptureOnly = app::make<QCheckBox>(frOption, "chkCaptureOnly", QStringLiteral("Capture Object Only"));
    chkCaptureOnly->setToolTip(QStringLiteral("SQL Capture와 관련된 오브젝트만 생성합니다."));
    chkCaptureOnly->setVisible(false);
    chkWebUI = app::make<QCheckBox>(frOption, "chkWebUI", QStringLiteral("with WebUI Objects"));
    chkWebUI->setToolTip(QStringLiteral("WebUI 관련된 추가 오브젝트를 생성합니다."));
    chkWebUI->setVisible(false);
    auto* og = new QGridLayout(frOption);
    og->addWidget(lblRepUser, 0, 0);
    og->addWidget(txtRepUser, 0, 1);
    og->addWidget(lblTBS, 1, 0);
    og->addWidget(txtTBS, 1, 1);
    og->addWidget(chkCaptureOnly, 2, 0, 1, 2);
    og->addWidget(chkWebUI, 3, 0, 1, 2);

    frDBType = app::make<QGroupBox>(this, "frDBType", QStringLiteral("[ DB Type ] "));
    optDBType = {app::makeIndexed<QRadioButton>(frDBType, "optDBType", 0, QStringLiteral("Oracle")),
                 app::makeIndexed<QRadioButton>(frDBType, "optDBType", 1, QStringLiteral("Tibero"))};
    auto* dbRow = new QHBoxLayout(frDBType);
    // The database type is locked to Oracle at the start; chkCaptureOnly_Click unlocks the pair.
    for (QRadioButton* o : optDBType) {
        dbRow->addWidget(o);
        o->setEnabled(false);
    }
    optDBType[0]->setChecked(true);

    frOut = app::make<QGroupBox>(this, "frOut", QStringLiteral("[ Output for .. ]"));
    optOut = {app::makeIndexed<QRadioButton>(frOut, "optOut", 0, QStringLiteral("GUI Tool")),
              app::makeIndexed<QRadioButton>(frOut, "optOut", 1, QStringLiteral("OS Terminal"))};
    auto* outRow = new QHBoxLayout(frOut);
    for (QRadioButton* o : optOut) outRow->addWidget(o);
    optOut[0]->setChecked(true);

    auto* top = new QHBoxLayout;
    top->addWidget(frMain, 1);
    top->addWidget(cmdGetSQL);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(frOption);
    main->addWidget(frDBType);
    main->addWidget(frOut);
    // The window follows the layout's size hint, so it resizes itself when a slot shows or hides a
    // check box, and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // clicked comes from the user and not from setChecked, so a slot may set its own button again
    // without being called a second time.
    for (int i = 0; i < 2; ++i) {
        connect(optCrType[i], &QRadioButton::clicked, this, [this, i] { optCrType_Click(i); });
        connect(optDBType[i], &QRadioButton::clicked, this, [this, i] { optDBType_Click(i); });
        connect(optOut[i], &QRadioButton::clicked, this, [this, i] { optOut_Click(i); });
    }
    connect(chkCaptureOnly, &QCheckBox::clicked, this, &frmCrRep::chkCaptureOnly_Click);
    connect(chkWebUI, &QCheckBox::clicked, this, &frmCrRep::chkWebUI_Click);
    connect(cmdGetSQL, &QPushButton::clicked, this, &frmCrRep::cmdGetSQL_Click);

    // Load
    optCrType[1]->setChecked(true);
    // setChecked does not emit clicked, so the slot is called directly to fill the default names
    // and show the capture check box.
    optCrType_Click(1);
    boldSelected(optDBType);
    boldSelected(optOut);
}

frmCrRep* frmCrRep::showDialog(QWidget* owner)
{
    // An existing dialog is reused as it stands, so the owner argument counts only when a new one
    // is created.
    if (!g_dlg) {
        g_dlg = new frmCrRep(owner);
        g_dlg->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_dlg->show();
    g_dlg->raise();
    g_dlg->activateWindow();
    return g_dlg;
}

void frmCrRep::changeEvent(QEvent* e)
{
    // ActivationChange arrives on both gaining and losing activation, hence the second test. The
    // type is tested first because the title set in the constructor already leads here while
    // cmdGetSQL is still null.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) cmdGetSQL->setFocus();
    QDialog::changeEvent(e);
}

void frmCrRep::boldSelected(const QVector<QRadioButton*>& group)
{
    // The font follows the checked state, so callers must set the checked button before calling
    // this.
    for (QRadioButton* o : group) {
        QFont f = o->font();
        f.setBold(o->isChecked());
        o->setFont(f);
    }
}

void frmCrRep::optCrType_Click(int index)
{
    optCrType[index]->setChecked(true);
    boldSelected(optCrType);
    const auto& g = app::gv();
    if (index == 0) {
        chkCaptureOnly->setVisible(false);
        txtRepUser->setText(repo::webUiAdminOwner());
    } else {
        chkCaptureOnly->setVisible(true);
        // With no repository owner or tablespace in the globals the fields become QXM01 and
        // SYSAUX. Choosing type 0 replaces only the owner and leaves the tablespace text alone.
        txtRepUser->setText(g.gv_RepOwner.isEmpty() ? QStringLiteral("QXM01") : g.gv_RepOwner);
        txtTBS->setText(g.gv_RepTBS.isEmpty() ? QStringLiteral("SYSAUX") : g.gv_RepTBS);
    }
    txtRepUser->setFocus();
}

void frmCrRep::chkCaptureOnly_Click()
{
    if (chkCaptureOnly->isChecked()) {
        for (QRadioButton* o : optDBType) o->setEnabled(true);
    } else {
        // The state is read before Oracle is checked, since afterwards it would always look
        // unchanged. The slot then has to be called by hand to move the bold font, and this
        // happens only if Tibero had been chosen.
        const bool changes = !optDBType[0]->isChecked();
        optDBType[0]->setChecked(true);
        if (changes) optDBType_Click(0);
        for (QRadioButton* o : optDBType) o->setEnabled(false);
    }
    cmdGetSQL->setFocus();
}

void frmCrRep::chkWebUI_Click()
{
    cmdGetSQL->setFocus();
}

void frmCrRep::optDBType_Click(int index)
{
    optDBType[index]->setChecked(true);
    boldSelected(optDBType);
    // Only the switch to Tibero touches the tablespace: SYSAUX becomes USR, while a name of the
    // user's own is kept. Going back to Oracle does not restore the earlier text.
    if (index == 1) txtTBS->setText(repo::tiberoTablespace(txtTBS->text()));
}

void frmCrRep::optOut_Click(int index)
{
    optOut[index]->setChecked(true);
    boldSelected(optOut);
}

repo::CrRepChoice frmCrRep::choice() const
{
    repo::CrRepChoice c;
    c.webUiAdmin = optCrType[0]->isChecked();
    c.tibero = optDBType[1]->isChecked();
    c.captureOnly = chkCaptureOnly->isChecked();
    // isHidden looks at the check box's own flag, whereas isVisible would also be false while the
    // dialog itself is not on screen.
    c.webUiObjects = !chkWebUI->isHidden() && chkWebUI->isChecked();
    c.osTerminal = optOut[1]->isChecked();
    // Names are normalized here and not in the fields, so " qxm01 " is passed on as "QXM01" while
    // the user still sees what was typed.
    c.owner = txtRepUser->text().trimmed().toUpper();
    c.tablespace = txtTBS->text().trimmed().toUpper();
    return c;
}

void frmCrRep::cmdGetSQL_Click()
{
    // The checks stop at the first problem, put the focus in the field concerned and leave last_
    // as it was. An empty name is caught before checkIdentifier so that it gets its own message; a
    // non-empty result from checkIdentifier is the text of the refusal.
    if (txtRepUser->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("Repository Owner명을 지정해야 합니다."));
        txtRepUser->setFocus();
        return;
    }
    if (const QString m = repo::checkIdentifier(QStringLiteral("User Name"), txtRepUser->text().trimmed()); !m.isEmpty()) {
        mdProc::s_Msg(m);
        txtRepUser->setFocus();
        return;
    }
    if (txtTBS->text().trimmed().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("Repository 생성을 위한 Tablespace명을 지정해야 합니다."));
        txtTBS->setFocus();
        return;
    }
    if (const QString m = repo::checkIdentifier(QStringLiteral("Tablespace"), txtTBS->text().trimmed()); !m.isEmpty()) {
        mdProc::s_Msg(m);
        txtTBS->setFocus();
        return;
    }
    // The file list and the parameters are derived from one snapshot, so they cannot disagree
    // about the kind of script.
    const repo::CrRepChoice c = choice();
    last_ = repo::runAssembly(repo::dialogFileNames(c), repo::dialogParams(c), this);
}
