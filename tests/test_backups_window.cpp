// File -> Backups: the backups of every read listed newest first with what
// they hold, Open (one step, taken back byte for byte), Compare, Show
// folder and an empty or missing folder; and a write from the window that
// breaks off part-way, which names the latest backup and offers to write
// again.
#include "backups.h"
#include "backups_dialog.h"
#include "compare_dialog.h"
#include "field_texts.h"
#include "localisation.h"
#include "message_answer.h"
#include "pages.h"
#include "program_dialog.h"
#include "project_file.h"
#include "pty_radio_host.h"
#include "sample_project.h"
#include "simulated_radio.h"
#include "window_fixture.h"

#include <QDir>
#include <QMenu>
#include <QTableWidget>
#include <QUndoStack>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace vkt {
namespace {

namespace fs = std::filesystem;

class BackupsWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Backups go with the test's folder.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir0() / "data").string()));
        WindowTest::SetUp();
        folder = AppConfig::BackupFolder(window->config().backupFolder);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        qunsetenv("XDG_DATA_HOME");
        fs::remove_all(dir0());
    }
    // The data folder is fixed before the window's own folder is made.
    fs::path dir0() const { return fs::temp_directory_path() / ("vkt-backups-" + std::to_string(::getpid())); }

    // A backup of a radio whose first `channels` channels are in use, named
    // "CH1", "CH2" ..., with firmware `firmware`, taken at `when`.
    BackupResult keep(int channels, const char *firmware, std::time_t when)
    {
        auto state = std::make_unique<ProgramState>(session->state());
        for (int ch = 1; ch <= channels; ++ch) {
            MakeNewChannel(state->data, ch, 145000000 + 25000 * ch, state->limits);
            EXPECT_TRUE(AssignChannelCell(*state, ch, 11, QStringLiteral("CH%1").arg(ch)).ok);
        }
        std::memset(state->data.firmwareVersion, 0, sizeof state->data.firmwareVersion);
        std::memcpy(state->data.firmwareVersion, firmware, std::strlen(firmware));
        BackupResult r = WriteBackup(folder, state->image, state->data, when);
        EXPECT_TRUE(r.ok) << r.error;
        return r;
    }
    TBackupsDlg *openWindow()
    {
        window->MenuFile_Backups->trigger();
        // The dialogs declare no meta-object of their own: found by name.
        auto *d = dynamic_cast<TBackupsDlg *>(window->findChild<QDialog *>("TBackupsDlg"));
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        }
        return d;
    }
    static QString cell(TBackupsDlg *d, int row, int column) { return d->sgBackups->item(row, column)->text(); }

    std::string folder;
};

TEST_F(BackupsWindowTest, ListsThePairsNewestFirstWithWhatTheyHold)
{
    const std::time_t t0 = 1'797'000'000;
    keep(1, "V1.01", t0);
    keep(3, "V1.03", t0 + 60);
    keep(2, "V1.02", t0); // the same second: a suffix
    TBackupsDlg *d = openWindow();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->sgBackups->rowCount(), 3);

    char stamp[32];
    auto shown = [&](std::time_t t) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&t));
        return QString::fromLatin1(stamp);
    };
    struct Row {
        QString when, channels, firmware, names;
    };
    const Row rows[] = {
        {shown(t0 + 60), "3", "V1.03", "CH1, CH2, CH3"},
        {shown(t0) + " (2)", "2", "V1.02", "CH1, CH2"},
        {shown(t0), "1", "V1.01", "CH1"},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(d, row, 0), rows[row].when);
        EXPECT_EQ(cell(d, row, 1), rows[row].channels);
        EXPECT_EQ(cell(d, row, 2), rows[row].firmware);
        EXPECT_EQ(cell(d, row, 3), rows[row].names);
    }
    EXPECT_NE(d->sSummary->text().indexOf(QDir::toNativeSeparators(QString::fromStdString(folder))), -1);
    // The newest is chosen at first; the window speaks the chosen language.
    EXPECT_EQ(d->selectedPath().toStdString(), d->entries().front().projectPath);
    window->setLanguage(1);
    EXPECT_EQ(d->bCompare->text(), MainText(638));
    EXPECT_EQ(d->sgBackups->horizontalHeaderItem(1)->text(), MainText(634));
    EXPECT_NE(d->bCompare->text(), QString("Co&mpare"));
    window->setLanguage(0);
}

