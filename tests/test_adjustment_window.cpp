// The adjustment window: the rules of its cells and edits without widgets,
// the window on Qt's offscreen platform, and its exchanges against the
// simulated radio on a pseudo-terminal.
#include "adjustment_dialog.h"
#include "adjustment_edit.h"
#include "exchange.h"
#include "localisation.h"
#include "main_window.h"
#include "message_answer.h"
#include "project_file.h"
#include "pty_radio_host.h"
#include "serial_port_qt.h"
#include "simulated_radio.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "project_arrange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

// Looks a setting up by name. An unknown name records a test failure and returns the first
// setting, so the caller can carry on with a valid reference.
const AdjSetting &Setting(std::string_view name)
{
    for (const AdjSetting &s : AdjSettings())
        if (s.name == name)
            return s;
    ADD_FAILURE() << name;
    return AdjSettings()[0];
}

// Heap-allocated and filled by SetAdjustmentDefaults; each case starts from a fresh copy.
std::unique_ptr<AdjustmentData> Defaults()
{
    auto adj = std::make_unique<AdjustmentData>();
    SetAdjustmentDefaults(*adj);
    return adj;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty vector, which the
// callers' size checks then catch.
std::vector<std::uint8_t> FileBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ---- rules ---------------------------------------------------------------------

TEST(AdjustmentRules, SettingEditsKeepTheirRanges)
{
    // Each case starts from defaults. After a rejected entry, the shown text is therefore that
    // setting's default, while an empty entry stores and shows zero.
    const struct {
        const char *name;
        const char *typed;
        AdjSettingStore result;
        const char *shown; // after leaving; the default stood before
    } cases[] = {
        {"ePinPian_W", "300", AdjSettingStore::OutOfRange, "60"},
        {"ePinPian_W", "", AdjSettingStore::Stored, "0"},
        {"ePinPian_W", "127", AdjSettingStore::Stored, "127"},
        {"ePinPian_W", "128", AdjSettingStore::OutOfRange, "60"},
        {"eCtcPinPian_N", "64", AdjSettingStore::OutOfRange, "22"},
        {"eCtcPinPian_N", "63", AdjSettingStore::Stored, "63"},
        {"eMicGain", "32", AdjSettingStore::OutOfRange, "0"},
        {"eWhispMicGain", "31", AdjSettingStore::Stored, "31"},
        {"eBatt_PowerOff", "255", AdjSettingStore::Stored, "255"},
        {"eBatt_PowerOff", "256", AdjSettingStore::OutOfRange, "70"},
        {"eSQL_L9", "1x", AdjSettingStore::NotANumber, "100"},
        {"eVOX_L1", "-1", AdjSettingStore::NotANumber, "25"},
    };
    for (const auto &c : cases) {
        auto adj = Defaults();
        const AdjSetting &s = Setting(c.name);
        EXPECT_EQ(StoreAdjSettingText(*adj, s, c.typed), c.result) << c.name << " " << c.typed;
        EXPECT_EQ(AdjSettingText(*adj, s), c.shown) << c.name << " " << c.typed;
    }
}

TEST(AdjustmentRules, SettingTable)
{
    // Each byte 372..406 once, except the two hidden signed offsets.
    std::vector<int> seen(kAdjustmentSize, 0);
    // Every setting must lie within 372..406, and its field width follows its maximum: two
    // characters below 100 and three otherwise. For example, max 63 gives 2 and max 255 gives 3.
    for (const AdjSetting &s : AdjSettings()) {
        ASSERT_GE(s.offset, 372);
        ASSERT_LE(s.offset, 406);
        ++seen[s.offset];
        EXPECT_EQ(s.maxLength, s.max < 100 ? 2 : 3) << s.name;
    }
    // Offsets 391 and 392 must have no setting; every other offset in the range has exactly one.
    for (int offset = 372; offset <= 406; ++offset)
        EXPECT_EQ(seen[std::size_t(offset)], offset == 391 || offset == 392 ? 0 : 1) << offset;
    // Longer text keeps its leading characters up to the length, and the key filter passes only
    // digits and backspace.
    EXPECT_EQ(CutAdjSettingText("1234", 3), "123");
    EXPECT_EQ(CutAdjSettingText("12", 2), "12");
    EXPECT_TRUE(AdjSettingKeyPasses('7'));
    EXPECT_TRUE(AdjSettingKeyPasses('\b'));
    EXPECT_FALSE(AdjSettingKeyPasses('.'));
    EXPECT_FALSE(AdjSettingKeyPasses('a'));
}

TEST(AdjustmentRules, FrequencyCells)
{
    // Typed MHz are stored as Hz on a raster: 145.0063 becomes 145006250 and shows with five
    // decimals. An empty entry stores 0 and shows "0", and a malformed entry leaves the row's
    // stored value in place.
    const struct {
        AdjTable table;
        int row;
        const char *typed;
        AdjFreqStore result;
        std::uint32_t hz;
        const char *shown;
    } cases[] = {
        {AdjTable::Tune, 1, "145.0063", AdjFreqStore::Stored, 145006250, "145.00625"},
        {AdjTable::Tune, 19, "145.0025", AdjFreqStore::Stored, 145002500, "145.00250"},
        {AdjTable::Apc, 3, "999", AdjFreqStore::Stored, 999000000, "999.00000"}, // no range applies
        {AdjTable::Sq, 18, "", AdjFreqStore::Stored, 0, "0"},
        {AdjTable::Sq, 1, "1.2.3", AdjFreqStore::NotAFrequency, 140000000, "140.00000"},
    };
    for (const auto &c : cases) {
        auto adj = Defaults();
        EXPECT_EQ(StoreAdjFreqText(*adj, c.table, c.row, c.typed), c.result) << c.typed;
        // Rows are counted from 1 and the arrays from 0, hence row - 1.
        const std::uint32_t hz = c.table == AdjTable::Apc    ? adj->apc[c.row - 1].freq
                                 : c.table == AdjTable::Tune ? adj->tune[c.row - 1].freq
                                                             : adj->sq[c.row - 1].freq;
        EXPECT_EQ(hz, c.hz) << c.typed;
        EXPECT_EQ(AdjCellText(*adj, c.table, c.row, 1), c.shown) << c.typed;
    }
}

TEST(AdjustmentRules, ValueCellsAndLists)
{
    auto adj = Defaults();
    // SQ offsets: position − 20, shown signed.
    StoreAdjListIndex(*adj, AdjTable::Sq, 2, 4, 0);
    EXPECT_EQ(adj->sq[1].sqNarrow, -20);
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 2, 4), "-20");
    EXPECT_EQ(AdjListIndex(*adj, AdjTable::Sq, 2, 4), 0);
    StoreAdjListIndex(*adj, AdjTable::Sq, 2, 3, 63);
    EXPECT_EQ(adj->sq[1].noiseWide, 63);
    // The noise list has 64 items, so index 64 is past its end and the 63 stored before stays.
    StoreAdjListIndex(*adj, AdjTable::Sq, 2, 3, 64); // outside the list
    EXPECT_EQ(adj->sq[1].noiseWide, 63);
    StoreAdjListIndex(*adj, AdjTable::Apc, 19, 4, 255);
    EXPECT_EQ(adj->apc[18].low, 255);
    StoreAdjListIndex(*adj, AdjTable::Tune, 5, 2, 9);
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Tune, 5, 2), "9");
    // A stored value no item shows.
    adj->sq[0].sqWide = 11;
    // A stored value that matches no item gives -1 rather than a nearby index.
    EXPECT_EQ(AdjListIndex(*adj, AdjTable::Sq, 1, 2), -1);

    // A value list has 256 items, the SQ offset list runs from "-20" to "10", and the noise list
    // has 64 items.
    EXPECT_EQ(AdjListItems(AdjCell::Value).size(), 256u);
    EXPECT_EQ(AdjListItems(AdjCell::SqOffset).front(), "-20");
    EXPECT_EQ(AdjListItems(AdjCell::SqOffset).back(), "10");
    EXPECT_EQ(AdjListItems(AdjCell::SqNoise).size(), 64u);

    // Keys open APC power, TUNE and the wide SQ offset only.
    EXPECT_FALSE(AdjKeyOpens(AdjTable::Apc, 1));
    EXPECT_TRUE(AdjKeyOpens(AdjTable::Apc, 4));
    EXPECT_TRUE(AdjKeyOpens(AdjTable::Tune, 1));
    EXPECT_TRUE(AdjKeyOpens(AdjTable::Sq, 2));
    EXPECT_FALSE(AdjKeyOpens(AdjTable::Sq, 3));
}

