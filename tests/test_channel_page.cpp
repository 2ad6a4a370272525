// The channel table driven with real mouse clicks and key presses on the
// offscreen platform, checked against the stored bytes.
#include "channel_edit.h"
#include "channel_page.h"
#include "main_window.h"
#include "pages.h"
#include "message_answer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

#include "project_arrange.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

namespace fs = std::filesystem;

namespace vkt {
namespace {

// Each test gets a shown main window from WindowTest; SetUp keeps pointers to its channel page and
// grid.
class ChannelPageTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        page = window->channelPage;
        grid = page->StringGrid1;
    }

    // Grid row 0 is the heading row, so grid row n is channel n. The point is in viewport
    // coordinates, where click sends it.
    QPoint cellCentre(int row, int column) { return grid->cellRect(row, column).center(); }
    void click(int row, int column) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(row, column)); }
    QString cell(int row, int column) { return grid->cellText(row, column); }
    // Reads the stored bytes from the session's state rather than the grid text.
    const ChannelEntry &entry(int ch) { return session->state().data.channels[ch]; }

    ChannelPage *page = nullptr;
    Grid *grid = nullptr;
};

TEST_F(ChannelPageTest, ClickAnEmptyRowAndTypeAFrequency)
{
    // An empty row opens only the receive frequency editor.
    click(5, kColTx);
    EXPECT_EQ(page->activeEditor(), nullptr) << "no transmit editor in an empty row";
    click(5, kColRx);
    ASSERT_EQ(page->activeEditor(), page->Edit_ChFreq);
    EXPECT_TRUE(page->Edit_ChFreq->hasFocus());
    QTest::keyClicks(page->Edit_ChFreq, "146.5x2"); // the letter is dropped
    EXPECT_EQ(page->Edit_ChFreq->text(), "146.52");
    QTest::keyClick(page->Edit_ChFreq, Qt::Key_Return);

    EXPECT_EQ(page->activeEditor(), nullptr);
    EXPECT_TRUE(IsChannelInUse(session->state().data, 5));
    // Enter stores the receive frequency and, for a new channel, the same transmit frequency. The
    // cells then show five decimals and a new channel's defaults.
    EXPECT_EQ(entry(5).rxFreq.get(), 146520000u);
    EXPECT_EQ(entry(5).txFreq.get(), 146520000u);
    EXPECT_EQ(entry(5).flags1, 0xB0);
    EXPECT_EQ(cell(5, kColRx), "146.52000");
    EXPECT_EQ(cell(5, kColDecode), "Off");
    EXPECT_EQ(cell(5, kColPower), "High");
    EXPECT_EQ(cell(5, kColSignalSystem), "OFF");
    // After Enter, focus returns to the grid on the edited cell.
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentGridRow(), 5);
    EXPECT_EQ(grid->currentGridColumn(), kColRx) << "Enter ends the edit where it was";

    // Tab stores the editor and moves to the next cell.
    click(5, kColName);
    // Tab from the last column of row 5 wraps to column 1 of row 6.
    QTest::keyClicks(page->Edit_ChName, "TAB");
    QTest::keyClick(page->Edit_ChName, Qt::Key_Tab);
    EXPECT_EQ(page->activeEditor(), nullptr);
    EXPECT_EQ(cell(5, kColName), "TAB");
    EXPECT_EQ(grid->currentGridRow(), 6) << "the cell after the last of row 5";
    EXPECT_EQ(grid->currentGridColumn(), 1);
}

