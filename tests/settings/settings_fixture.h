#pragma once
// What the settings-file tests of both systems share: the settings in force
// before a read, an old file, and reading a file back.

#include "../support/temp_folder.h"
#include "ui/settings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace wurlo::test {

inline const Settings kInForce{1, 125, 0, 327, 167};
inline const QByteArray kOld("2\r\n200\r\n50\r\n100\r\n120\r\n");

inline std::string readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

// What a file of `bytes` reads as, over kInForce.
inline Settings loaded(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wurlo.ini"));
    writeFile(path, bytes);
    Settings s = kInForce;
    EXPECT_TRUE(loadSettings(path, s));
    return s;
}

}  // namespace wurlo::test
