// The write window's two checks against the simulated radio: reading the
// radio first and confirming the list of what the write will change, and
// reading every written block back after the write.
#include "app_session.h"
#include "codeplug.h"
#include "localisation.h"
#include "main_window.h"
#include "message_answer.h"
#include "program_dialog.h"
#include "project_arrange.h"
#include "pty_radio_host.h"
#include "record_compare.h"
#include "sample_project.h"
#include "simulated_radio.h"
#include "write_check_texts.h"
#include "write_confirm_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vkt {
namespace {

namespace fs = std::filesystem;

class WriteChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-wsw-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        configPath = (dir / "_config.ini").string();
        TAppLang::instance().setSystemLangId(0x0409);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
        LoadSampleIntoRadio(radio);
        host = std::make_unique<PtyRadioHost>(radio);
        std::string error;
        ASSERT_TRUE(host->start(error)) << error;
        open();
    }
    void TearDown() override
    {
        closeWindow();
        host.reset();
        qunsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    void open()
    {
        session = std::make_unique<AppSession>();
        window = std::make_unique<TForm1>(*session, configPath);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const int port = session->line->portMap().add(QString::fromStdString(host->devicePath()));
        ASSERT_GT(port, 0);
        window->useTemporaryPort(port);
    }
    // Closes the window as the user does (its settings go into the file).
    void closeWindow()
    {
        if (window) {
            window->chooseSaveFile = [] { return QString(); };
            ModalAnswer no("TMyWarnDlg_3", Click("NoBtn"));
            window->close();
        }
        window.reset();
        session.reset();
    }
    // Runs a write from the menu with the checks set as given (clicked in
    // the window where they differ); `onConfirm` answers the list of what
    // will change. Returns the message the write ended with.
    QString write(bool compareFirst, bool verify, const std::function<void(QWidget *)> &onConfirm = {})
    {
        ModalAnswer start("TProgramDialog", [&](QWidget *w) {
            auto *d = static_cast<TProgramDialog *>(w);
            EXPECT_TRUE(d->cbCompareFirst->isVisible());
            if (d->cbCompareFirst->isChecked() != compareFirst)
                QTest::mouseClick(d->cbCompareFirst, Qt::LeftButton, {}, QPoint(6, d->cbCompareFirst->height() / 2));
            if (d->cbVerify->isChecked() != verify)
                QTest::mouseClick(d->cbVerify, Qt::LeftButton, {}, QPoint(6, d->cbVerify->height() / 2));
            EXPECT_EQ(d->cbCompareFirst->isChecked(), compareFirst);
            EXPECT_EQ(d->cbVerify->isChecked(), verify);
            ClickButton(w, "ProgramStart");
        });
        ModalAnswer confirm("TWriteConfirmDlg", onConfirm ? onConfirm : Click("bWrite"));
        ModalAnswer message("TUserWarnDlg", Click("OKBtn"));
        window->MenuEdit_Write->trigger();
        EXPECT_TRUE(start.seen);
        EXPECT_EQ(confirm.seen, compareFirst);
        EXPECT_TRUE(message.seen);
        return message.text;
    }
    std::vector<std::uint8_t> radioMemory()
    {
        std::vector<std::uint8_t> bytes;
        host->withRadio([&](SimulatedRadio &r) { bytes.assign(r.memory().begin(), r.memory().end()); });
        return bytes;
    }
    std::size_t backupsKept() const
    {
        const fs::path backups = dir / "data" / "vkt410" / "backups";
        std::size_t n = 0;
        if (fs::exists(backups))
            for (const auto &e : fs::directory_iterator(backups))
                n += e.path().extension() == ".img";
        return n;
    }

    fs::path dir;
    std::string configPath;
    SimulatedRadio radio;
    std::unique_ptr<PtyRadioHost> host;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<TForm1> window;
};

