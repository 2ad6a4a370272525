// The main() of the window tests: Qt's offscreen platform, one
// application object for every test of the program.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // A test may give the offscreen platform options of its own (its
    // screens, "offscreen:configfile=...").
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