TEST(AdjustmentRules, BrightnessAndHiddenOffsetLists)
{
    const struct {
        std::string_view name;
        int index;
        std::int8_t stored;
    } cases[] = {{"cbLcd_Brightness", 7, 7}, {"cbLcd_BrightnessFine", 63, 63},
                 {"cbSQ_NarrowOffset", 0, -10}, {"cbSqNoise_NarrowOffset", 20, 10}};
    // Only the list with the case's name is exercised. Its byte is read straight from the data's
    // raw bytes at the list's offset and taken as signed: index 0 of cbSQ_NarrowOffset stores -10,
    // and index 20 of cbSqNoise_NarrowOffset stores 10.
    for (const auto &c : cases) {
        auto adj = Defaults();
        for (const AdjList &l : AdjLists()) {
            if (l.name != c.name)
                continue;
            StoreAdjListValueIndex(*adj, l, c.index);
            EXPECT_EQ(static_cast<std::int8_t>(reinterpret_cast<const std::uint8_t *>(adj.get())[l.offset]),
                      c.stored)
                << c.name;
            EXPECT_EQ(AdjListValueIndex(*adj, l), c.index) << c.name;
            StoreAdjListValueIndex(*adj, l, l.count); // outside: nothing stored
            EXPECT_EQ(AdjListValueIndex(*adj, l), c.index) << c.name;
        }
    }
    auto adj = Defaults();
    // With the defaults, the first list's stored value maps to index 10 and the fourth list's to
    // 50.
    EXPECT_EQ(AdjListValueIndex(*adj, AdjLists()[0]), 10); // offset 0
    EXPECT_EQ(AdjListValueIndex(*adj, AdjLists()[3]), 50);
}

