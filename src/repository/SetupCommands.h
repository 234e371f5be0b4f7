#pragma once

#include "repository/SetupScripts.h"

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// The Setup and Admin menu commands of the repository scripts.
namespace repo {

// gv_BaseDir/Config/1.Setup
QString setupDir();
QList<SetupFile> readSetupFiles(const QStringList& names);

// Assembles, shows the script in the Log Monitor owned by owner, and reports missing files.
// Returns the assembly (tests read it).
Assembly runAssembly(const QStringList& names, const AssemblyParams& p, QWidget* owner);

// mnuRepCR ... items: the creation script of a kind ("ORACLE_All", ...)
void s_RepCR(const QString& kind, QWidget* mainWindow);
void mnuChkObj_Click(QWidget* mainWindow);   // validate script
void mnuRepDrop_Click(QWidget* mainWindow);  // drop script
void mnuEncPkg_Click();
void mnuDecPkg_Click();
// Shows the creation dialog, owned by the main window; an open one comes forward.
void mnuCrRep_Click(QWidget* mainWindow);

// Adds the repository items to the main window's Setup and Admin menus.
void addSetupMenuItems(QMenu* mnuSetup, QWidget* mainWindow);
void addAdminMenuItems(QMenu* mnuAdmin);

QString noOwnerText();   // "Setup" - "Set Repository Owner" 메뉴에서 ...

} // namespace repo
