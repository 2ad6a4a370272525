#include "read_backup.h"

#include "backups.h"
#include "localisation.h"

#include <QDir>

#include <ctime>

namespace vkt {

namespace {
constexpr int kTextBackupKept = 560;   // "Backup of the radio kept: %1"
constexpr int kTextBackupFailed = 561; // "No backup of the radio was kept: %1"
} // namespace

ReadBackupNote KeepReadBackup(const AppConfig &config, const CodeplugImage &image, const RadioData &data)
{
    if (!config.backupsOn)
        return {};
    const BackupResult r =
        WriteBackup(AppConfig::BackupFolder(config.backupFolder), image, data, std::time(nullptr));
    if (!r.ok)
        return {true, MainText(kTextBackupFailed).arg(QString::fromStdString(r.error))};
    return {false, MainText(kTextBackupKept).arg(QDir::toNativeSeparators(QString::fromStdString(r.projectPath)))};
}

} // namespace vkt