TEST(AdjustmentRules, BatchStepSkipsPointsAtFrequencyZero)
{
    // Point 0 has frequency 0, so the step skips it. Point 1 goes from 10 to 11, and point 2 is
    // already at 255 and stays there, so the step stops at the top instead of wrapping.
    auto adj = Defaults();
    adj->apc[0].freq = 0;
    adj->apc[0].high = 10;
    adj->apc[1].freq = 136000000;
    adj->apc[1].high = 10;
    adj->apc[2].freq = 174000000;
    adj->apc[2].high = 255;
    adj->apc[3].freq = 400000000;
    adj->apc[3].mid = 0;
    StepApcColumn(*adj, 2, 1);
    EXPECT_EQ(adj->apc[0].high, 10);
    EXPECT_EQ(adj->apc[1].high, 11);
    EXPECT_EQ(adj->apc[2].high, 255);
    EXPECT_EQ(adj->apc[1].mid, 0); // other columns untouched
    // Column 3 is mid, and a step down from 0 stays at 0. Column 4 is low, and 5 steps down to 4.
    StepApcColumn(*adj, 3, -1);
    EXPECT_EQ(adj->apc[3].mid, 0);
    adj->apc[3].low = 5;
    StepApcColumn(*adj, 4, -1);
    EXPECT_EQ(adj->apc[3].low, 4);
}

TEST(AdjustmentRules, SavedFileAndRadioByteOrder)
{
    // The random suffix keeps concurrent runs apart in the shared temporary directory.
    const fs::path path = fs::temp_directory_path() / ("vkt-adj-" + std::to_string(std::random_device{}()) + ".Dvfa");
    auto adj = Defaults();
    adj->apc[0].freq = 0x1A2B3C4Du;
    adj->statusVox = 9;
    // The file holds kAdjustmentSize bytes with values least significant byte first, so 0x1A2B3C4D
    // begins with 0x4D and ends with 0x1A. statusVox sits at byte 410.
    ASSERT_TRUE(SaveAdjustmentFile(path.string(), *adj).ok);
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), kAdjustmentSize);
    EXPECT_EQ(bytes[0], 0x4D);
    EXPECT_EQ(bytes[3], 0x1A);
    EXPECT_EQ(bytes[410], 9);

    // The image sent to the radio orders the same frequency most significant byte first, the
    // reverse of the file.
    auto image = std::make_unique<CodeplugImage>();
    GetAdjustmentData(*adj, *image);
    EXPECT_EQ(image->at(0)[0], 0x1A);
    EXPECT_EQ(image->at(0)[3], 0x4D);

    auto loaded = std::make_unique<AdjustmentData>();
    // Loading the saved file must reproduce every byte of the data.
    ASSERT_TRUE(LoadAdjustmentFile(path.string(), *loaded).opened);
    EXPECT_EQ(std::memcmp(loaded.get(), adj.get(), kAdjustmentSize), 0);
    fs::remove(path);
}

TEST(AdjustmentRules, DefaultSqRowSix)
{
    // Row 19 of SQ has no point and shows empty text, while a point with frequency zero, as APC
    // row 1 has, shows "0".
    auto adj = Defaults();
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 6, 1), "400.00000");
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 6, 2), "0");
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 6, 3), "46");
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 6, 5), "46");
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 5, 1), "180.00000");
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Sq, 19, 1), ""); // no such point
    EXPECT_EQ(AdjCellText(*adj, AdjTable::Apc, 1, 1), "0");
}

// ---- the window -------------------------------------------------------------------

class AdjustmentWindowTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory, a state set to all defaults and a serial line
    // with no devices. The window is created only by open(), so a test can change the state first.
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-adjwin-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        state = std::make_unique<ProgramState>();
        SetDefaultAll(*state);
        line = std::make_unique<QtSerialLine>(PortMap::FromDevices({}));
    }
    // Waits until the window is exposed so that mouse and key events land on laid-out widgets.
    void open()
    {
        window = std::make_unique<TAdjustmentDlg>(*state, ports, *line);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The window is destroyed before the line it was built over, the reverse of their
    // construction.
    void TearDown() override
    {
        window.reset();
        line.reset();
        fs::remove_all(dir);
    }
    QLineEdit *edit(const char *name) { return window->findChild<QLineEdit *>(name); }

    fs::path dir;
    std::unique_ptr<ProgramState> state;
    PortSelection ports;
    std::unique_ptr<QtSerialLine> line;
    std::unique_ptr<TAdjustmentDlg> window;
};

