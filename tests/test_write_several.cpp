// Edit -> Write to several radios, against three simulated radios on
// pseudo-terminals: each radio gets the project with its own row of a units
// file, a file or choice that cannot be used writes nothing to any radio,
// one radio failing leaves the others written, and closing during the
// writes asks first.
#include "app_session.h"
#include "codeplug.h"
#include "exchange_texts.h"
#include "localisation.h"
#include "main_window.h"
#include "message_answer.h"
#include "named_values.h"
#include "pty_radio_host.h"
#include "sample_project.h"
#include "simulated_radio.h"
#include "write_check_texts.h"
#include "write_several_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vkt {
namespace {

namespace fs = std::filesystem;

constexpr int kRadios = 3;

class WriteSeveralTest : public ::testing::Test {
protected:
    struct Radio {
        SimulatedRadio sim;
        std::unique_ptr<PtyRadioHost> host;
        int port = 0;
        std::string device;
    };

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-wsr-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        TAppLang::instance().setSystemLangId(0x0409);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir / "data").string()));
        session = std::make_unique<AppSession>();
        window = std::make_unique<TForm1>(*session, (dir / "_config.ini").string());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (int i = 0; i < kRadios; ++i) {
            auto r = std::make_unique<Radio>();
            LoadSampleIntoRadio(r->sim);
            r->host = std::make_unique<PtyRadioHost>(r->sim);
            std::string error;
            ASSERT_TRUE(r->host->start(error)) << error;
            r->device = r->host->devicePath();
            r->port = session->line->portMap().add(QString::fromStdString(r->device));
            ASSERT_GT(r->port, 0);
            radios.push_back(std::move(r));
        }
    }
    void TearDown() override
    {
        window.reset();
        session.reset();
        radios.clear();
        qunsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }

    // Opens the window from the Edit menu, lets `act` drive it, then
    // presses Close.
    void inDialog(const std::function<void(TWriteSeveralDlg &)> &act)
    {
        ModalAnswer answer("TWriteSeveralDlg", [&](QWidget *w) {
            act(*static_cast<TWriteSeveralDlg *>(w));
            ClickButton(w, "bClose");
        });
        window->MenuEdit_WriteSeveral->trigger();
        EXPECT_TRUE(answer.seen);
    }
    // A click on the check box of a radio's port.
    static void tick(TWriteSeveralDlg &d, const Radio &r)
    {
        TWriteSeveralDlg::Row *row = d.row(r.port);
        ASSERT_NE(row, nullptr) << r.device;
        QTest::mouseClick(row->check, Qt::LeftButton, {}, QPoint(6, row->check->height() / 2));
        EXPECT_TRUE(row->check->isChecked());
    }
    // Presses Write and waits until every radio has ended.
    static void writeAll(TWriteSeveralDlg &d)
    {
        ClickButton(&d, "bWrite");
        if (d.running())
            EXPECT_FALSE(d.bWrite->isEnabled()) << "Write waits for the radios under way";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.running(); }, 60000));
        EXPECT_TRUE(d.bWrite->isEnabled());
    }
    QString writeUnits(const std::string &text)
    {
        const fs::path path = dir / "units.csv";
        std::ofstream(path, std::ios::binary) << text;
        return QString::fromStdString(path.string());
    }
    std::vector<std::uint8_t> memory(Radio &r)
    {
        std::vector<std::uint8_t> bytes;
        r.host->withRadio([&](SimulatedRadio &s) { bytes.assign(s.memory().begin(), s.memory().end()); });
        return bytes;
    }
    std::vector<SimulatedRadio::FrameRecord> frames(Radio &r)
    {
        std::vector<SimulatedRadio::FrameRecord> f;
        r.host->withRadio([&](SimulatedRadio &s) { f = s.frames(); });
        return f;
    }
    // What the radio's memory shows, read back as a read reads it.
    std::unique_ptr<ProgramState> readBack(Radio &r)
    {
        auto state = std::make_unique<ProgramState>(session->state());
        auto image = std::make_unique<CodeplugImage>();
        const std::vector<std::uint8_t> bytes = memory(r);
        std::memcpy(image->bytes.data(), bytes.data(), std::min(bytes.size(), image->bytes.size()));
        SetDataToSoftware(*image, state->data, state->limits, state->identity);
        return state;
    }

    fs::path dir;
    std::unique_ptr<AppSession> session;
    std::unique_ptr<TForm1> window;
    std::vector<std::unique_ptr<Radio>> radios;
};

