// The row operations, Find and the context menu in the window, driven by
// real mouse and key events on the offscreen platform: a right click opens
// the menu and no editor in every grid, Shift+F10 and the Menu key open it
// over the current cell, Alt+Down moves the selected rows (Ctrl+Z gives
// them back), Insert and Delete, Find with F3 wrapping.
#include "channel_edit.h"
#include "channel_page.h"
#include "grid.h"
#include "message_answer.h"
#include "project_arrange.h"
#include "window_fixture.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstring>

namespace vkt {
namespace {

bool Same(const RadioData &a, const RadioData &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

void CloseMenu()
{
    if (QMenu *menu = OpenMenu())
        menu->close();
    QTest::qWait(1);
}

// The menu's items by text, mnemonics left out, with the keys shown.
QStringList Items(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            out << QString(a->text()).remove(QLatin1Char('&')) + QLatin1Char('|') +
                       a->shortcut().toString(QKeySequence::PortableText);
    return out;
}

QAction *Item(const QMenu *menu, const char *text)
{
    for (QAction *a : menu->actions())
        if (QString(a->text()).remove(QLatin1Char('&')) == QLatin1String(text))
            return a;
    return nullptr;
}

class RowOpsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        page = window->channelPage;
        grid = page->StringGrid1;
        window->PageControl->setCurrentWidget(page);
    }
    const RadioData &data() const { return session->state().data; }
    // Channels made as typing their receive frequency and name would.
    void arrange(std::initializer_list<std::pair<int, const char *>> channels)
    {
        Arrangement arranged(session->project);
        for (auto [ch, name] : channels) {
            AssignChannelCell(arranged.state(), ch, kColRx, QString::number(144 + ch * 0.0125, 'f', 4));
            AssignChannelCell(arranged.state(), ch, kColName, QString::fromUtf8(name));
        }
    }
    void selectRows(int first, int last)
    {
        grid->setCurrentGridCell(first, 1);
        grid->selectionModel()->select(QItemSelection(grid->model()->index(first - 1, 0),
                                                      grid->model()->index(last - 1, grid->columnCount() - 1)),
                                       QItemSelectionModel::ClearAndSelect);
        grid->setFocus(Qt::OtherFocusReason);
    }
    QString name(int ch) const { return ChannelCellText(data(), ch, kColName); }
    // A right click as the window system delivers it: the press, then the
    // context-menu event the window makes of it.
    void rightClick(Grid *g, int row, int column)
    {
        const QRect r = g->cellRect(row, column);
        const QPoint at = g->viewport()->mapTo(window.get(), r.center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        QTest::qWait(1);
    }

    ChannelPage *page = nullptr;
    Grid *grid = nullptr;
};

// Shows the page (and the inner tab) that holds a grid.
void ShowGrid(Grid *g)
{
    for (QWidget *w = g; w; w = w->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (qobject_cast<QTabWidget *>(stack->parentWidget()))
                stack->setCurrentWidget(w);
}

TEST_F(RowOpsTest, RightClickOnACellOpensTheMenuAndNoEditorInEveryGrid)
{
    arrange({{1, "ONE"}});
    const RadioData before = data();
    const QList<Grid *> grids = window->findChildren<Grid *>();
    ASSERT_GE(grids.size(), 8);
    for (Grid *g : grids) {
        SCOPED_TRACE(g->objectName().toStdString());
        ShowGrid(g);
        ASSERT_TRUE(QTest::qWaitFor([g] { return g->isVisible(); }, 1000));
        rightClick(g, 1, 1);
        QMenu *menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << "no menu";
        EXPECT_EQ(g->activeEditor(), nullptr) << "the right click opened an editor";
        const QStringList items = Items(menu);
        ASSERT_GE(items.size(), 3);
        EXPECT_EQ(items.mid(0, 3), QStringList({"Cut|Ctrl+X", "Copy|Ctrl+C", "Paste|Ctrl+V"}));
        EXPECT_EQ(g->currentGridRow(), 1);
        CloseMenu();
        EXPECT_EQ(OpenMenu(), nullptr);
    }
    EXPECT_TRUE(Same(data(), before)) << "opening menus changed the record";
}

TEST_F(RowOpsTest, ShiftF10AndTheMenuKeyOpenTheMenuOverTheCurrentCell)
{
    arrange({{1, "ONE"}, {2, "TWO"}});
    for (auto [key, mods] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        SCOPED_TRACE(key);
        grid->setCurrentGridCell(2, kColTx);
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, key, mods);
        QMenu *menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(grid->activeEditor(), nullptr);
        const QRect cell = grid->cellRect(2, kColTx);
        EXPECT_TRUE(menu->geometry().contains(grid->viewport()->mapToGlobal(cell.center())))
            << "the menu is not at the current cell: " << menu->geometry().x() << "," << menu->geometry().y()
            << " " << menu->geometry().width() << "x" << menu->geometry().height() << " cell at "
            << grid->viewport()->mapToGlobal(cell.center()).x() << "," << grid->viewport()->mapToGlobal(cell.center()).y();
        EXPECT_EQ(Items(menu), QStringList({"Cut|Ctrl+X", "Copy|Ctrl+C", "Paste|Ctrl+V", "Insert row|Ins",
                                            "Delete rows|Del", "Move rows up|Alt+Up", "Move rows down|Alt+Down",
                                            "Sort by receive frequency|", "Sort by name|", "Find...|Ctrl+F",
                                            "Find next|F3"}));
        CloseMenu();
    }
    // The texts follow the language, mnemonics and keys kept.
    window->setLanguage(1); // Simplified Chinese
    QTest::keyClick(grid, Qt::Key_Menu);
    ASSERT_NE(OpenMenu(), nullptr);
    const QStringList chinese = Items(OpenMenu());
    EXPECT_EQ(chinese.value(0), QString::fromUtf8("剪切(T)|Ctrl+X"));
    EXPECT_EQ(chinese.value(4), QString::fromUtf8("删除行(D)|Del"));
    EXPECT_EQ(chinese.value(9), QString::fromUtf8("查找(F)...|Ctrl+F"));
    CloseMenu();
    window->setLanguage(0);

    // Chosen from the menu: the row is deleted and the channels move up.
    grid->setCurrentGridCell(1, kColName);
    QTest::keyClick(grid, Qt::Key_Menu);
    ASSERT_NE(OpenMenu(), nullptr);
    Item(OpenMenu(), "Delete rows")->trigger();
    CloseMenu();
    EXPECT_EQ(name(1), "TWO");
    EXPECT_FALSE(IsChannelInUse(data(), 2));
}

TEST_F(RowOpsTest, AltDownAndAltUpMoveTheSelectedRowsWithTheSelection)
{
    arrange({{3, "C3"}, {4, "C4"}, {5, "C5"}, {240, "LAST"}});
    const RadioData before = data();
    selectRows(3, 4);
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(name(3), "C5");
    EXPECT_EQ(name(4), "C3");
    EXPECT_EQ(name(5), "C4");
    EXPECT_EQ(grid->cellText(4, kColName), "C3") << "the rows are drawn again";
    EXPECT_EQ(grid->selectedGridRows(), std::make_pair(4, 5));
    EXPECT_EQ(grid->currentGridRow(), 4);
    EXPECT_EQ(grid->activeEditor(), nullptr);
    const RadioData moved = data();

    // Once more, then back up twice: the same record as before.
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(Same(data(), moved));
    QTest::keyClick(grid, Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(Same(data(), before));
    EXPECT_EQ(grid->selectedGridRows(), std::make_pair(3, 4));

    // At the bottom nothing moves and no step is kept.
    selectRows(240, 240);
    const std::size_t steps = session->project.historySize();
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(session->project.historySize(), steps);
    EXPECT_EQ(name(240), "LAST");

    // Ctrl+Z takes a move back byte for byte.
    selectRows(3, 3);
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(name(4), "C3");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Same(data(), before));
}

TEST_F(RowOpsTest, InsertAndDeleteKeys)
{
    arrange({{1, "ONE"}, {2, "TWO"}});
    // Insert: an empty row at the current row.
    grid->setCurrentGridCell(1, kColName);
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_FALSE(IsChannelInUse(data(), 1));
    EXPECT_EQ(name(2), "ONE");
    EXPECT_EQ(name(3), "TWO");

    // Delete in a single cell empties the cell as its editor would: the
    // name goes, the channel stays.
    grid->setCurrentGridCell(2, kColName);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(name(2), "");
    EXPECT_TRUE(IsChannelInUse(data(), 2));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name(2), "ONE");