// After a read and a few edits, the list before the write names exactly the
// controls and cells whose shown text the edits changed, each with the
// radio's text and the text after the write. Cancelling writes nothing;
// confirming writes. Either way the read before it left a backup.
TEST_F(WriteChecksTest, CompareFirstListsWhatChangedSinceTheReadAndWritesOnlyWhenConfirmed)
{
    {
        ModalAnswer start("TProgramDialog", Click("ProgramStart"));
        ModalAnswer message("TUserWarnDlg", Click("OKBtn"));
        window->MenuEdit_Read->trigger();
        ASSERT_EQ(message.text, "SUCCESS");
    }
    const auto atRead = std::make_unique<ProgramState>(session->state());
    session->project.edit("test edits", [](ProgramState &s) {
        MakeNewChannel(s.data, 200, 147000000, s.limits);
        ClearChannelInUse(s.data, 1);
    });
    std::set<std::string> expected;
    for (const ControlRef &c : AllControls())
        if (c.shown(*atRead) != c.shown(session->state()))
            expected.insert(c.name());
    ASSERT_TRUE(expected.count("StringGrid1[200][1]"));
    ASSERT_TRUE(expected.count("StringGrid1[1][1]"));

    struct Case {
        const char *name;
        bool confirm;
    };
    for (const Case &c : {Case{"cancel", false}, Case{"confirm", true}}) {
        SCOPED_TRACE(c.name);
        const std::size_t backupsBefore = backupsKept();
        const std::vector<std::uint8_t> before = radioMemory();
        std::set<std::string> listed;
        int rows = -1;
        const QString message = write(true, false, [&](QWidget *w) {
            auto *d = static_cast<TWriteConfirmDlg *>(w);
            for (const ShownDifference &s : d->comparison().shown) {
                listed.insert(s.control.name());
                if (s.control.name() == "StringGrid1[200][1]") {
                    EXPECT_EQ(s.before, "");
                    EXPECT_EQ(s.after, "147.00000");
                }
            }
            rows = d->sgChanges->rowCount();
            ClickButton(w, c.confirm ? "bWrite" : "bCancel");
        });
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(rows, int(expected.size())) << "no line of record bytes";
        EXPECT_EQ(backupsKept(), backupsBefore + 1) << "the read before the write leaves a backup";
        const std::vector<std::uint8_t> after = radioMemory();
        if (!c.confirm) {
            EXPECT_EQ(message, MainText(kTextWriteCancelled));
            EXPECT_TRUE(after == before) << "a cancelled write writes nothing";
        } else {
            EXPECT_EQ(message, "SUCCESS");
            EXPECT_EQ(after[0x4000 + 200 / 8] & (1 << (200 % 8)), 1 << (200 % 8));
            EXPECT_EQ(after[0x4000 + 1 / 8] & (1 << (1 % 8)), 0);
        }
    }
    // Written, the radio holds the project: the list is empty.
    const QString message = write(true, false, [](QWidget *w) {
        auto *d = static_cast<TWriteConfirmDlg *>(w);
        EXPECT_TRUE(d->comparison().equal());
        EXPECT_EQ(d->sSummary->text(), MainText(kTextWriteChangesNothing));
        ClickButton(w, "bCancel");
    });
    EXPECT_EQ(message, MainText(kTextWriteCancelled));
}

// A read before the write that fails says what it saw and writes nothing.
TEST_F(WriteChecksTest, AFailedReadBeforeTheWriteWritesNothing)
{
    session->project.edit("test edit", [](ProgramState &s) { MakeNewChannel(s.data, 200, 147000000, s.limits); });
    const std::vector<std::uint8_t> before = radioMemory();
    host->withRadio([](SimulatedRadio &r) { r.behaviour().silent = true; });
    ModalAnswer start("TProgramDialog", [](QWidget *w) {
        auto *d = static_cast<TProgramDialog *>(w);
        QTest::mouseClick(d->cbCompareFirst, Qt::LeftButton, {}, QPoint(6, d->cbCompareFirst->height() / 2));
        ClickButton(w, "ProgramStart");
    });
    ModalAnswer confirm("TWriteConfirmDlg", Click("bWrite"));
    ModalAnswer message("TUserWarnDlg", Click("OKBtn"));
    window->MenuEdit_Write->trigger();
    EXPECT_TRUE(start.seen);
    EXPECT_FALSE(confirm.seen);
    EXPECT_EQ(message.text, "Communication False\n" + MainText(596));
    EXPECT_TRUE(radioMemory() == before);
    EXPECT_FALSE(session->line->isOpen()) << "the port is released";
}

