#include "ui/platform/files/files.h"

#include <QDir>
#include <QStandardPaths>

namespace wurlo {

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/wurlo");
}

QString userDataFolderHelp()
{
    return QStringLiteral("$XDG_DATA_HOME/wurlo (~/.local/share/wurlo)");
}

bool makeUserDataFolder(const QString &path)
{
    return QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace wurlo