TEST_F(AdjustmentWindowTest, ShowsTheStoredValues)
{
    // Set before open(), so the window's first display must already show them.
    state->adjustment.tune[2].freq = 435025000;
    state->adjustment.statusBattery = 131;
    open();
    EXPECT_EQ(window->sgSQ->cellText(6, 1), "400.00000");
    EXPECT_EQ(window->sgSQ->cellText(6, 2), "0");
    EXPECT_EQ(window->sgSQ->cellText(6, 3), "46");
    EXPECT_EQ(window->sgTUNE->cellText(3, 1), "435.02500");
    // Row 0 holds the column headings, so data rows start at 1 in every grid check here.
    EXPECT_EQ(window->sgAPC->cellText(0, 2), QString::fromUtf8("高功率"));
    EXPECT_EQ(edit("ePinPian_W")->text(), "60");
    EXPECT_EQ(window->findChild<QComboBox *>("cbLcd_BrightnessFine")->currentText(), "50");
    EXPECT_EQ(window->sCurBatt->text(), "131");
    EXPECT_FALSE(window->OKBtn->isVisible());
}

// The calibration tables open an editor on a digit or Enter, never on a
// mouse press; an editor opened and left without a key stores nothing, so
// a value off the raster stays as the radio gave it.
TEST_F(AdjustmentWindowTest, EditorsOpenOnKeysAndStoreNothingUntouched)
{
    state->adjustment.tune[0].freq = 145001000; // off the 2.5 kHz raster
    state->adjustment.tune[1].value = 200;
    // A full copy taken before the window opens and compared byte by byte at the end.
    const AdjustmentData before = state->adjustment;
    open();
    Grid *grid = window->sgTUNE;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    EXPECT_EQ(grid->activeEditor(), nullptr) << "a press opens no editor";
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(1, 1).center());
    EXPECT_EQ(grid->activeEditor(), nullptr) << "nor does a double-click";
    for (int column : {1, 2}) {
        grid->setFocus();
        // Visits row 1, column 1 (the frequency cell), then row 2, column 2 (a value cell).
        grid->setCurrentGridCell(column, column);
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_NE(grid->activeEditor(), nullptr) << column;
        QTest::keyClick(grid->activeEditor(), Qt::Key_Tab); // left untouched
        EXPECT_EQ(grid->activeEditor(), nullptr);
    }
    EXPECT_EQ(std::memcmp(&before, &state->adjustment, sizeof before), 0);
    // The cell still shows the text the rule function makes from the unchanged stored value.
    EXPECT_EQ(grid->cellText(1, 1), QString::fromStdString(AdjCellText(state->adjustment, AdjTable::Tune, 1, 1)));
}

TEST_F(AdjustmentWindowTest, TuneCellEditedWithKeys)
{
    open();
    Grid *grid = window->sgTUNE;
    grid->setFocus();
    grid->setCurrentGridCell(1, 1);
    QTest::keyClicks(grid, "1"); // opens the editor and is its first character
    ASSERT_EQ(grid->activeEditor(), window->eFreq);
    QTest::keyClicks(window->eFreq, "45.0a063"); // the letter is dropped
    EXPECT_EQ(window->eFreq->text(), "145.0063");
    QTest::keyClick(window->eFreq, Qt::Key_Return);
    // 145.0063 lands on the 2.5 kHz raster as 145006250 Hz, and the cell shows it with five
    // decimals.
    EXPECT_EQ(state->adjustment.tune[0].freq, 145006250u);
    EXPECT_EQ(grid->cellText(1, 1), "145.00625");

    // A value cell: Enter opens its list, which stores its choice.
    grid->setCurrentGridCell(2, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(grid->activeEditor(), window->cbTuneValue);
    // Index 76 followed by one Down key selects item 77, so the choice made by key is what
    // finishEdit stores.
    window->cbTuneValue->setCurrentIndex(76);
    QTest::keyClick(window->cbTuneValue, Qt::Key_Down); // chosen with a key, as the user does
    grid->finishEdit();
    EXPECT_EQ(state->adjustment.tune[1].value, 77);
    EXPECT_EQ(grid->cellText(2, 2), "77");
}

TEST_F(AdjustmentWindowTest, SettingEditSnapsBackAndEmptyStoresZero)
{
    open();
    const struct {
        const char *typed;
        const char *shown;
        std::uint8_t stored;
    } cases[] = {{"300", "60", 60}, {"", "0", 0}, {"1234", "123", 123}};
    // The cases run in order on the same window. 300 is out of range and snaps back to the 60
    // held, an empty entry stores 0, and 1234 is cut to its first three characters, 123, which is
    // then in range.
    for (const auto &c : cases) {
        QLineEdit *e = edit("ePinPian_W");
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, c.typed);
        edit("ePinPian_N")->setFocus();
        // Lets any work queued by the focus change finish before the text and byte are read.
        QApplication::processEvents();
        EXPECT_EQ(e->text(), c.shown) << c.typed;
        EXPECT_EQ(state->adjustment.deviationW, c.stored) << c.typed;
    }
}

