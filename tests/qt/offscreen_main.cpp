// Runs the Qt host's tests without a display: the offscreen platform unless the caller chose one.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // Set before QApplication exists, so that the build-time test discovery needs no X server either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