// The key of a radio's row: its device path when the file has a row for
// it, else its port number.
TEST(UnitsKeyTest, DevicePathWhenTheFileNamesItElseThePortNumber)
{
    UnitsTable table;
    table.rows.push_back({"/dev/ttyUSB0", 2, {}});
    table.rows.push_back({"3", 3, {}});
    struct Case {
        const char *device;
        int port;
        std::string key;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", 1, "/dev/ttyUSB0"},
        {"/dev/ttyUSB1", 3, "3"},
        {"/dev/ttyUSB1", 4, "4"}, // no row: ApplyUnits says so
        {"", 5, "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnitsKeyOf(table, QString::fromLatin1(c.device), c.port), c.key) << c.device << " " << c.port;
}

// Every radio holds the project with its own row applied: each block it was
// sent is the block the write builds from that radio's project (the date
// stamp and the password block aside), and its ID reads back as its row
// gives it. Rows name radios by device path or by port number. The
// project itself does not change.
TEST_F(WriteSeveralTest, EachRadioGetsTheProjectWithItsOwnRow)
{
    const std::string ids[kRadios] = {"101", "2202", "3"};
    const std::string text = "device,eANI,cbTOT\n" + radios[0]->device + "," + ids[0] + ",30\n" +
                             std::to_string(radios[1]->port) + "," + ids[1] + ",60\n" + radios[2]->device +
                             "," + ids[2] + ",30\n";
    const QString units = writeUnits(text);
    const auto before = std::make_unique<RadioData>(session->state().data);
    const int steps = window->undoStack->count();

    QString summary;
    std::vector<QString> outcomes;
    inDialog([&](TWriteSeveralDlg &d) {
        for (const auto &r : radios)
            tick(d, *r);
        d.chooseUnitsFile = [&] { return units; };
        ClickButton(&d, "bBrowse");
        EXPECT_EQ(QDir::fromNativeSeparators(d.eUnitsFile->text()), units);
        writeAll(d);
        for (const auto &r : radios) {
            outcomes.push_back(d.row(r->port)->outcome->text());
            EXPECT_EQ(d.row(r->port)->bar->value(), 100);
        }
        summary = d.sStatus->text();
    });
    EXPECT_EQ(summary, MainText(695).arg(kRadios).arg(kRadios));

    UnitsTable table;
    std::string error;
    ASSERT_TRUE(ParseUnits(text, table, error)) << error;
    std::vector<std::unique_ptr<ProgramState>> states;
    ASSERT_TRUE(ApplyUnits(table, {radios[0]->device, std::to_string(radios[1]->port), radios[2]->device},
                           session->state(), states, error))
        << error;
    std::string why;
    const std::optional<NamedTarget> id = FindNamedTarget("eANI", why);
    ASSERT_TRUE(id) << why;
    for (int i = 0; i < kRadios; ++i) {
        SCOPED_TRACE(radios[i]->device);
        EXPECT_TRUE(outcomes[i].startsWith(Text(TextTable::Exchange, 3))) << outcomes[i].toStdString();
        auto sent = std::make_unique<CodeplugImage>();
        auto data = std::make_unique<RadioData>(states[i]->data);
        GetDataForWrite(*data, states[i]->limits, *sent, LocalClockNow(), SystemRandomBytes());
        const std::vector<std::uint8_t> held = memory(*radios[i]);
        int written = 0;
        for (const SimulatedRadio::FrameRecord &f : frames(*radios[i])) {
            if (f.kind != 'W')
                continue;
            ++written;
            if (f.address == addr::kLastProgrammed || f.address == addr::kRadioPasswordBlock)
                continue;
            EXPECT_TRUE(std::equal(sent->at(f.address), sent->at(f.address) + f.length, held.begin() + f.address))
                << "block 0x" << std::hex << f.address;
        }
        EXPECT_GT(written, 10);
        EXPECT_EQ(ShownNamed(*id, *readBack(*radios[i])).toStdString(), ids[i]);
    }
    EXPECT_EQ(std::memcmp(before.get(), &session->state().data, sizeof(RadioData)), 0) << "the project is only read";
    EXPECT_EQ(window->undoStack->count(), steps);
}

// A units file or a choice that cannot be used is said in the window, and
// no radio receives a single frame.
TEST_F(WriteSeveralTest, AProblemWritesNothingToAnyRadio)
{
    const std::string header = "device,eANI\n";
    auto row = [&](int i, const char *value) { return radios[i]->device + "," + value + "\n"; };
    struct Case {
        const char *name;
        std::string units; // empty: no units file
        bool tickAll;
        std::string said;  // a part of the line in the window
    };
    const Case cases[] = {
        {"no port ticked", "", false, MainText(696).toStdString()},
        // A radio whose device has no row is looked for by its port number.
        {"a radio without a row", header + row(0, "1") + row(1, "2"), true,
         "no row for " + std::to_string(radios[2]->port)},
        {"a row without a radio", header + row(0, "1") + row(1, "2") + row(2, "3") + "/dev/none,4\n", true,
         "/dev/none"},
        {"a value that cannot be stored", "device,cbTOT\n" + row(0, "30") + row(1, "banana") + row(2, "30"),
         true, "cbTOT"},
        {"not a units file", "port,eANI\n" + row(0, "1"), true, "device"},
        {"a missing file", "missing", true, "missing.csv"},
    };
    std::vector<std::vector<std::uint8_t>> held;
    for (const auto &r : radios)
        held.push_back(memory(*r));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString units;
        if (c.units == "missing")
            units = QString::fromStdString((dir / "missing.csv").string());
        else if (!c.units.empty())
            units = writeUnits(c.units);
        QString said;
        inDialog([&](TWriteSeveralDlg &d) {
            if (c.tickAll)
                for (const auto &r : radios)
                    tick(d, *r);
            d.eUnitsFile->setText(units);
            ClickButton(&d, "bWrite");
            EXPECT_FALSE(d.running());
            EXPECT_TRUE(d.bWrite->isEnabled());
            for (const auto &r : radios)
                EXPECT_EQ(d.row(r->port)->outcome->text(), QString());
            said = d.sStatus->text();
        });
        EXPECT_TRUE(said.contains(QString::fromStdString(c.said))) << said.toStdString();
        if (!c.units.empty() && c.units != "missing")
            EXPECT_TRUE(said.startsWith(MainText(697).section(QStringLiteral("%1"), 0, 0))) << said.toStdString();
    }
    for (int i = 0; i < kRadios; ++i) {
        EXPECT_TRUE(frames(*radios[i]).empty()) << radios[i]->device;
        EXPECT_TRUE(memory(*radios[i]) == held[std::size_t(i)]) << radios[i]->device;
    }
}

// A radio that hangs up part-way fails alone, in words; the others are
// written, and the summary counts them.
TEST_F(WriteSeveralTest, OneRadioFailingLeavesTheOthersWritten)
{
    radios[1]->host->withRadio([](SimulatedRadio &s) { s.behaviour().hangUpAfterBlocks = 6; });
    QString summary;
    std::vector<QString> outcomes;
    const QString units = writeUnits("device,eANI\n");
    inDialog([&](TWriteSeveralDlg &d) {
        for (const auto &r : radios)
            tick(d, *r);
        // A units file chosen, then cleared: every radio gets the project.
        d.chooseUnitsFile = [&] { return units; };
        ClickButton(&d, "bBrowse");
        ClickButton(&d, "bClearUnits");
        EXPECT_EQ(d.eUnitsFile->text(), QString());
        writeAll(d);
        for (const auto &r : radios)
            outcomes.push_back(d.row(r->port)->outcome->text());
        summary = d.sStatus->text();
    });
    const QString success = Text(TextTable::Exchange, 3), failure = Text(TextTable::Exchange, 2);
    EXPECT_TRUE(outcomes[0].startsWith(success)) << outcomes[0].toStdString();
    EXPECT_TRUE(outcomes[2].startsWith(success)) << outcomes[2].toStdString();
    const QStringList failed = outcomes[1].split(QLatin1Char('\n'));
    ASSERT_EQ(failed.size(), 2) << outcomes[1].toStdString();
    EXPECT_EQ(failed[0], failure);
    EXPECT_FALSE(failed[1].isEmpty()) << "the cause in words";
    EXPECT_EQ(summary, MainText(695).arg(2).arg(kRadios));
}

// With "Verify after writing" every radio's blocks are read back: a radio
// that keeps a block's old bytes fails with the block named, the others
// succeed with both times. The check starts as the write window left it
// and is kept as left here.
TEST_F(WriteSeveralTest, VerifyCatchesTheRadioThatDroppedABlock)
{
    // The project's VFO A frequency differs from what the first radio
    // holds, and that radio keeps the block that carries it.
    const std::uint32_t held = readBack(*radios[0])->data.vfoA.rxFreq.get();
    session->project.edit("test edit", [&](ProgramState &s) {
        s.data.vfoA.rxFreq.set(held == 146025000 ? 146050000 : 146025000);
    });
    radios[0]->host->withRadio([](SimulatedRadio &s) { s.behaviour().dropWrites = {addr::kVfoA}; });
    QString summary;
    std::vector<QString> outcomes;
    inDialog([&](TWriteSeveralDlg &d) {
        EXPECT_FALSE(d.cbVerify->isChecked());
        QTest::mouseClick(d.cbVerify, Qt::LeftButton, {}, QPoint(6, d.cbVerify->height() / 2));
        ASSERT_TRUE(d.cbVerify->isChecked());
        for (const auto &r : radios)
            tick(d, *r);
        writeAll(d);
        for (const auto &r : radios)
            outcomes.push_back(d.row(r->port)->outcome->text());
        summary = d.sStatus->text();
    });
    EXPECT_TRUE(outcomes[0].startsWith(MainText(kTextVerifyFailed).arg(1))) << outcomes[0].toStdString();
    EXPECT_TRUE(outcomes[0].contains(QStringLiteral("0x14E0"))) << outcomes[0].toStdString();
    const QString times = MainText(kTextWriteVerifyTimes).section(QStringLiteral("%1"), 0, 0);
    for (int i = 1; i < kRadios; ++i) {
        const QStringList lines = outcomes[std::size_t(i)].split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << outcomes[std::size_t(i)].toStdString();
        EXPECT_TRUE(lines[0].startsWith(Text(TextTable::Exchange, 3)));
        EXPECT_TRUE(lines[1].startsWith(times)) << lines[1].toStdString();
    }
    EXPECT_EQ(summary, MainText(695).arg(kRadios - 1).arg(kRadios));
    EXPECT_TRUE(window->config().verifyAfterWrite);
    inDialog([](TWriteSeveralDlg &d) { EXPECT_TRUE(d.cbVerify->isChecked()); });
}

// Closing while radios are being written asks first: Continue lets the
// writes go on, Stop stops every one of them and closes the window.
TEST_F(WriteSeveralTest, ClosingDuringTheWritesAsksThenStopsThemAll)
{
    for (const auto &r : radios)
        r->host->withRadio([](SimulatedRadio &s) { s.behaviour().replyDelayUs = 20'000; });
    bool closed = false;
    inDialog([&](TWriteSeveralDlg &d) {
        tick(d, *radios[0]);
        tick(d, *radios[1]);
        ClickButton(&d, "bWrite");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const auto &r : d.rows())
                    if (r->job && r->job->running() && r->job->exchange().handshakeStep() == 3 &&
                        r->job->exchange().counters().blocksAccepted > 0)
                        return true;
                return false;
            },
            20000));
        {
            ModalAnswer keepOn("StopWritesDlg", Click("CancelBtn"));
            ClickButton(&d, "bClose");
            EXPECT_TRUE(keepOn.seen);
        }
        EXPECT_TRUE(d.isVisible());
        if (!d.running())
            return; // both ended while asked: nothing is left to stop
        ModalAnswer stop("StopWritesDlg", Click("OKBtn"));
        ClickButton(&d, "bClose");
        EXPECT_TRUE(stop.seen);
        EXPECT_FALSE(d.running());
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace vkt