TEST_F(ChannelPageTest, ADigitTypedOnTheGridStartsAFrequency)
{
    grid->setFocus();
    grid->setCurrentGridCell(3, kColRx);
    // With the receive cell current, a typed digit opens the editor and becomes its first
    // character.
    QTest::keyClicks(grid, "4");
    ASSERT_EQ(page->activeEditor(), page->Edit_ChFreq);
    EXPECT_EQ(page->Edit_ChFreq->text(), "4") << "the digit starts the text";
    QTest::keyClicks(page->Edit_ChFreq, "33.51234567");
    // "4" plus the keys typed would make 12 characters; the editor keeps the first nine.
    EXPECT_EQ(page->Edit_ChFreq->text(), "433.51234") << "nine characters at most";
    // Leaving the editor by clicking another cell stores it.
    click(3, kColName);
    // 433.51234 MHz is 69361.97 steps of 6250 Hz and is stored as 69361 steps, 433.50625 MHz. It
    // is rounded down, not to the nearest step.
    EXPECT_EQ(entry(3).rxFreq.get(), 433506250u) << "433.51234 MHz on the channel raster";
    EXPECT_EQ(page->activeEditor(), page->Edit_ChName);
}

TEST_F(ChannelPageTest, TonesListsAndNames)
{
    { Arrangement arranged(session->project); MakeNewChannel(arranged.data(), 2, 145000000, arranged.state().limits); }
    // The channel is made through an Arrangement on the project, and then the row is redrawn from
    // the stored bytes.
    page->StringGridUpdataRow(2);

    click(2, kColDecode);
    ASSERT_EQ(page->activeEditor(), page->ComboBox1);
    QLineEdit *tone = page->ComboBox1->lineEdit();
    tone->selectAll();
    // Lower case is accepted; 0x2813 is 0x2800 plus octal 023.
    QTest::keyClicks(tone, "d023n");
    QTest::keyClick(tone, Qt::Key_Return);
    EXPECT_EQ((Tone{entry(2).decodeCode, entry(2).decodeType}), (Tone{0x2813, kToneDcsN}));
    EXPECT_EQ(cell(2, kColDecode), "D023N");
    EXPECT_FALSE(page->sTiShi_0->isVisible());

    click(2, kColEncode);
    page->ComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(page->ComboBox1->lineEdit(), "67.1");
    QTest::keyClick(page->ComboBox1->lineEdit(), Qt::Key_Return);
    // 67.1 Hz is stored in tenths as 671. It is not a standard list entry, so the hint label
    // shows.
    EXPECT_EQ(entry(2).encodeCode.get(), 671);
    EXPECT_TRUE(page->sTiShi_0->isVisible()) << "Nonstandard value";
    QTest::mouseClick(page->sTiShi_0, Qt::LeftButton);
    EXPECT_FALSE(page->sTiShi_0->isVisible());

    // Power: choose "Mid" with the keyboard in the list laid over the cell.
    click(2, kColPower);
    ASSERT_EQ(page->activeEditor(), page->cbChInfor_Pow);
    // High sits at index 2 of the power list; Up moves to Mid.
    EXPECT_EQ(page->cbChInfor_Pow->currentIndex(), 2) << "High";
    QTest::keyClick(page->cbChInfor_Pow, Qt::Key_Up);
    QTest::keyClick(page->cbChInfor_Pow, Qt::Key_Return);
    EXPECT_EQ(PowerOf(entry(2)), kPowerMid);
    EXPECT_EQ(cell(2, kColPower), "Mid");

    // Signalling: DTMF, number 12, then 5-TONE resets the number.
    // A choice is what the user makes: an item chosen with a key.
    click(2, kColSignalSystem);
    // Setting the index from code is not a choice. Only the Down key and Return count, and they
    // land on DTMF.
    page->cbChInforSignalSys->setCurrentIndex(kSignalDtmf - 1);
    QTest::keyClick(page->cbChInforSignalSys, Qt::Key_Down);
    QTest::keyClick(page->cbChInforSignalSys, Qt::Key_Return);
    click(2, kColSignalNumber);
    ASSERT_EQ(page->activeEditor(), page->cbChInforSignalNo);
    // DTMF offers 30 signal numbers. Index 10 plus Down is index 11, shown as "12".
    EXPECT_EQ(page->cbChInforSignalNo->count(), 30);
    page->cbChInforSignalNo->setCurrentIndex(10);
    QTest::keyClick(page->cbChInforSignalNo, Qt::Key_Down);
    QTest::keyClick(page->cbChInforSignalNo, Qt::Key_Return);
    EXPECT_EQ(cell(2, kColSignalNumber), "12");
    click(2, kColSignalSystem);
    QTest::keyClick(page->cbChInforSignalSys, Qt::Key_End); // 5-TONE, the last item
    QTest::keyClick(page->cbChInforSignalSys, Qt::Key_Return);
    // Choosing 5-TONE resets the stored index to 0, shown as "1", and its list holds 16 numbers.
    EXPECT_EQ(SignalIndexOf(entry(2)), 0u);
    EXPECT_EQ(cell(2, kColSignalNumber), "1");
    click(2, kColSignalNumber);
    EXPECT_EQ(page->cbChInforSignalNo->count(), 16);
    QTest::keyClick(page->cbChInforSignalNo, Qt::Key_Return);

    // The name: blanks and brackets are dropped; at most 6 bytes of GBK.
    click(2, kColName);
    // The blank and the brackets are refused as they are typed.
    QTest::keyClicks(page->Edit_ChName, "A B(C)");
    EXPECT_EQ(page->Edit_ChName->text(), "ABC");
    page->Edit_ChName->clear();
    // Characters past ASCII arrive as key events that carry only their text.
    for (QChar c : QStringLiteral("中文名字"))
        QTest::sendKeyEvent(QTest::Click, page->Edit_ChName, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Each of these characters takes two GBK bytes, so three fill the 6-byte name.
    EXPECT_EQ(page->Edit_ChName->text(), QStringLiteral("中文名")) << "a fourth character would not fit";
    QTest::keyClick(page->Edit_ChName, Qt::Key_Return);
    EXPECT_EQ(std::memcmp(entry(2).name, "\xD6\xD0\xCE\xC4\xC3\xFB", 6), 0);
    EXPECT_EQ(cell(2, kColName), QStringLiteral("中文名"));
}

// The right button opens the context menu instead (its own test).
TEST_F(ChannelPageTest, LeftAndMiddleButtonsOpenTheEditor)
{
    { Arrangement arranged(session->project); MakeNewChannel(arranged.data(), 4, 145000000, arranged.state().limits); }
    page->StringGridUpdataRow(4);
    // Both buttons are tried in turn on the same rows.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        SCOPED_TRACE(int(button));
        QTest::mouseClick(grid->viewport(), button, {}, cellCentre(4, kColName));
        EXPECT_EQ(page->activeEditor(), page->Edit_ChName);
        QTest::mouseClick(grid->viewport(), button, {}, cellCentre(6, kColRx));
        EXPECT_EQ(page->activeEditor(), page->Edit_ChFreq) << "an empty row's receive frequency";
        // Escape leaves the empty row unused.
        QTest::keyClick(page->Edit_ChFreq, Qt::Key_Escape);
        EXPECT_FALSE(IsChannelInUse(session->state().data, 6));
    }
}

