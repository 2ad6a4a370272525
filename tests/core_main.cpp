// The main() of the tests that need a Qt application object but no
// windows: Qt's event loop, timers and serial ports, and text codecs.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