    // A list cell has nothing to empty; the receive frequency emptied
    // deletes the channel and leaves its row.
    grid->setCurrentGridCell(2, kColPower);
    const RadioData listed = data();
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(Same(data(), listed));
    grid->setCurrentGridCell(3, kColRx);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_FALSE(IsChannelInUse(data(), 3));
    EXPECT_EQ(grid->cellText(3, kColName), "");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name(3), "TWO");

    // Delete on whole rows deletes them; the channels below move up.
    selectRows(1, 2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(name(1), "TWO");
    EXPECT_FALSE(IsChannelInUse(data(), 2));

    // With channel 240 in use there is no room: nothing moves, the user is
    // told.
    arrange({{240, "LAST"}});
    const RadioData full = data();
    grid->setCurrentGridCell(5, 1);
    grid->setFocus(Qt::OtherFocusReason);
    MessageAnswer answer;
    QTest::keyClick(grid, Qt::Key_Insert);
    ASSERT_TRUE(answer.waitForOne());
    EXPECT_TRUE(answer.texts[0].contains("240"));
    EXPECT_TRUE(Same(data(), full));
}

TEST_F(RowOpsTest, FindSelectsTheNextMatchAndF3Wraps)
{
    arrange({{2, "Alpha"}, {7, "beta"}, {9, "ALPS"}, {12, "gamma"}});
    grid->setCurrentGridCell(8, 1);
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(page->eFind->isVisible());
    EXPECT_TRUE(page->eFind->hasFocus());
    QTest::keyClicks(page->eFind, "alp");
    QTest::keyClick(page->eFind, Qt::Key_Return);
    EXPECT_EQ(grid->currentGridRow(), 9) << "the next match after the current row";
    EXPECT_EQ(grid->selectedGridRows(), std::make_pair(9, 9));
    QTest::keyClick(page->eFind, Qt::Key_F3);
    EXPECT_EQ(grid->currentGridRow(), 2) << "F3 wraps past the table's end";
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(grid->currentGridRow(), 9);

    // A frequency as the table shows it, or shorter.
    page->eFind->setText(grid->cellText(12, kColRx));
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(grid->currentGridRow(), 12);
    page->eFind->setText(QStringLiteral("144.0875"));
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(grid->currentGridRow(), 7);

    // A text found nowhere is said; the current row stays.
    page->eFind->setText(QStringLiteral("zulu"));
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(grid->currentGridRow(), 7);
    EXPECT_TRUE(page->sFindResult->text().contains("zulu"));
    EXPECT_TRUE(page->sFindResult->isVisible());

    // Esc closes the box and goes back to the table.
    page->eFind->setFocus();
    QTest::keyClick(page->eFind, Qt::Key_Escape);
    EXPECT_FALSE(page->eFind->isVisible());
    EXPECT_TRUE(grid->hasFocus());
}

// Cut, Copy and Paste of a cell in a grid without rows to copy: through
// the cell's own editor and store rule, one step each; what does not apply
// is off in the menu.
TEST_F(RowOpsTest, CellCutCopyAndPasteGoThroughTheCellsEditor)
{
    auto *fm = window->findChild<Grid *>("sgFmMemory");
    ASSERT_NE(fm, nullptr);
    ShowGrid(fm);
    fm->setFocus(Qt::OtherFocusReason);
    fm->placeEditor(2, 1);
    ASSERT_NE(fm->activeEditor(), nullptr);
    QTest::keyClicks(fm->activeEditor(), "100.5");
    QTest::keyClick(fm->activeEditor(), Qt::Key_Return);
    const QString shown = fm->cellText(2, 1);
    ASSERT_FALSE(shown.isEmpty());
    const RadioData stored = data();

    fm->setCurrentGridCell(2, 1);
    QTest::keyClick(fm, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shown);
    EXPECT_EQ(fm->cellText(2, 1), "");
    EXPECT_EQ(fm->activeEditor(), nullptr);

    // Paste from the menu; the column's key filter applies ("x" dropped).
    QGuiApplication::clipboard()->setText(QStringLiteral("88.1x\tmore\nlines"));
    rightClick(fm, 2, 1);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_FALSE(Item(OpenMenu(), "Cut")->isEnabled()) << "an empty cell has nothing to cut";
    EXPECT_FALSE(Item(OpenMenu(), "Copy")->isEnabled());
    ASSERT_TRUE(Item(OpenMenu(), "Paste")->isEnabled());
    Item(OpenMenu(), "Paste")->trigger();
    CloseMenu();
    EXPECT_EQ(fm->cellText(2, 1), "88.10");
    QTest::keyClick(fm, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "88.10");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Same(data(), stored)) << "cut and paste are a step each";

    // A list cell takes a paste of one of its items, and nothing else; it
    // has no text to cut.
    auto *systems = window->findChild<Grid *>("sgSystem_2T");
    ASSERT_NE(systems, nullptr);
    ShowGrid(systems);
    systems->setCurrentGridCell(1, 2);
    systems->setFocus(Qt::OtherFocusReason);
    const RadioData before = data();
    QGuiApplication::clipboard()->setText(QStringLiteral("no such item"));
    QTest::keyClick(systems, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(Same(data(), before));
    EXPECT_EQ(systems->activeEditor(), nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("GE/99-A"));
    QTest::keyClick(systems, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(systems->cellText(1, 2), "GE/99-A");
}

} // namespace
} // namespace vkt