// A typed tone is taken as typed: the list never completes it to one of
// its entries.
TEST_F(ChannelPageTest, TypedTonesAreNotCompleted)
{
    {
        Arrangement arranged(session->project);
        MakeNewChannel(arranged.data(), 2, 145000000, arranged.state().limits);
        arranged.data().channels[2].encodeCode = 1000;
        arranged.data().channels[2].encodeType = kToneCtcss;
    }
    page->StringGridUpdataRow(2);
    struct Case {
        const char *keys;
        std::uint16_t code;
        const char *shown;
    };
    // Cases run in order on the same channel, each starting from the tone the previous case left.
    // "88" becomes 88.0 Hz, "7" and "D0" are refused so 88.0 stays, and "d754i" gives 0x2800 plus
    // octal 754, which is 0x29EC.
    const Case cases[] = {
        {"88", 880, "88.0"},     // not "88.5"
        {"7", 880, "88.0"},      // rejected: the tone stays
        {"D0", 880, "88.0"},     // not "D023N"
        {"d754i", 0x29EC, "D754I"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        click(2, kColEncode);
        ASSERT_EQ(page->activeEditor(), page->ComboBox1);
        QLineEdit *tone = page->ComboBox1->lineEdit();
        tone->selectAll();
        QTest::keyClicks(tone, c.keys);
        QTest::keyClick(tone, Qt::Key_Return);
        EXPECT_EQ(entry(2).encodeCode.get(), c.code);
        EXPECT_EQ(cell(2, kColEncode), c.shown);
    }
}


TEST_F(ChannelPageTest, AFrequencyThatCannotBeReadIsReportedAndKept)
{
    { Arrangement arranged(session->project); MakeNewChannel(arranged.data(), 7, 145000000, arranged.state().limits); }
    page->StringGridUpdataRow(7);
    struct Case {
        int column;
        int language;
        const char *keys;
        const char *words; // part of the message in that language
    };
    // Each case sets a language and types a frequency ending in a point. It expects a message that
    // quotes the typed text, with channel 7 left at 145 MHz both ways.
    const Case cases[] = {
        {kColRx, 0, "145.", "cannot be read as a frequency"},
        {kColTx, 1, "146.", "不是有效的频率"},
        {kColTx, 2, "1.", "不是有效的頻率"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        window->setLanguage(c.language);
        MessageAnswer answer;
        click(7, c.column);
        QTest::keyClicks(page->Edit_ChFreq, c.keys);
        QTest::keyClick(page->Edit_ChFreq, Qt::Key_Return);
        // Exactly one message must be caught while the frequency is stored.
        ASSERT_TRUE(answer.waitForOne());
        EXPECT_TRUE(answer.texts.front().contains(QStringLiteral("\"%1\"").arg(c.keys)))
            << answer.texts.front().toStdString();
        EXPECT_TRUE(answer.texts.front().contains(QString::fromUtf8(c.words)));
        EXPECT_EQ(entry(7).rxFreq.get(), 145000000u);
        EXPECT_EQ(entry(7).txFreq.get(), 145000000u);
        EXPECT_EQ(cell(7, c.column), "145.00000");
    }
    // Restores language 0.
    window->setLanguage(0);
}

TEST_F(ChannelPageTest, HoverHintMarksANonstandardTone)
{
    { Arrangement arranged(session->project); MakeNewChannel(arranged.data(), 3, 145000000, arranged.state().limits); }
    {
        Arrangement arranged(session->project);
        arranged.data().channels[3].decodeCode = 671; // 67.1 Hz
        arranged.data().channels[3].decodeType = kToneCtcss;
    }
    page->StringGridUpdataRow(3);
    // Sends one mouse move, with no button held, to the viewport at the cell's centre.
    auto hover = [&](int row, int column) {
        const QPointF at = cellCentre(row, column);
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
    };
    hover(3, kColDecode);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Nonstandard value");
    hover(3, kColEncode); // "Off"
    // Over an "Off" cell the tip must go away within 2 seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(ChannelPageTest, HeadingsAndNumbersStayInViewWhenScrolled)
{
    const QRect headingRow = grid->horizontalHeader()->geometry();
    const QRect last = grid->cellRect(kChannelCount, kColName);
    // The checks need the grid already scrolled down from the top.
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->horizontalHeader()->isVisible());
    EXPECT_TRUE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalHeader()->geometry(), headingRow) << "the heading row does not scroll away";
    // The number column beside the last row shows its number.
    QHeaderView *numbers = grid->verticalHeader();
    const int section = numbers->logicalIndexAt(last.center().y());
    ASSERT_GE(section, 0);
    EXPECT_EQ(grid->model()->headerData(section, Qt::Vertical).toString(), "240");
    // Grid column 0 is the number column, so grid column kColName is header section kColName − 1.
    EXPECT_EQ(grid->horizontalHeader()->logicalIndexAt(last.center().x()), kColName - 1);
    EXPECT_EQ(grid->cellText(0, kColName), "Name");
    EXPECT_EQ(grid->cellText(0, kColNumber), "NO.");
}

// Drags a border with the mouse: from `from` to `to` in `target`'s
// coordinates, with the left button held.
void Drag(QWidget *target, QPoint from, QPoint to)
{
    // A press, one move with the left button held, and a release make a border drag for the
    // header.
    QTest::mousePress(target, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), target->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

TEST_F(ChannelPageTest, SizesDraggedByTheUserAreKeptForTheNextStart)
{
    QHeaderView *top = grid->horizontalHeader();
    QHeaderView *left = grid->verticalHeader();
    // The border between the receive and transmit columns, 30 px right.
    const int rxWidth = grid->columnSize(kColRx);
    // Section kColRx − 1 is the receive column, and its last pixel is its right border.
    const int rxRight = top->sectionViewportPosition(kColRx - 1) + top->sectionSize(kColRx - 1) - 1;
    const int mid = top->viewport()->height() / 2;
    Drag(top->viewport(), {rxRight, mid}, {rxRight + 30, mid});
    EXPECT_EQ(grid->columnSize(kColRx), rxWidth + 30);
    // The border below channel 3, 12 px down.
    const int row3Bottom = left->sectionViewportPosition(2) + left->sectionSize(2) - 1;
    Drag(left->viewport(), {left->viewport()->width() / 2, row3Bottom}, {left->viewport()->width() / 2, row3Bottom + 12});
    // Dragging the border 12 px down leaves row 3 at 32 px.
    EXPECT_EQ(grid->rowSize(3), 32);
    // The heading row's lower edge, 15 px down, and the number column's
    // right edge, 25 px right.
    const int headingBottom = top->viewport()->height() - 1;
    Drag(top->viewport(), {200, headingBottom}, {200, headingBottom + 15});
    // Dragging the header's bottom edge sets the size of grid row 0, 35 px after 15 px, and the
    // header itself takes that height.
    EXPECT_EQ(grid->rowSize(0), 35);
    EXPECT_EQ(top->height(), 35) << "the table lays the heading row out at its new height";
    const int numbersRight = left->viewport()->width() - 1;
    Drag(left->viewport(), {numbersRight, 100}, {numbersRight + 25, 100});
    // Grid column 0 is the number column; dragging it 25 px wider leaves it at 60.
    EXPECT_EQ(grid->columnSize(0), 60);

    // Closed without saving the data, then started again.
    QTimer answer;
    // Polls every 10 ms for the save question and answers No, so close goes ahead without saving.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget(); w && w->objectName() == "TMyWarnDlg_3")
            if (auto *no = w->findChild<QPushButton *>("NoBtn"))
                no->click();
    });
    answer.start(10);
    EXPECT_TRUE(window->close());
    answer.stop();
    // The old window is destroyed before a new session and window start on the same config file,
    // which must restore every size.
    window.reset();
    session = std::make_unique<AppSession>();
    window = std::make_unique<TForm1>(*session, (dir / "_config.ini").string());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Grid *again = window->channelPage->StringGrid1;
    EXPECT_EQ(again->columnSize(kColRx), rxWidth + 30);
    EXPECT_EQ(again->rowSize(3), 32);
    EXPECT_EQ(again->rowSize(0), 35);
    EXPECT_EQ(again->columnSize(0), 60);
    EXPECT_EQ(again->horizontalHeader()->height(), 35);
    EXPECT_EQ(again->verticalHeader()->width(), 60);
    // The fixture's pointers move to the new window, since the old page and grid are gone.
    page = window->channelPage;
    grid = again;
}

