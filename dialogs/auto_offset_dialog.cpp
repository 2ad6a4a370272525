/*
 * Builds the modal window that edits the automatic offset table as a grid, with one shared line
 * editor for the frequency columns and one shared list for the direction column. The grid calls
 * openEditor to load a cell's value into the right shared widget and storeFrom to write the text
 * back through the table's own assign rule. Each store is one named project edit, and the row is
 * then redrawn from the program state. Opening the window is itself an edit, because entries not
 * in use are cleared before their rows are first drawn.
 */
#include "auto_offset_dialog.h"

#include "channel_edit.h"
#include "field_texts.h"
#include "field_widgets.h"
#include "labels.h"
#include "localisation.h"
#include "offset_table.h"
#include "open_msg_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vkt {

namespace {

// Starting pixel width of each grid column, indexed by column number, with one entry per grid
// column.
constexpr int kColumnWidths[kOffsetGridColumns] = {35, 100, 100, 80, 120};

// These three columns take a typed frequency through the line editor; the only other editable
// column is the direction, which uses the list.
bool IsFrequencyColumn(int column) { return column == kOffColFrom || column == kOffColTo || column == kOffColOffset; }

} // namespace

TAutoOffsetDlg::TAutoOffsetDlg(Project &project, QWidget *parent) : QDialog(parent), project_(project)
{
    setObjectName("TAutoOffsetDlg");
    setModal(true);
    setWindowTitle(MainText(kTextSetAutoOffset));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Grid *grid = sgAutoOffset = new Grid(kOffsetGridRows, kOffsetGridColumns, this);
    grid->setObjectName("sgAutoOffset");
    QStringList headings;
    for (int c = 0; c < kOffsetGridColumns; ++c) {
        grid->setColumnSize(c, kColumnWidths[c]);
        const std::string_view suffix = kOffsetHeadings[c].suffix;
        // The heading is the localised text followed by a fixed Latin-1 suffix, converted with its
        // explicit size because a string_view need not end in a null.
        headings << MainText(kOffsetHeadings[c].text) + QString::fromLatin1(suffix.data(), qsizetype(suffix.size()));
    }
    grid->setHeadings(headings);
    grid->widenToHeadings();
    // Table entries occupy grid rows 1 to kOffsetTableRows, and column 0 shows each entry's
    // number.
    for (int row = 1; row <= kOffsetTableRows; ++row)
        grid->setCellText(row, 0, QString::number(row));

    // Both editors are created once and reused for every cell that opens.
    eAutoOffsetFreq = grid->addLineEdit("eAutoOffsetFreq");
    cbAutoOffsetDir = grid->addList("cbAutoOffsetDir");
    for (std::string_view item : kDirectionItems)
        cbAutoOffsetDir->addItem(QString::fromLatin1(item.data(), qsizetype(item.size())));

    Grid::Editing editing;
    editing.open = [this](int row, int column) { return openEditor(row, column); };
    editing.store = [this](QWidget *editor, int row, int column) { storeFrom(editor, row, column); };
    // A digit or Enter opens a frequency cell, any key the direction; the
    // key itself is not typed into the editor.
    editing.keyOpens = [this](int row, int column, const QString &key) {
        // A cell that may not be edited for the current data ignores keys, so typing never opens
        // it.
        if (!OffsetCellEditable(state_.data, row, column))
            return false;
        // For example, in an offset column a typed '7' or Enter opens the editor but a letter does
        // not; in the direction column any key opens the list.
        return !IsFrequencyColumn(column) || key == QLatin1String("\r") || key.front().isDigit();
    };
    // Every cell answers false, so the key that opened the editor is dropped and the editor starts
    // from the cell's own text.
    editing.keyTypes = [](int, int, const QString &) { return false; };
    grid->setEditing(std::move(editing));
    // How typing enters the frequency editor: the table's columns.
    grid->useColumns(kAutoOffsetGridCells);

    // Showing the table empties the records of the entries not in use.
    project_.edit(TextStepName(kTextSetAutoOffset), [](ProgramState &s) { ClearUnusedOffsetRows(s.data); });
    // The rows are drawn only after the clearing edit, so unused entries never show their old
    // values.
    for (int row = 1; row <= kOffsetTableRows; ++row)
        sgAutoOffsetUpdataRow(row);

    bAutoOffser_Default = new QPushButton(MainText(kTextDefault), this);
    bAutoOffser_Default->setObjectName("bAutoOffser_Default");
    bAutoOffser_Default->setAutoDefault(false);
    OKBtn = new QPushButton(MainText(kTextOk), this);
    OKBtn->setObjectName("OKBtn");
    // OK is created but kept hidden, since every cell is already stored when its editor closes.
    OKBtn->hide();
    CancelBtn = new QPushButton(MainText(kTextCannel), this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setAutoDefault(false);
    connect(bAutoOffser_Default, &QPushButton::clicked, this, &TAutoOffsetDlg::bAutoOffser_DefaultClick);
    // Every edit is already stored: Cancel only closes the window.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    LayOutGridDialog(this, grid, {bAutoOffser_Default, nullptr, CancelBtn});
}

// Redraws one row from the current state through the same cell description that typing and storing
// use.
void TAutoOffsetDlg::sgAutoOffsetUpdataRow(int row)
{
    ShowGridRow(sgAutoOffset, kAutoOffsetGridCells, state_, row);
}

void TAutoOffsetDlg::bAutoOffser_DefaultClick()
{
    // Any open editor is closed first, so it cannot later store its text over the restored
    // defaults.
    sgAutoOffset->finishEdit();
    // The step name joins the table's name and Default's name, and the restored values depend on
    // the frequency limits.
    project_.edit(JoinStepName(TextStepName(kTextSetAutoOffset), TextStepName(kTextDefault)), [](ProgramState &s) { RestoreDefaultOffsets(s.data, s.limits); });
    for (int row = 1; row <= kOffsetTableRows; ++row)
        sgAutoOffsetUpdataRow(row);
}

// Returns the widget to lay over the cell, already holding the cell's value, or null for a cell
// that may not be edited. The direction list is set from the stored index, and the frequency
// editor gets the shown text fully selected so that typing replaces it.
QWidget *TAutoOffsetDlg::openEditor(int row, int column)
{
    if (!OffsetCellEditable(state_.data, row, column))
        return nullptr;
    if (column == kOffColDirection) {
        cbAutoOffsetDir->setCurrentIndex(OffsetDirectionIndex(state_.data, row));
        return cbAutoOffsetDir;
    }
    eAutoOffsetFreq->setText(sgAutoOffset->cellText(row, column));
    eAutoOffsetFreq->selectAll();
    return eAutoOffsetFreq;
}

void TAutoOffsetDlg::storeFrom(QWidget *editor, int row, int column)
{
    // The cell's one store rule, the same `vkt410-cli set` uses.
    const QString typed = Grid::EditorText(editor);
    // The step name identifies the cell; for example, row 3, column 2 gives sgAutoOffset[3][2].
    const std::string name = "sgAutoOffset[" + std::to_string(row) + "][" + std::to_string(column) + "]";
    const AssignResult r =
        project_.edit(name, [&](ProgramState &s) { return kAutoOffsetGridCells.assign(s, row, column, typed); });
    // A refused direction choice is not reported; only a frequency text that failed to store gets
    // the warning.
    if (!r.ok && editor != cbAutoOffsetDir) {
        // The stored value stays; the user is told once the focus has
        // settled where it was going.
        QTimer::singleShot(0, this, [this, typed] { ShowFrequencyError(this, typed); });
    }
    // The row is redrawn whether the store succeeded or not, so a refused text is replaced by the
    // value still stored.
    sgAutoOffsetUpdataRow(row);
}

void TAutoOffsetDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred again each time it is shown.
    CentreOnScreen(this);
}

} // namespace vkt
