// File -> Compare with file: the window lists what differs between the
// project and another file, follows the project as it is edited, speaks
// the interface language, and a double-click shows the control or cell.
#include "compare_dialog.h"
#include "field_texts.h"
#include "channel_page.h"
#include "grid.h"
#include "pages.h"
#include "message_answer.h"
#include "project_file.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>
#include <cstring>

namespace vkt {
namespace {

// Adds to WindowTest the helpers that save another project, open File -> Compare on it, find a row
// of the list by its label and double-click it.
class CompareWindowTest : public WindowTest {
protected:
    // Saves the project with `edits` typed in, and opens the compare
    // window on it.
    TCompareDlg *compareWith(const std::vector<std::pair<const char *, const char *>> &edits, bool spare = false)
    {
        // The edits go into a copy of the current state, so any field not edited stays equal to
        // the project.
        auto other = std::make_unique<ProgramState>(session->state());
        for (const auto &[name, text] : edits) {
            const std::string n = name;
            // A name with "[row][column]" goes to the grid named before the bracket:
            // "StringGrid1[17][1]" is StringGrid1, row 17, column 1; any other name is a field.
            const std::size_t open = n.find('[');
            int row = 0, column = 0;
            AssignResult r;
            if (open == std::string::npos) {
                r = AssignText(*FindField(n), *other, QString::fromUtf8(text));
            } else {
                std::sscanf(n.c_str() + open, "[%d][%d]", &row, &column);
                r = FindGrid(n.substr(0, open))->assign(*other, row, column, QString::fromUtf8(text));
            }
            // An edit that is not taken fails the test with its error text.
            EXPECT_TRUE(r.ok) << name << ": " << r.error.toStdString();
        }
        // spare flips bits of spare4939[0] (XOR 0x11), a byte that no control shows, so the
        // difference lands in comparison().unshown.
        if (spare)
            other->data.spare4939[0] ^= 0x11;
        const std::string path = (dir / "other.Dvf").string();
        EXPECT_TRUE(SaveProjectFile(path, other->data).ok);
        // chooseCompareFile stands in for the file dialog, so the trigger opens the saved file
        // without asking.
        window->chooseCompareFile = [path] { return QString::fromStdString(path); };
        window->MenuFile_Compare->trigger();
        // The dialog is found by its object name; a null result fails here but is still returned,
        // so the caller's ASSERT stops the test.
        auto *dialog = dynamic_cast<TCompareDlg *>(window->findChild<QDialog *>("TCompareDlg"));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Returns the first row whose column 0 text is label, or -1 when no row has it.
    int rowOf(TCompareDlg *d, const QString &label)
    {
        for (int row = 0; row < d->sgCompare->rowCount(); ++row)
            if (d->sgCompare->item(row, 0)->text() == label)
                return row;
        return -1;
    }
    void doubleClick(TCompareDlg *d, int row)
    {
        QTableWidget *t = d->sgCompare;
        const QRect cell = t->visualRect(t->model()->index(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(CompareWindowTest, ListsTheDifferencesAndShowsTheirControls)
{
    // A copy of the project's data, compared byte for byte at the end to show that double-clicking
    // changed nothing.
    const RadioData before = session->state().data;
    TCompareDlg *d = compareWith({{"StringGrid1[17][1]", "145.5"}, {"cbSQL", "7"}}, true);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    // Channel 17's row (every column of a new channel), the squelch and the
    // byte no control shows.
    const RecordComparison &c = d->comparison();
    // Every difference makes one row, shown or unshown alike; the flipped spare byte is the only
    // unshown one.
    EXPECT_EQ(d->sgCompare->rowCount(), int(c.shown.size() + c.unshown.size()));
    ASSERT_EQ(c.unshown.size(), 1u);
    const int sql = rowOf(d, ControlLabelText({FindField("cbSQL")}));
    ASSERT_GE(sql, 0);
    // Column 2 holds the other file's value and is headed by that file's name.
    EXPECT_EQ(d->sgCompare->item(sql, 2)->text(), "7");
    EXPECT_EQ(d->sgCompare->horizontalHeaderItem(2)->text(), "other.Dvf");

    // A double-click shows the control on its page.
    doubleClick(d, sql);
    EXPECT_EQ(window->PageControl->currentWidget(), reinterpret_cast<QWidget *>(window->optionsPage));
    EXPECT_EQ(window->focusWidget(), window->findChild<QComboBox *>("cbSQL"));
    // The label of channel grid row 17, column 1 finds that cell's row in the list.
    const int cell = rowOf(d, ControlLabelText({nullptr, &kChannelGridCells, 17, 1}));
    ASSERT_GE(cell, 0);
    doubleClick(d, cell);
    EXPECT_EQ(window->PageControl->currentWidget(), reinterpret_cast<QWidget *>(window->channelPage));
    EXPECT_EQ(window->channelPage->StringGrid1->currentGridRow(), 17);
    EXPECT_EQ(window->channelPage->StringGrid1->currentGridColumn(), 1);
    // Looking changed nothing.
    EXPECT_EQ(std::memcmp(&before, &session->state().data, sizeof before), 0);
}

TEST_F(CompareWindowTest, FollowsTheProjectAndTheLanguage)
{
    TCompareDlg *d = compareWith({{"cbSQL", "7"}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->sgCompare->rowCount(), 1);
    // The project made equal: the window says so; undo brings the line back.
    session->project.edit("cbSQL", [](ProgramState &s) { return AssignText(*FindField("cbSQL"), s, "7"); });
    EXPECT_EQ(d->sgCompare->rowCount(), 0);
    EXPECT_TRUE(d->comparison().equal());
    EXPECT_NE(d->sSummary->text().indexOf("other.Dvf"), -1);
    session->project.undo();
    EXPECT_EQ(d->sgCompare->rowCount(), 1);

    // Switching the language to 1 renames the header, and back to 0 restores it.
    const QString english = d->sgCompare->horizontalHeaderItem(1)->text();
    window->setLanguage(1);
    EXPECT_NE(d->sgCompare->horizontalHeaderItem(1)->text(), english);
    window->setLanguage(0);
    EXPECT_EQ(d->sgCompare->horizontalHeaderItem(1)->text(), english);
}

TEST_F(CompareWindowTest, AFileThatCannotBeReadIsSaid)
{
    window->chooseCompareFile = [this] { return QString::fromStdString((dir / "missing.Dvf").string()); };
    // MessageAnswer is set up before the trigger that raises the message, which must name the
    // missing file; no compare dialog opens.
    MessageAnswer answer;
    window->MenuFile_Compare->trigger();
    ASSERT_TRUE(answer.waitForOne());
    EXPECT_TRUE(answer.texts.front().contains("missing.Dvf")) << answer.texts.front().toStdString();
    EXPECT_EQ(dynamic_cast<TCompareDlg *>(window->findChild<QDialog *>("TCompareDlg")), nullptr);
}

} // namespace
} // namespace vkt