TEST_F(AdjustmentWindowTest, PlusOnAnApcColumnSkipsPointsAtFrequencyZero)
{
    // Point 0 keeps the default frequency of 0, so the plus button must skip it.
    state->adjustment.apc[0].high = 10;
    state->adjustment.apc[1].freq = 145000000;
    state->adjustment.apc[1].high = 10;
    open();
    // Plus raises point 1 from 10 to 11 and leaves point 0 at 10. The two presses of minus then
    // take point 1 down to 9, and point 0 still stays at 10.
    QTest::mouseClick(window->bApcHigh_add, Qt::LeftButton);
    EXPECT_EQ(window->sgAPC->cellText(1, 2), "10");
    EXPECT_EQ(window->sgAPC->cellText(2, 2), "11");
    QTest::mouseClick(window->bApcHigh_del, Qt::LeftButton);
    QTest::mouseClick(window->bApcHigh_del, Qt::LeftButton);
    EXPECT_EQ(state->adjustment.apc[1].high, 9);
    EXPECT_EQ(state->adjustment.apc[0].high, 10);
}

TEST_F(AdjustmentWindowTest, SaveOpenAndNew)
{
    const fs::path path = dir / "cal.Dvfa";
    state->adjustment.apc[0].freq = 145000000;
    open();
    // The file dialogs are replaced by callbacks returning a fixed path, so no dialog opens.
    window->chooseSaveFile = [&] { return QString::fromStdString(path.string()); };
    window->chooseOpenFile = [&] { return QString::fromStdString(path.string()); };
    QTest::mouseClick(window->bSave, Qt::LeftButton);
    const std::vector<std::uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), kAdjustmentSize);
    EXPECT_EQ(bytes[0], 145000000u & 0xFF); // least significant byte first
    EXPECT_EQ(bytes[3], 145000000u >> 24);

    // "新建" asks first; Cancel keeps the values.
    {
        // While in scope, this answers the warning box named TMyWarnDlg_2 by clicking its
        // CancelBtn and records that the box appeared.
        ModalAnswer cancel("TMyWarnDlg_2", Click("CancelBtn"));
        QTest::mouseClick(window->bNew, Qt::LeftButton);
        EXPECT_TRUE(cancel.seen);
        EXPECT_EQ(window->sgAPC->cellText(1, 1), "145.00000");
    }
    {
        // Answering OK resets to defaults: APC row 1 goes back to "0", and SQ row six to 400.00000
        // and 46.
        ModalAnswer ok("TMyWarnDlg_2", Click("OKBtn"));
        QTest::mouseClick(window->bNew, Qt::LeftButton);
        EXPECT_TRUE(ok.seen);
        EXPECT_EQ(window->sgAPC->cellText(1, 1), "0");
        EXPECT_EQ(window->sgSQ->cellText(6, 1), "400.00000");
        EXPECT_EQ(window->sgSQ->cellText(6, 3), "46");
    }
    // Opening the saved file brings back the 145 MHz point.
    QTest::mouseClick(window->bOpen, Qt::LeftButton);
    EXPECT_EQ(state->adjustment.apc[0].freq, 145000000u);
    EXPECT_EQ(window->sgAPC->cellText(1, 1), "145.00000");

    // A file that cannot be read changes nothing.
    window->chooseOpenFile = [&] { return QString::fromStdString((dir / "missing.Dvfa").string()); };
    // Collects the text of each message box shown while it lives. The failing open must show
    // exactly one, naming the file.
    MessageAnswer message;
    QTest::mouseClick(window->bOpen, Qt::LeftButton);
    ASSERT_EQ(message.texts.size(), 1);
    EXPECT_NE(message.texts.front().indexOf("missing.Dvfa"), -1);
    EXPECT_EQ(state->adjustment.apc[0].freq, 145000000u);

    // Nor does a save that cannot be written lose anything.
    window->chooseSaveFile = [&] { return QString::fromStdString((dir / "no-such-dir" / "x.Dvfa").string()); };
    // The save into a missing directory shows a second message and leaves the earlier file at full
    // size.
    QTest::mouseClick(window->bSave, Qt::LeftButton);
    EXPECT_EQ(message.texts.size(), 2);
    EXPECT_EQ(FileBytes(path).size(), kAdjustmentSize);
}

// ---- the window's own undo ------------------------------------------------------

class AdjustmentUndoTest : public AdjustmentWindowTest {
protected:
    // The window is made active so that the shortcuts, sent to whichever widget has the focus,
    // reach it.
    void SetUp() override
    {
        AdjustmentWindowTest::SetUp();
        open();
        QApplication::setActiveWindow(window.get());
    }
    // Compares the raw bytes of the whole data, padding included.
    bool valuesAre(const AdjustmentData &values) const
    {
        return std::memcmp(&values, &state->adjustment, sizeof values) == 0;
    }
    // The keys go where the user's focus is.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), key, modifiers);
    }
    // Clears the edit, types the text and tabs away, so the value is stored on leaving and the
    // focus moves to the next edit in tab order.
    void typeSetting(const char *name, const char *text)
    {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab); // leaves it for the next edit
    }
};

