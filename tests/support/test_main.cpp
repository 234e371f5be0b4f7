#include "app/ProgramFont.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::applyProgramFont();   // windows are judged in the font the program shows them in
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
