// Backups of what was read from a radio.
//
// After every successful read the radio's memory image (bytes
// 0x0000-0x451F, as `read --image-out` writes it) and the project built
// from it are kept as a pair, YYYYMMDD-HHMMSS.img and YYYYMMDD-HHMMSS.Dvf,
// in a backups folder. Nothing here ever deletes a backup.
#pragma once

#include "codeplug.h"
#include "radio_data.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace vkt {

// What the backups folder is chosen from.
struct BackupEnvironment {
    std::string xdgDataHome;   // $XDG_DATA_HOME, empty when unset
    std::string home;          // $HOME, empty when unset
    std::string appDataFolder; // the system's application-data folder (Windows, macOS)
    bool freedesktop = true;   // the XDG rules apply (Linux and the other Unix systems)
};

// The environment of this process; `appDataFolder` as the caller gives it.
BackupEnvironment CurrentBackupEnvironment(std::string appDataFolder);

// $XDG_DATA_HOME/vkt410/backups, ~/.local/share/vkt410/backups when the
// variable is unset or not an absolute path, or <appDataFolder>/backups
// where the XDG rules do not apply. Empty when none of them is known.
std::string DefaultBackupFolder(const BackupEnvironment &env);

// The base name of a backup taken at `when` (local time): "20261210-153012",
// or "20261210-153012-2", "-3" ... when `taken(name)` says that name is
// already in use.
template <class Taken>
std::string BackupBaseName(const std::tm &when, Taken taken);

struct BackupResult {
    bool ok = false;
    std::string imagePath;   // the .img written (set once it is written)
    std::string projectPath; // the .Dvf written (set once it is written)
    std::string error;       // plain words, when !ok
};

// Writes the pair for an image just read and the record built from it into
// `folder` (created when missing), each file atomically, named by `when`.
BackupResult WriteBackup(const std::string &folder, const CodeplugImage &image, const RadioData &data,
                         std::time_t when);

// One pair found in a backups folder.
struct BackupEntry {
    std::string baseName;  // "20261210-153012" or with its suffix
    std::string imagePath; // empty when the .img is missing
    std::string projectPath;
};

// The backups in a folder, newest first (by name: the date and time, then
// the suffix). An absent folder has none.
std::vector<BackupEntry> ListBackups(const std::string &folder);

// The newest backup in a folder, if any.
std::optional<BackupEntry> LatestBackup(const std::string &folder);

// ---- template definition ----------------------------------------------------

std::string BackupStampText(const std::tm &when);

template <class Taken>
std::string BackupBaseName(const std::tm &when, Taken taken)
{
    const std::string stamp = BackupStampText(when);
    if (!taken(stamp))
        return stamp;
    for (int n = 2;; ++n) {
        std::string name = stamp + "-" + std::to_string(n);
        if (!taken(name))
            return name;
    }
}

} // namespace vkt
