#include "app/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication a(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("HalcyteSystems"));
    QApplication::setApplicationName(QStringLiteral("QXM"));
    frmMain w;
    w.show();
    return QApplication::exec();
}
