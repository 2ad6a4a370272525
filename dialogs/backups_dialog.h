// The backups window: the pairs kept in the backups folder after every
// read from the radio, newest first, with what each holds; Open makes one
// the project, Compare lists what differs from it, Show folder opens the
// folder in the file manager.
#pragma once

#include "backups.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vkt {

class TBackupsDlg : public QDialog {
public:
    explicit TBackupsDlg(std::string folder, QWidget *parent = nullptr);

    // Texts in the active language, and the list read anew from the folder.
    void retranslate();
    void refill();

    // The file of the selected backup: its project, or its image when the
    // project is missing; empty when none is selected.
    QString selectedPath() const;
    const std::vector<BackupEntry> &entries() const { return entries_; }

    // Asked to open or to compare with a backup's file (Open, Compare, a
    // double-click or Enter on a line opens).
    std::function<void(const QString &path)> openBackup;
    std::function<void(const QString &path)> compareBackup;
    // Shows a folder in the file manager; QDesktopServices::openUrl unless
    // replaced. False when it could not.
    std::function<bool(const QUrl &folder)> openFolder;

    QLabel *sSummary;
    QTableWidget *sgBackups;
    QPushButton *bOpen, *bCompare, *bShowFolder, *bClose;

private:
    void updateButtons();
    void act(const std::function<void(const QString &)> &f);

    std::string folder_;
    std::vector<BackupEntry> entries_;
};

} // namespace vkt
