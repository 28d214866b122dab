// Shared main of the test programs that show forms: an offscreen QApplication so that forms,
// fonts and canvases work without a display, with the Qt cursor and help opener installed as
// in the program. Settings and caches that tests write go to Qt's test locations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "platform/drawing/qt_desktop.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    platform::QtDesktop desktop;
    const platform::DesktopInForce inForce(desktop);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