// A value typed and left is one step: Ctrl+Z in the next edit puts the
// bytes and the edit's text back, Ctrl+Y and Ctrl+Shift+Z do it again.
TEST_F(AdjustmentUndoTest, CtrlZTakesBackATypedSettingAndCtrlYDoesItAgain)
{
    const AdjustmentData start = state->adjustment;
    typeSetting("ePinPian_W", "90");
    ASSERT_EQ(state->adjustment.deviationW, 90);
    const AdjustmentData typed = state->adjustment;
    EXPECT_NE(QApplication::focusWidget(), edit("ePinPian_W")) << "left";
    EXPECT_EQ(window->undoStack->undoText(), QString::fromUtf8("宽带 频偏"));

    keys(Qt::Key_Z);
    EXPECT_TRUE(valuesAre(start));
    // Undo restores the edit's text as well as the byte. With the only step undone, undo is
    // disabled and redo enabled.
    EXPECT_EQ(edit("ePinPian_W")->text(), "60");
    EXPECT_FALSE(window->bUndo->isEnabled());
    EXPECT_TRUE(window->bRedo->isEnabled());

    keys(Qt::Key_Y);
    EXPECT_TRUE(valuesAre(typed));
    EXPECT_EQ(edit("ePinPian_W")->text(), "90");
    // Ctrl+Shift+Z redoes just as Ctrl+Y does.
    keys(Qt::Key_Z);
    keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(valuesAre(typed));

    // The buttons do the same.
    QTest::mouseClick(window->bUndo, Qt::LeftButton);
    EXPECT_TRUE(valuesAre(start));
    QTest::mouseClick(window->bRedo, Qt::LeftButton);
    EXPECT_TRUE(valuesAre(typed));
}

// While an edit holds typing of its own, Ctrl+Z takes that typing back in
// the edit and leaves the window's steps alone; a value left unchanged, or
// snapped back out of range, is no step.
TEST_F(AdjustmentUndoTest, TypingInAnEditIsItsOwnAndStoringNothingIsNoStep)
{
    typeSetting("eVOX_L1", "25"); // the value it holds
    typeSetting("ePinPian_W", "300"); // out of range: snaps back
    // Neither entry changed a byte, so no step was pushed.
    EXPECT_EQ(window->undoStack->count(), 0);
    EXPECT_FALSE(window->bUndo->isEnabled());

    // After this step, the tab moves the focus into eSQL_L5, as the next line checks.
    typeSetting("eSQL_L1", "120");
    QLineEdit *e = edit("eSQL_L5");
    ASSERT_EQ(QApplication::focusWidget(), e);
    e->end(false);
    // A fourth character is refused, so the edit keeps its three characters, "105".
    QTest::keyClicks(e, "7");
    EXPECT_EQ(e->text(), "105") << "the edit keeps three characters";
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "10") << "typed, not yet left";
    keys(Qt::Key_Z);
    EXPECT_EQ(e->text(), "105") << "the edit's own typing taken back";
    EXPECT_EQ(state->adjustment.sqlL1, 120) << "the window's step is still there";
    // Only this second Ctrl+Z reaches the window's stack, taking eSQL_L1 back from 120 to 110.
    keys(Qt::Key_Z); // the edit has nothing left of its own
    EXPECT_EQ(state->adjustment.sqlL1, 110);
    EXPECT_EQ(edit("eSQL_L1")->text(), "110");
}