// Open makes the backup the project as one step named in the current
// language; Ctrl+Z gives the earlier record back byte for byte.
TEST_F(BackupsWindowTest, OpenIsOneStepThatUndoTakesBack)
{
    const BackupResult kept = keep(5, "V2.00", 1'797'000'000);
    const auto before = std::make_unique<RadioData>(session->state().data);
    auto expected = std::make_unique<RadioData>();
    ASSERT_TRUE(LoadProjectFile(kept.projectPath, *expected).opened);
    ASSERT_NE(std::memcmp(before.get(), expected.get(), sizeof(RadioData)), 0);

    TBackupsDlg *d = openWindow();
    ASSERT_NE(d, nullptr);
    const int steps = window->undoStack->count();
    QTest::mouseClick(d->bOpen, Qt::LeftButton);
    EXPECT_EQ(std::memcmp(&session->state().data, expected.get(), sizeof(RadioData)), 0);
    EXPECT_EQ(window->undoStack->count(), steps + 1);
    EXPECT_EQ(window->MenuEdit_Undo->text(), "&Undo: Open backup");
    // The project has no file of its own yet: Save does not start at the
    // backup, which stays as it was taken.
    EXPECT_FALSE(window->windowTitle().contains(QString::fromStdString(fs::path(kept.projectPath).filename().string())))
        << window->windowTitle().toStdString();
    EXPECT_EQ(window->channelPage->StringGrid1->cellText(5, 11), "CH5");

    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(std::memcmp(&session->state().data, before.get(), sizeof(RadioData)), 0);
}

TEST_F(BackupsWindowTest, CompareListsWhatDiffersFromTheBackup)
{
    const BackupResult kept = keep(2, "V1.00", 1'797'000'000);
    TBackupsDlg *d = openWindow();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->bCompare, Qt::LeftButton);
    auto *compare = dynamic_cast<TCompareDlg *>(window->findChild<QDialog *>("TCompareDlg"));
    ASSERT_NE(compare, nullptr);
    EXPECT_FALSE(compare->comparison().equal());
    EXPECT_GT(compare->sgCompare->rowCount(), 0);
    EXPECT_EQ(compare->sgCompare->horizontalHeaderItem(2)->text().toStdString(),
              fs::path(kept.projectPath).filename().string());
    // Looking changed nothing.
    EXPECT_FALSE(window->undoStack->canUndo());
}

TEST_F(BackupsWindowTest, ShowFolderHandsTheFolderToTheFileManager)
{
    keep(1, "V1.00", 1'797'000'000);
    std::vector<QUrl> asked;
    window->openUrl = [&](const QUrl &url) {
        asked.push_back(url);
        return true;
    };
    TBackupsDlg *d = openWindow();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->bShowFolder, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(QString::fromStdString(folder)));

    // A file manager that cannot be reached is said in plain words.
    window->openUrl = [](const QUrl &) { return false; };
    MessageAnswer answer;
    QTest::mouseClick(d->bShowFolder, Qt::LeftButton);
    ASSERT_TRUE(answer.waitForOne());
    EXPECT_TRUE(answer.texts.front().startsWith("The folder could not be shown")) << answer.texts.front().toStdString();
}

// A folder not made yet and a folder without backups: the window says
// which, and there is nothing to open or compare.
TEST_F(BackupsWindowTest, AMissingOrEmptyFolderIsSaid)
{
    struct Case {
        const char *name;
        bool make;
        const char *says;
    };
    for (const Case &c : {Case{"missing", false, "does not exist yet"}, Case{"empty", true, "holds no backups yet"}}) {
        SCOPED_TRACE(c.name);
        if (c.make)
            fs::create_directories(folder);
        TBackupsDlg *d = openWindow();
        ASSERT_NE(d, nullptr);
        EXPECT_NE(d->sSummary->text().indexOf(c.says), -1) << d->sSummary->text().toStdString();
        EXPECT_EQ(d->sgBackups->rowCount(), 0);
        EXPECT_FALSE(d->bOpen->isEnabled());
        EXPECT_FALSE(d->bCompare->isEnabled());
        d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A write from the window that the radio hangs up on after taking blocks.
class BrokenWriteTest : public BackupsWindowTest {
protected:
    void SetUp() override
    {
        BackupsWindowTest::SetUp();
        LoadSampleIntoRadio(radio);
        host = std::make_unique<PtyRadioHost>(radio);
        std::string error;
        ASSERT_TRUE(host->start(error)) << error;
        host->withRadio([](SimulatedRadio &r) { r.behaviour().hangUpAfterBlocks = 30; });
        const int port = session->line->portMap().add(QString::fromStdString(host->devicePath()));
        ASSERT_GT(port, 0);
        window->useTemporaryPort(port);
    }
    void TearDown() override
    {
        BackupsWindowTest::TearDown();
        host.reset();
    }
    // Writes; answers the message of a write broken off with Write again
    // or Close. Returns that message's text; `againShown` tells whether the
    // write window came up once more.
    QString brokenWrite(bool again, bool &againShown)
    {
        ModalAnswer start("TProgramDialog", Click("ProgramStart"));
        ModalAnswer failed("TUserWarnDlg", Click("OKBtn"));
        std::unique_ptr<ModalAnswer> second;
        ModalAnswer broken("BrokenWriteDlg", [&](QWidget *w) {
            if (again)
                second = std::make_unique<ModalAnswer>("TProgramDialog", Click("CancelBtn"));
            Click(again ? "OKBtn" : "CancelBtn")(w);
        });
        window->MenuEdit_Write->trigger();
        EXPECT_TRUE(start.seen);
        EXPECT_TRUE(failed.seen);
        againShown = second && second->seen;
        return broken.text;
    }

    SimulatedRadio radio;
    std::unique_ptr<PtyRadioHost> host;
};

TEST_F(BrokenWriteTest, NamesTheLatestBackupAndOffersToWriteAgain)
{
    keep(1, "V1.00", 1'797'000'000);
    const BackupResult latest = keep(2, "V1.00", 1'797'000'060);
    bool againShown = false;
    const QString text = brokenWrite(true, againShown);
    EXPECT_NE(text.indexOf("the radio may now hold part of the new configuration"), -1) << text.toStdString();
    EXPECT_NE(text.indexOf(QDir::toNativeSeparators(QString::fromStdString(latest.projectPath))), -1)
        << text.toStdString();
    EXPECT_NE(text.indexOf("it may be of another radio"), -1) << text.toStdString();
    EXPECT_TRUE(againShown) << "Write again opens the write window again";
}

TEST_F(BrokenWriteTest, WithoutABackupSaysSoAndCloseWritesNoMore)
{
    bool againShown = false;
    const QString text = brokenWrite(false, againShown);
    EXPECT_NE(text.indexOf("the radio may now hold part of the new configuration"), -1) << text.toStdString();
    EXPECT_NE(text.indexOf("No backup of a radio read was found"), -1) << text.toStdString();
    EXPECT_FALSE(againShown);
}

} // namespace
} // namespace vkt
