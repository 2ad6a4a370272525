// The window's backup of every radio read.
#pragma once

#include "app_config.h"
#include "program_state.h"

#include <QString>

namespace vkt {

// After a successful read: keeps the radio's image and the
// project as a backup pair when the configuration file says so (on by
// default, in the default backups folder unless it names one). Returns the
// line for the status bar: the backup kept, or why none could be; empty
// when backups are switched off.
struct ReadBackupNote {
    bool failed = false;
    QString text;
};
// `image` is the read's bytes as the radio sent them.
ReadBackupNote KeepReadBackup(const AppConfig &config, const CodeplugImage &image, const RadioData &data);

} // namespace vkt