// A verify against a sound radio passes and reports its time beside the
// write's; against a radio that acknowledges a block but keeps its old
// bytes it fails, naming the block and the controls it holds.
TEST_F(WriteChecksTest, VerifyPassesOnASoundRadioAndNamesTheBlockADroppedWriteLeft)
{
    const QRegularExpression times("^SUCCESS\\nWrite \\d+\\.\\d s, verify \\d+\\.\\d s\\.$");
    // The window says what it does while it reads the blocks back.
    QStringList states;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *d = dynamic_cast<TProgramDialog *>(QApplication::activeModalWidget()))
            if (states.isEmpty() || states.back() != d->StateLabel->text())
                states << d->StateLabel->text();
    });
    watch.start(2);
    const QString passed = write(false, true);
    watch.stop();
    EXPECT_TRUE(times.match(passed).hasMatch()) << passed.toStdString();
    const qsizetype verifying = states.indexOf(MainText(kTextVerifying));
    ASSERT_NE(verifying, -1) << states.join(" | ").toStdString();
    EXPECT_GT(verifying, states.indexOf(MainText(609))) << "after writing the settings";

    // The project's VFO A frequency differs from what the radio now holds,
    // and the radio drops the block that carries it.
    session->project.edit("test edit", [](ProgramState &s) { s.data.vfoA.rxFreq.set(s.data.vfoA.rxFreq.get() == 146025000 ? 146050000 : 146025000); });
    host->withRadio([](SimulatedRadio &r) { r.behaviour().dropWrites = {0x14E0}; });
    const std::vector<std::uint8_t> before = radioMemory();
    // The failure's message offers to write again: Write again opens the
    // write window once more (cancelled here); Close writes no more.
    for (const bool again : {true, false}) {
        ModalAnswer start("TProgramDialog", Click("ProgramStart"));
        std::unique_ptr<ModalAnswer> second;
        ModalAnswer failure("VerifyFailedDlg", [&](QWidget *w) {
            if (again)
                second = std::make_unique<ModalAnswer>("TProgramDialog", Click("CancelBtn"));
            Click(again ? "OKBtn" : "CancelBtn")(w);
        });
        window->MenuEdit_Write->trigger();
        EXPECT_TRUE(start.seen);
        ASSERT_TRUE(failure.seen);
        const QString failed = failure.text;
        EXPECT_TRUE(failed.startsWith(MainText(kTextVerifyFailed).arg(1))) << failed.toStdString();
        EXPECT_NE(failed.indexOf("Block 0x14E0 (16 bytes): "), -1) << failed.toStdString();
        EXPECT_NE(failed.indexOf("Optional Features · VFO A · Frequency"), -1) << failed.toStdString();
        EXPECT_EQ(failed.count("Block 0x"), 1) << failed.toStdString();
        EXPECT_EQ(second && second->seen, again);
        EXPECT_TRUE(std::equal(before.begin() + 0x14E0, before.begin() + 0x14F0, radioMemory().begin() + 0x14E0));
    }
}

