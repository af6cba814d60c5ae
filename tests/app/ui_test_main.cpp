// Runs the Qt tests on the offscreen platform: no display, no window on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "platform/numeric_locale.h"

int main(int argc, char** argv) {
    // ctest names the offscreen screen (tests/screens); run by hand, the platform's own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    UseCNumbers();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
