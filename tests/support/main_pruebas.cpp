#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every test executable: windows, clipboard and fonts
// need it, and the offscreen platform lets them run without a display.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