// A cell, a list, a batch step, New and Open are one step each; undoing
// them all puts every byte back, and a new step after an undo drops the
// steps undone.
TEST_F(AdjustmentUndoTest, EveryKindOfChangeIsOneStepBackToTheStart)
{
    // A second calibration file that differs from the defaults, so that Open makes a visible step.
    const fs::path path = dir / "other.Dvfa";
    {
        auto other = Defaults();
        other->apc[5].freq = 440000000;
        other->statusBattery = 77;
        ASSERT_TRUE(SaveAdjustmentFile(path.string(), *other).ok);
    }
    state->adjustment.apc[0].freq = 145000000;
    state->adjustment.sq[3].noiseWide = 61;
    // Values changed directly in the state reach the cells only through ShowAdjustmentData, so it
    // is called before the steps begin.
    window->ShowAdjustmentData();
    const AdjustmentData start = state->adjustment;
    std::vector<AdjustmentData> after;

    Grid *grid = window->sgTUNE;
    grid->setFocus();
    grid->setCurrentGridCell(1, 1);
    QTest::keyClicks(grid, "1");
    QTest::keyClicks(window->eFreq, "45.0063");
    QTest::keyClick(window->eFreq, Qt::Key_Return);
    ASSERT_EQ(state->adjustment.tune[0].freq, 145006250u);
    after.push_back(state->adjustment);

    auto *brightness = window->findChild<QComboBox *>("cbLcd_Brightness");
    brightness->setFocus();
    // One Down key moves the brightness list from "2" to 3.
    QTest::keyClick(brightness, Qt::Key_Down);
    ASSERT_EQ(state->adjustment.lcdBrightness, 3);
    after.push_back(state->adjustment);

    QTest::mouseClick(window->bApcHigh_add, Qt::LeftButton);
    after.push_back(state->adjustment);
    {
        ModalAnswer ok("TMyWarnDlg_2", Click("OKBtn"));
        QTest::mouseClick(window->bNew, Qt::LeftButton);
    }
    after.push_back(state->adjustment);
    window->chooseOpenFile = [&] { return QString::fromStdString(path.string()); };
    QTest::mouseClick(window->bOpen, Qt::LeftButton);
    ASSERT_EQ(state->adjustment.statusBattery, 77);
    after.push_back(state->adjustment);
    // Five changes make five steps: the frequency cell, the list, the batch plus, New and Open.
    ASSERT_EQ(window->undoStack->count(), int(after.size()));
    QApplication::setActiveWindow(window.get()); // back from the question

    // Walks back from the last step. Before each undo the state must equal the snapshot taken
    // after that step, so it ends at start.
    for (std::size_t i = after.size(); i-- > 0;) {
        EXPECT_TRUE(valuesAre(after[i])) << i;
        keys(Qt::Key_Z);
    }
    EXPECT_TRUE(valuesAre(start)) << "every byte back";
    EXPECT_EQ(window->sgTUNE->cellText(1, 1), "0");
    EXPECT_EQ(window->sgAPC->cellText(1, 1), "145.00000");
    EXPECT_EQ(window->sgSQ->cellText(4, 3), "61");
    EXPECT_EQ(brightness->currentText(), "2");
    EXPECT_EQ(window->sCurBatt->text(), "0");

    // Redo replays the steps in order, each ending at its matching snapshot.
    for (std::size_t i = 0; i < after.size(); ++i) {
        keys(Qt::Key_Y);
        EXPECT_TRUE(valuesAre(after[i])) << i;
    }
    EXPECT_EQ(window->sCurBatt->text(), "77");

    // Two undos leave three steps done, at after[2]. The new typed step drops the two undone ones,
    // leaving a count of 4, and undoing it returns to after[2].
    keys(Qt::Key_Z);
    keys(Qt::Key_Z);
    EXPECT_TRUE(valuesAre(after[2]));
    typeSetting("eMicGain", "9");
    EXPECT_FALSE(window->undoStack->canRedo()) << "a new step drops the steps undone";
    EXPECT_EQ(window->undoStack->count(), 4);
    keys(Qt::Key_Z);
    EXPECT_TRUE(valuesAre(after[2]));
}