TEST_F(ChannelPageTest, ClearingTheReceiveFrequencyDeletesTheRow)
{
    {
        Arrangement arranged(session->project);
        MakeNewChannel(arranged.data(), 9, 145000000, arranged.state().limits);
        // A stored name shows that clearing the frequency blanks the name cell as well.
        std::memcpy(arranged.data().channels[9].name, "KEEP", 4);
    }
    page->StringGridUpdataRow(9);
    click(9, kColRx);
    page->Edit_ChFreq->selectAll();
    QTest::keyClick(page->Edit_ChFreq, Qt::Key_Delete);
    QTest::keyClick(page->Edit_ChFreq, Qt::Key_Return);
    // Emptying the receive frequency and pressing Return deletes the channel.
    EXPECT_FALSE(IsChannelInUse(session->state().data, 9));
    EXPECT_EQ(cell(9, kColName), "");
    click(9, kColName);
    EXPECT_EQ(page->activeEditor(), nullptr) << "no editors in an empty row but the frequency";
}

TEST_F(ChannelPageTest, LanguageSwitchStoresTheOpenFrequencyFirst)
{
    click(12, kColRx);
    QTest::keyClicks(page->Edit_ChFreq, "439.05");
    // The editor is still open when the language changes, so its text must be stored first.
    window->MenuLanguage_Chs->trigger();
    EXPECT_EQ(entry(12).rxFreq.get(), 439050000u);
    EXPECT_EQ(cell(12, kColRx), "439.05000");
    EXPECT_EQ(cell(12, kColPower), QStringLiteral("高"));
    // The cells and the headings are redrawn in Chinese.
    EXPECT_EQ(cell(0, kColRx), QStringLiteral("接收频率"));
    EXPECT_EQ(cell(0, kColNumber), QStringLiteral("序号"));
    window->MenuLanguage_En->trigger();
    EXPECT_EQ(cell(12, kColPower), "High");
}

