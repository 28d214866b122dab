// Shared main of the test programs that show forms: an offscreen QApplication so that forms,
// fonts and canvases work without a display, with the Qt cursor and help opener installed as
// in the program.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/drawing/qt_desktop.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::UseQtDesktop();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
