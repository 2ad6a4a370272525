/*
 * Lists the backups found in one folder in a read-only table and hands the chosen file to
 * callbacks set by the owner. refill takes the entries from ListBackups and loads each one into a
 * scratch ProgramState through the same configuration loader that Open uses, to show its channel
 * count, firmware text and first channel names. A file that cannot be loaded still gets a row,
 * with a placeholder. The row selection drives selectedPath, which both enables Open and Compare
 * and supplies the path that act passes to openBackup or compareBackup. retranslate resets every
 * caption and then refills, and the constructor uses it for the first fill.
 */
#include "backups_dialog.h"

#include "channel_csv.h"
#include "field_texts.h"
#include "gbk_text.h"
#include "localisation.h"
#include "program_state.h"
#include "project_file.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <system_error>

namespace vkt {

namespace {

constexpr int kTextTitle = 632;         // Backups
constexpr int kTextDateTime = 633;      // Date and time
constexpr int kTextChannels = 634;      // Channels
constexpr int kTextFirmware = 635;      // Firmware
constexpr int kTextNames = 636;         // First channel names
constexpr int kTextOpen = 637;          // &Open
constexpr int kTextCompare = 638;       // Co&mpare
constexpr int kTextShowFolder = 639;    // Show &folder
constexpr int kTextListed = 640;        // Backups of every read from the radio, newest first, in %1
constexpr int kTextNoFolder = 641;      // The backups folder %1 does not exist yet. ...
constexpr int kTextEmpty = 642;         // The backups folder %1 holds no backups yet. ...
constexpr int kTextUnreadable = 643;    // (cannot be read)
constexpr int kTextCannotShow = 644;    // The folder could not be shown in the file manager: %1
constexpr int kTextClose = 650;         // &Close

constexpr int kNameColumn = 11; // the channel table's name column
constexpr int kNamesShown = 4;  // channel names listed for each backup

// Cells can be selected but not edited, which keeps the table a read-only list.
QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// "20261210-153012" -> "2026-12-10 15:30:12"; a suffix ("-2") follows in
// brackets. A name of another form is shown as it is.
QString StampText(const std::string &baseName)
{
    const QString name = QString::fromStdString(baseName);
    // Index 8 is where the dash between the date and the time sits; a shorter name, or one without
    // that dash, is not treated as a stamp.
    if (name.size() < 15 || name[8] != QLatin1Char('-'))
        return name;
    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                       .arg(name.mid(0, 4), name.mid(4, 2), name.mid(6, 2), name.mid(9, 2), name.mid(11, 2),
                            name.mid(13, 2));
    // A suffix needs at least one character after the dash at index 15, so a 16-character name
    // ending in a dash gets no brackets.
    if (name.size() > 16 && name[15] == QLatin1Char('-'))
        text += QStringLiteral(" (%1)").arg(name.mid(16));
    return text;
}

// Both the details shown in the table and the path handed to Open and Compare come from this one
// choice, so the file that is listed is the file that gets opened.
QString EntryPath(const BackupEntry &e)
{
    return QString::fromStdString(e.projectPath.empty() ? e.imagePath : e.projectPath);
}

} // namespace

TBackupsDlg::TBackupsDlg(std::string folder, QWidget *parent) : QDialog(parent), folder_(std::move(folder))
{
    setObjectName("TBackupsDlg");
    // The hook is set here so that Show folder works without any setup; a replacement that returns
    // false produces the warning instead.
    openFolder = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    sSummary = new QLabel(this);
    sSummary->setObjectName("sSummary");
    sSummary->setWordWrap(true);
    sSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The table has four columns: date and time, channel count, firmware and names. Its rows are
    // added in refill.
    sgBackups = new QTableWidget(0, 4, this);
    sgBackups->setObjectName("sgBackups");
    sgBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    sgBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgBackups->verticalHeader()->hide();
    // The row height is the font height plus 6 pixels, rather than the style's default height.
    sgBackups->verticalHeader()->setDefaultSectionSize(sgBackups->fontMetrics().height() + 6);
    sgBackups->horizontalHeader()->setStretchLastSection(true);
    bOpen = new QPushButton(this);
    bOpen->setObjectName("bOpen");
    bCompare = new QPushButton(this);
    bCompare->setObjectName("bCompare");
    bShowFolder = new QPushButton(this);
    bShowFolder->setObjectName("bShowFolder");
    bClose = new QPushButton(this);
    bClose->setObjectName("bClose");
    // None of the buttons is auto-default, so Enter is not taken by whichever button last had the
    // focus.
    bOpen->setAutoDefault(false);
    bCompare->setAutoDefault(false);
    bShowFolder->setAutoDefault(false);
    bClose->setAutoDefault(false);

    connect(bOpen, &QPushButton::clicked, this, [this] { act(openBackup); });
    connect(bCompare, &QPushButton::clicked, this, [this] { act(compareBackup); });
    // A double-click and an activation both run Open through act, so a row with no selection does
    // nothing.
    connect(sgBackups, &QTableWidget::cellDoubleClicked, this, [this] { act(openBackup); });
    connect(sgBackups, &QTableWidget::cellActivated, this, [this] { act(openBackup); });
    connect(sgBackups, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(bShowFolder, &QPushButton::clicked, this, [this] {
        const QString path = QString::fromStdString(folder_);
        // A missing hook is handled like a failed open: both show the warning with the folder path
        // in native separators.
        if (!openFolder || !openFolder(QUrl::fromLocalFile(path)))
            QMessageBox::warning(this, MainText(kTextTitle),
                                 MainText(kTextCannotShow).arg(QDir::toNativeSeparators(path)));
    });
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(bOpen);
    buttons->addWidget(bCompare);
    buttons->addWidget(bShowFolder);
    buttons->addStretch();
    buttons->addWidget(bClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sSummary);
    layout->addWidget(sgBackups);
    layout->addLayout(buttons);
    resize(760, 420);
    // retranslate sets every text and runs the first refill.
    retranslate();
}

void TBackupsDlg::retranslate()
{
    setWindowTitle(MainText(kTextTitle));
    sgBackups->setHorizontalHeaderLabels(
        {MainText(kTextDateTime), MainText(kTextChannels), MainText(kTextFirmware), MainText(kTextNames)});
    bOpen->setText(MainText(kTextOpen));
    bCompare->setText(MainText(kTextCompare));
    bShowFolder->setText(MainText(kTextShowFolder));
    bClose->setText(MainText(kTextClose));
    // The refill runs after the captions are set, so the summary and placeholder texts also switch
    // to the new language.
    refill();
}

void TBackupsDlg::refill()
{
    const QString shownFolder = QDir::toNativeSeparators(QString::fromStdString(folder_));
    // The list is read from disk afresh on every call, so a retranslate also picks up backups
    // added since the last fill.
    entries_ = ListBackups(folder_);
    sgBackups->setRowCount(0);
    std::error_code ec;
    if (entries_.empty()) {
        // An empty or missing folder path shows the no-folder text, and an existing empty folder
        // shows the empty text. The error_code overload keeps is_directory from throwing and
        // returns false on an error, so an error counts as a missing folder.
        const bool exists = !folder_.empty() && std::filesystem::is_directory(folder_, ec);
        sSummary->setText(MainText(exists ? kTextEmpty : kTextNoFolder).arg(shownFolder));
        sgBackups->setVisible(false);
        // The buttons are updated on this path too, so Open and Compare turn off when a refill
        // empties the list.
        updateButtons();
        return;
    }
    sSummary->setText(MainText(kTextListed).arg(shownFolder));
    sgBackups->setVisible(true);
    sgBackups->setRowCount(int(entries_.size()));
    // One state for every file, read through the same loader as Open.
    auto state = std::make_unique<ProgramState>();
    for (int row = 0; row < int(entries_.size()); ++row) {
        const BackupEntry &e = entries_[std::size_t(row)];
        sgBackups->setItem(row, 0, Cell(StampText(e.baseName)));
        SetDefaultAll(*state);
        const ConfigurationLoad r = LoadConfigurationFile(EntryPath(e).toStdString(), *state);
        // An unreadable file keeps its row, with the stamp and a placeholder, so row numbers still
        // match entries_ for selectedPath.
        if (!r.opened) {
            sgBackups->setItem(row, 1, Cell(MainText(kTextUnreadable)));
            sgBackups->setItem(row, 2, Cell(QString()));
            sgBackups->setItem(row, 3, Cell(QString()));
            continue;
        }
        const RadioData &d = state->data;
        QStringList names;
        // Walks the channels from 1 and stops once four names are collected, skipping channels not
        // in use and blank names. For example, if channels 1, 3, 5, 6 and 9 are in use and channel
        // 3's name is blank, the list shows the names of 1, 5, 6 and 9.
        for (int ch = 1; ch <= kChannelCount && names.size() < kNamesShown; ++ch) {
            if (!IsChannelInUse(d, ch))
                continue;
            const QString name = ChannelCellText(d, ch, kNameColumn).trimmed();
            if (!name.isEmpty())
                names << name;
        }
        sgBackups->setItem(row, 1, Cell(QString::number(ChannelsInUse(d))));
        // The firmware field is decoded from GBK and trimmed of surrounding whitespace.
        sgBackups->setItem(row, 2, Cell(DecodeGbkField(d.firmwareVersion, 12).trimmed()));
        sgBackups->setItem(row, 3, Cell(names.join(QStringLiteral(", "))));
    }
    sgBackups->resizeColumnsToContents();
    // The first row, the newest backup, starts selected so that Open works at once.
    sgBackups->selectRow(0);
    updateButtons();
}

QString TBackupsDlg::selectedPath() const
{
    const int row = sgBackups->currentRow();
    // The current row can stay set after the selection is cleared, so an empty selection also
    // yields no path. The range check covers a table that a refill has shortened.
    if (row < 0 || row >= int(entries_.size()) || sgBackups->selectedItems().isEmpty())
        return {};
    return EntryPath(entries_[std::size_t(row)]);
}

void TBackupsDlg::updateButtons()
{
    // Open and Compare are enabled exactly when act would have a path to pass.
    const bool chosen = !selectedPath().isEmpty();
    bOpen->setEnabled(chosen);
    bCompare->setEnabled(chosen);
}

void TBackupsDlg::act(const std::function<void(const QString &)> &f)
{
    // A click with no selection, or with no callback set, does nothing.
    const QString path = selectedPath();
    if (!path.isEmpty() && f)
        f(path);
}

} // namespace vkt
