/*
 * Lets the user pick one segment owner from a list in a single shared dialog. Confirming hides the
 * dialog and keeps the selection for the caller to read, whereas Cancel, Escape and the window's
 * close button clear the list and delete the dialog, so the next instance() call builds a new one.
 */
#include "objinfo/frmSegOwner.h"

#include "app/Widgets.h"
#include "app/mdProc.h"
#include "grid/FlexGrid.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {
// A QPointer turns null by itself once the dialog is deleted, which is what lets instance() notice
// that it must create another.
QPointer<frmSegOwner> g_shared;

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(grid::twipsToPx(left), grid::twipsToPx(top), grid::twipsToPx(width), grid::twipsToPx(height));
}
} // namespace

frmSegOwner::frmSegOwner(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSegOwner"));
    setWindowTitle(QStringLiteral("Segment Owner"));
    setFixedSize(grid::twipsToPx(3360), grid::twipsToPx(3150));
    lblSegOwner = app::make<QLabel>(this, "lblSegOwner", QStringLiteral("세그먼트 Owner 선택"));
    lblSegOwner->setAlignment(Qt::AlignCenter);
    place(lblSegOwner, 120, 120, 3075, 255);
    lstSegOwner = app::make<QListWidget>(this, "lstSegOwner");
    lstSegOwner->setSortingEnabled(true);
    lstSegOwner->setSelectionMode(QAbstractItemView::SingleSelection);
    place(lstSegOwner, 120, 385, 3075, 1860);
    cmdSegOwner = app::make<QPushButton>(this, "cmdSegOwner", QStringLiteral("확  인"));
    cmdSegOwner->setDefault(true);
    cmdSegOwner->setAutoDefault(true);
    place(cmdSegOwner, 120, 2655, 1275, 435);
    cmdCancel = app::make<QPushButton>(this, "cmdCancel", QStringLiteral("취 소"));
    // Without this, Cancel would become the default button on getting the focus, and Enter would
    // no longer confirm.
    cmdCancel->setAutoDefault(false);
    place(cmdCancel, 1920, 2655, 1275, 435);
    connect(cmdSegOwner, &QPushButton::clicked, this, &frmSegOwner::cmdSegOwner_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSegOwner::cmdCancel_Click);
    connect(lstSegOwner, &QListWidget::itemDoubleClicked, this, &frmSegOwner::lstSegOwner_DblClick);
}

frmSegOwner* frmSegOwner::instance()
{
    if (!g_shared) g_shared = new frmSegOwner();
    return g_shared;
}

// Null when no dialog has been created or the last one is gone; unlike instance(), it never
// creates one.
frmSegOwner* frmSegOwner::existing() { return g_shared; }

void frmSegOwner::cmdSegOwner_Click()
{
    if (lstSegOwner->selectedItems().isEmpty()) {
        mdProc::s_Msg(QStringLiteral("선택된 유저가 없습니다."));
        return;
    }
    // Hiding alone does not change the result, so acceptance is recorded here.
    setResult(QDialog::Accepted);
    hide();   // ends the modal show; the dialog stays, with the choice selected
}

void frmSegOwner::lstSegOwner_DblClick() { cmdSegOwner_Click(); }

void frmSegOwner::cmdCancel_Click() { close(); }

void frmSegOwner::keyPressEvent(QKeyEvent* e)
{
    // Takes the same path as Cancel, through closeEvent; other keys, such as Enter for the default
    // button, stay with QDialog.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmSegOwner::closeEvent(QCloseEvent* e)
{
    // Unloaded: the list and its selection go with it.
    lstSegOwner->clear();
    QDialog::closeEvent(e);
    // Deletion is deferred because the dialog's own handlers are still running here.
    if (e->isAccepted()) deleteLater();
}