// The access-code box opens the window for its code, modally, and the
// window shows the values the program holds.
TEST(AdjustmentAccess, CodeOpensTheWindow)
{
    // A fresh directory for the window's configuration file, removed at the end.
    const fs::path dir = fs::temp_directory_path() / ("vkt-adjcode-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    TAppLang::instance().setSystemLangId(0x0409);
    auto session = std::make_unique<AppSession>();
    auto window = std::make_unique<TForm1>(*session, (dir / "_config.ini").string());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    {
        Arrangement arranged(session->project);
        arranged.state().adjustment.tune[0].freq = 438500000;
    }
    QString shown;
    // Answers the code box by filling eInput and pressing OK. The second answer reads the shown
    // TUNE cell while that window is modal and then cancels it.
    ModalAnswer box("TPasswordDlg", [](QWidget *w) {
        auto *e = w->findChild<QLineEdit *>("eInput");
        ASSERT_NE(e, nullptr);
        e->setText("pvzj73");
        QTest::mouseClick(w->findChild<QPushButton *>("OKBtn"), Qt::LeftButton);
    });
    ModalAnswer adjustment("TAdjustmentDlg", [&](QWidget *w) {
        if (auto *d = dynamic_cast<TAdjustmentDlg *>(w))
            shown = d->sgTUNE->cellText(1, 1);
        QTest::mouseClick(w->findChild<QPushButton *>("CancelBtn"), Qt::LeftButton);
    });
    window->MenuAdjustment->trigger();
    EXPECT_TRUE(box.seen);
    EXPECT_TRUE(adjustment.seen);
    EXPECT_EQ(shown, "438.50000");
    {
        // Closing the main window raises a question, which is answered with its NoBtn.
        ModalAnswer no("TMyWarnDlg_3", Click("NoBtn"));
        window->close();
    }
    // The window goes before the session it was built over.
    window.reset();
    session.reset();
    fs::remove_all(dir);
}

// ---- exchanges with the simulated radio ----------------------------------------------

class AdjustmentExchangeTest : public AdjustmentWindowTest {
protected:
    void SetUp() override
    {
        AdjustmentWindowTest::SetUp();
        // The simulated radio is served on a pseudo-terminal whose device path is added to the
        // line's port map. The window then uses that port, with the automatic search off.
        host = std::make_unique<PtyRadioHost>(radio);
        std::string error;
        ASSERT_TRUE(host->start(error)) << error;
        const int port = line->portMap().add(QString::fromStdString(host->devicePath()));
        ASSERT_GT(port, 0);
        ports.Port = port;
        ports.AutoSeachPort = false;
        open();
    }
    void TearDown() override
    {
        // The window and line are torn down before the host that serves the port.
        AdjustmentWindowTest::TearDown();
        host.reset();
    }
    QString exchange(QPushButton *button)
    {
        // Answers the start dialog with ProgramStart and the final message with OK, then returns
        // that message's text.
        ModalAnswer start("TProgramDialog", Click("ProgramStart"));
        ModalAnswer message("TUserWarnDlg", Click("OKBtn"));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(start.seen);
        return message.text;
    }

    SimulatedRadio radio;
    std::unique_ptr<PtyRadioHost> host;
};

TEST_F(AdjustmentExchangeTest, WriteThenReadBackAndStatus)
{
    state->adjustment.apc[0].freq = 0x1A2B3C4Du;
    state->adjustment.apc[0].high = 200;
    window->ShowAdjustmentData();
    EXPECT_EQ(exchange(window->bWrite), "SUCCESS");
    // The adjustment image begins at 0x4600 with the frequency most significant byte first, and
    // point 0's high power follows at 0x4604. It is changed to 123 there so the read back can be
    // seen.
    host->withRadio([](SimulatedRadio &r) {
        EXPECT_EQ(r.memory()[0x4600], 0x1A); // most significant byte first
        EXPECT_EQ(r.memory()[0x4603], 0x4D);
        EXPECT_EQ(r.memory()[0x4604], 200);
        r.memory()[0x4604] = 123;
    });
    EXPECT_EQ(exchange(window->bRead), "SUCCESS");
    EXPECT_EQ(state->adjustment.apc[0].high, 123);
    EXPECT_EQ(window->sgAPC->cellText(1, 2), "123");

    // The status read fills the battery and VOX fields with what the simulated radio reports.
    EXPECT_EQ(exchange(window->Read1846Status), "SUCCESS");
    EXPECT_EQ(window->sCurBatt->text(), "120");
    EXPECT_EQ(window->sCurVox->text(), "7");

    // Each read is one step of the window's undo; the write is none.
    EXPECT_EQ(window->undoStack->count(), 2);
    EXPECT_EQ(window->undoStack->undoText(), QString::fromUtf8("读机子状态"));
    QTest::mouseClick(window->bUndo, Qt::LeftButton);
    // Undoing the status read puts the shown battery back to 0.
    EXPECT_EQ(window->sCurBatt->text(), "0");
    EXPECT_EQ(window->undoStack->undoText(), QString::fromUtf8("读取"));
    QTest::mouseClick(window->bUndo, Qt::LeftButton);
    EXPECT_EQ(state->adjustment.apc[0].high, 200);
    EXPECT_EQ(window->sgAPC->cellText(1, 2), "200");
    QTest::mouseClick(window->bRedo, Qt::LeftButton);
    EXPECT_EQ(state->adjustment.apc[0].high, 123);
}

TEST_F(AdjustmentExchangeTest, AllWriteSendsAdjustmentAndConfiguration)
{
    state->adjustment.tune[0].value = 201;
    EXPECT_EQ(exchange(window->bAllWrite), "SUCCESS");
    auto image = std::make_unique<CodeplugImage>();
    GetAdjustmentData(state->adjustment, *image);
    host->withRadio([&](SimulatedRadio &r) {
        // The radio's memory from 0x4600 on must match the image built from the state.
        EXPECT_EQ(std::memcmp(r.memory().data() + 0x4600, image->at(0), kAdjustmentRadioSize), 0);
        // tune[0].value, set to 201, lands at 0x4600 + 137.
        EXPECT_EQ(r.memory()[0x4600 + 133 + 4], 201);
        // The adjustment blocks first, then the configuration from the bitmap on.
        std::vector<std::uint16_t> writes;
        for (const auto &f : r.frames())
            if (f.kind == 'W')
                writes.push_back(f.address);
        // Writes 0 to 25 cover the adjustment block from 0x4600 to 0x4790, and write 26 starts the
        // configuration at 0x4000.
        ASSERT_GT(writes.size(), 26u);
        EXPECT_EQ(writes[0], 0x4600);
        EXPECT_EQ(writes[25], 0x4790);
        EXPECT_EQ(writes[26], 0x4000);
    });
}

TEST_F(AdjustmentExchangeTest, FailedReadChangesNothing)
{
    // The radio is set silent, so it never answers. The 99 placed in its memory would show up if
    // anything had been read.
    host->withRadio([](SimulatedRadio &r) {
        r.memory()[0x4604] = 99;
        r.behaviour().silent = true;
    });
    const auto before = std::make_unique<AdjustmentData>(state->adjustment);
    // The second line says what was seen: the port opened, nothing answered.
    EXPECT_EQ(exchange(window->bRead), "Communication False\n" + MainText(596));
    // The failed read leaves every byte of the state as it was.
    EXPECT_EQ(std::memcmp(before.get(), &state->adjustment, kAdjustmentSize), 0);
}

} // namespace
} // namespace vkt