// Both checks are off at first, then as the user left them, through the
// configuration file; a file of the defaults has no [write] section.
TEST_F(WriteChecksTest, TheChecksAreKeptInTheConfigurationFile)
{
    const auto fileText = [this] {
        std::ifstream in(configPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_EQ(fileText().find("[write]"), std::string::npos);
    const auto shown = [this](bool &compareFirst, bool &verify, bool tick) {
        ModalAnswer cancel("TProgramDialog", [&](QWidget *w) {
            auto *d = static_cast<TProgramDialog *>(w);
            compareFirst = d->cbCompareFirst->isChecked();
            verify = d->cbVerify->isChecked();
            if (tick) {
                // By the keyboard: Alt and each check's letter.
                QApplication::setActiveWindow(w);
                EXPECT_TRUE(QTest::qWaitForWindowActive(w));
                QTest::keyClick(w, Qt::Key_R, Qt::AltModifier);
                QTest::keyClick(w, Qt::Key_V, Qt::AltModifier);
                // A mnemonic clicks its check as a short press does.
                EXPECT_TRUE(QTest::qWaitFor([d] { return d->cbCompareFirst->isChecked() && d->cbVerify->isChecked(); }));
            }
            ClickButton(w, "CancelBtn");
        });
        window->MenuEdit_Write->trigger();
        EXPECT_TRUE(cancel.seen);
    };
    bool compareFirst = true, verify = true;
    shown(compareFirst, verify, true);
    EXPECT_FALSE(compareFirst);
    EXPECT_FALSE(verify);
    closeWindow();
    EXPECT_NE(fileText().find("[write]\nCompareFirst=1\nVerify=1\n"), std::string::npos) << fileText();
    open();
    shown(compareFirst, verify, false);
    EXPECT_TRUE(compareFirst);
    EXPECT_TRUE(verify);
    // The read window has no such checks.
    ModalAnswer read("TProgramDialog", [](QWidget *w) {
        auto *d = static_cast<TProgramDialog *>(w);
        EXPECT_FALSE(d->cbCompareFirst->isVisible());
        EXPECT_FALSE(d->cbVerify->isVisible());
        ClickButton(w, "CancelBtn");
    });
    window->MenuEdit_Read->trigger();
    EXPECT_TRUE(read.seen);
}

// The verify's message names each differing block with what it holds: a
// channel's cells by their labels, the band limits, or bytes no control
// shows; a long list is cut with a count of what was left out.
TEST_F(WriteChecksTest, TheVerifyMessageNamesWhatEachBlockHolds)
{
    auto image = std::make_unique<CodeplugImage>();
    host->withRadio([&](SimulatedRadio &r) {
        std::copy_n(r.memory().begin(), std::min(r.memory().size(), image->bytes.size()), image->bytes.begin());
    });
    ASSERT_TRUE(CheckAnChannelUsedOrNo_tmp(*image, 1));
    const std::uint16_t channel1 = addr::kChannelSlots + kChannelSlotSize;
    const std::uint16_t limits = addr::kBandLimits & ~0x0F;
    // A block of the settings area whose bytes no control shows.
    std::uint16_t unshown = 0;
    for (std::uint16_t a = 0x1000; a < 0x2000 && !unshown; a += 16)
        if ((a + 16 <= addr::kBandLimits || a >= addr::kBandLimits + 40) && ControlsOfImageBlock(*image, a, 16).empty())
            unshown = a;
    ASSERT_NE(unshown, 0);
    struct Case {
        BlockRef block;
        std::string holds; // a part of its line
    };
    const Case cases[] = {
        {{channel1, kChannelSlotSize}, "Block 0x0016 (22 bytes): "},
        {{channel1, kChannelSlotSize}, ControlLabelText(ControlsOfImageBlock(*image, channel1, kChannelSlotSize).at(0)).toStdString()},
        {{limits, 16}, MainText(kTextBandLimitsHeld).toStdString()},
        {{unshown, 16}, ": bytes no setting shows"},
    };
    for (const Case &c : cases) {
        const QString text = VerifyFailureText({c.block}, *image);
        EXPECT_TRUE(text.startsWith(MainText(kTextVerifyFailed).arg(1)));
        EXPECT_NE(text.indexOf(QString::fromStdString(c.holds)), -1) << c.holds << "\n" << text.toStdString();
        EXPECT_EQ(text.count('\n'), 1) << text.toStdString();
    }
    EXPECT_NE(ControlLabelText(ControlsOfImageBlock(*image, channel1, kChannelSlotSize).at(0)).indexOf("1"), -1);

    std::vector<BlockRef> many;
    for (std::uint16_t a = 0x1500; a < 0x1500 + 9 * 16; a += 16)
        many.push_back({a, 16});
    const QString cut = VerifyFailureText(many, *image);
    EXPECT_TRUE(cut.startsWith(MainText(kTextVerifyFailed).arg(9)));
    EXPECT_EQ(cut.count("Block 0x"), 6) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(MainText(kTextAndMore).arg("...").arg(3))) << cut.toStdString();
}

// In every language the write window's checks and the buttons of the list
// before the write have an Alt letter each, none shared within a window.
TEST_F(WriteChecksTest, TheChecksAndTheListsButtonsHaveTheirOwnAltLettersInEveryLanguage)
{
    const auto letter = [](const QAbstractButton *b) {
        const QKeySequence key = QKeySequence::mnemonic(b->text());
        return key.isEmpty() ? 0 : key[0].toCombined();
    };
    for (QAction *language : {window->MenuLanguage_En, window->MenuLanguage_Chs, window->MenuLanguage_Cht}) {
        language->trigger();
        SCOPED_TRACE(language->text().toStdString());
        ModalAnswer cancel("TProgramDialog", [&](QWidget *w) {
            auto *d = static_cast<TProgramDialog *>(w);
            EXPECT_NE(letter(d->cbCompareFirst), 0);
            EXPECT_NE(letter(d->cbVerify), 0);
            EXPECT_NE(letter(d->cbCompareFirst), letter(d->cbVerify));
            for (const QAbstractButton *b : {static_cast<QAbstractButton *>(d->ProgramStart), static_cast<QAbstractButton *>(d->CancelBtn)})
                EXPECT_TRUE(letter(b) == 0 || (letter(b) != letter(d->cbCompareFirst) && letter(b) != letter(d->cbVerify)));
            ClickButton(w, "CancelBtn");
        });
        window->MenuEdit_Write->trigger();
        EXPECT_TRUE(cancel.seen);
        TWriteConfirmDlg list(session->state(), session->state(), window.get());
        EXPECT_NE(letter(list.bWrite), 0);
        EXPECT_NE(letter(list.bCancel), 0);
        EXPECT_NE(letter(list.bWrite), letter(list.bCancel));
    }
    window->MenuLanguage_En->trigger();
}

} // namespace
} // namespace vkt
