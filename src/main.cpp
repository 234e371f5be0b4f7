#include "app/Heap.h"
#include "app/ProgramFont.h"
#include "db/ClientEnv.h"
#include "program/Program.h"
#include "program/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    db::setClientLanguage();   // before any thread starts
    app::keepFreedHeap();
    QApplication a(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("HalcyteSystems"));
    QApplication::setApplicationName(QStringLiteral("QXM"));
    app::applyProgramFont();
    frmMain w;
    app::wireProgram(w);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    w.Form_Load(args.join(u' '), QApplication::applicationDirPath());
    w.show();
    return QApplication::exec();
}
