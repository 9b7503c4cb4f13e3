#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // The game looks for its sounds in the current directory.
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    return RUN_ALL_TESTS();
}