TEST_F(ChannelPageTest, LoadedValuesWithoutListEntriesShowNothingAndStay)
{
    {
        Arrangement arranged(session->project);
        MakeNewChannel(arranged.data(), 1, 145000000, arranged.state().limits);
        // Busy lock 3, signalling system 6 in the top three bits of flags2, and power 3: values
        // that have no entry in their lists.
        SetBusyLockOf(arranged.data().channels[1], 3);
        arranged.data().channels[1].flags2 = static_cast<std::uint8_t>((6u << 5) | 3u); // signalling system 6
        SetPowerOf(arranged.data().channels[1], 3);
    }
    page->StringGridUpdataRow(1);
    EXPECT_EQ(cell(1, kColBusy), "");
    EXPECT_EQ(cell(1, kColSignalSystem), "");
    // Power 3 still shows as "Mid".
    EXPECT_EQ(cell(1, kColPower), "Mid");
    click(1, kColBusy);
    EXPECT_EQ(page->cbChInfor_BusyFit->currentIndex(), -1);
    click(1, kColPower); // leaving the busy list unchosen
    EXPECT_EQ(page->cbChInfor_Pow->currentIndex(), -1);
    click(1, kColName);
    // Opening and leaving the lists without a choice leaves all three values as they were loaded.
    EXPECT_EQ(BusyLockOf(entry(1)), 3u);
    EXPECT_EQ(PowerOf(entry(1)), 3u);
    EXPECT_EQ(entry(1).flags2, (6u << 5) | 3u);
}

TEST_F(ChannelPageTest, BatchSetButtonFillsTheTable)
{
    QTimer driver;
    bool seen = false;
    // Polls every 10 ms for the batch dialog. Once seen, it stops polling, sets the end channel
    // and presses OK.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != "TChBatchSetDlg")
            return;
        driver.stop();
        seen = true;
        w->findChild<QComboBox *>("cbEndCh")->setCurrentIndex(2); // channels 1 to 3
        QTest::mouseClick(w->findChild<QPushButton *>("OKBtn"), Qt::LeftButton);
    });
    driver.start(10);
    QTest::mouseClick(page->bChBatchSet, Qt::LeftButton);
    // This relies on the click returning only after the modal dialog has closed.
    ASSERT_TRUE(seen);
    for (int ch = 1; ch <= 3; ++ch) {
        EXPECT_TRUE(IsChannelInUse(session->state().data, ch)) << ch;
        // The batch fill puts 136 MHz in each chosen row.
        EXPECT_EQ(cell(ch, kColRx), "136.00000") << "the table shows the filled rows";
    }
    // Channel 4 lies past the chosen end and stays unused.
    EXPECT_FALSE(IsChannelInUse(session->state().data, 4));
}

} // namespace
} // namespace vkt
