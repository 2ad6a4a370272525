/*
 * Shows the channel table as a grid: row 0 holds the headings and row n holds channel n, with
 * firmware, last-write time, serial number and band limits above it and a Find bar over it. The
 * Grid calls back through Editing: openEditor loads one shared editor with a cell's stored value,
 * and storeFrom hands the editor's text to AssignChannelCell inside session_.project.edit as a
 * named step. Insert, delete, move, sort, cut and paste are steps of their own, named by
 * TextStepName. changed() redraws only the rows a change touches, while load() redraws the whole
 * page.
 */
#include "channel_page.h"

#include "app_session.h"
#include "channel_edit.h"
#include "channel_rows.h"
#include "codecs.h"
#include "field_texts.h"
#include "field_widgets.h"
#include "gbk_text.h"
#include "grid_menu.h"
#include "labels.h"
#include "localisation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace vkt {

namespace {

// Column 0 gets only a heading; StringGridUpdataRow fills columns 1 to 11.
constexpr int kColumns = 12;

// The name of a step that stores a cell: the cell's name, which the window
// reads as its label ("channel 17 · QT/DQT Enc").
std::string CellStepName(int channel, int column)
{
    // Channel 17, column 4 gives "StringGrid1[17][4]".
    return "StringGrid1[" + std::to_string(channel) + "][" + std::to_string(column) + "]";
}

QLabel *ValueBox(QWidget *parent, const char *name, int width)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Every value box is 20 pixels high; its width comes from the caller (120 or 90).
    l->setFixedSize(width, 20);
    return l;
}

QLabel *Caption(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Puts a list's items in (another language), keeping its selection.
void RefillList(QComboBox *list, const QStringList &items)
{
    // The index is taken before clear() resets it and is restored by position, so it only keeps
    // the meaning of the selection if the new items come in the same order.
    const int selected = list->currentIndex();
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(selected);
}

} // namespace

// ---- the page --------------------------------------------------------------

ChannelPage::ChannelPage(AppSession &session, QWidget *parent) : EditorPage(session, parent)
{
    setObjectName("ChannelPage");
    // One row more than the channel count, because row 0 holds the headings.
    StringGrid1 = new Grid(kChannelCount + 1, kColumns, this);
    StringGrid1->setObjectName("StringGrid1");

    sFreqBand = Caption(this, "sFreqBand");
    sSoftwareVersionCaption = Caption(this, "sSoftwareVersionCaption");
    sSoftwareVersionDisp = ValueBox(this, "sSoftwareVersionDisp", 120);
    sLastWriteTimeCaption = Caption(this, "sLastWriteTimeCaption");
    sLastWriteTime = ValueBox(this, "sLastWriteTime", 120);
    sDeviceSnCaption = Caption(this, "sDeviceSnCaption");
    sDeviceSnDisp = ValueBox(this, "sDeviceSnDisp", 90);
    bChBatchSet = new QPushButton(this);
    bChBatchSet->setObjectName("bChBatchSet");
    // The hint floats over the grid, next to the tone box.
    sTiShi_0 = new QLabel(this);
    sTiShi_0->setObjectName("sTiShi_0");
    sTiShi_0->setStyleSheet(QStringLiteral("color: teal; background: palette(window);"));
    sTiShi_0->hide();
    // Lets eventFilter hide the hint when it is clicked.
    sTiShi_0->installEventFilter(this);

    Grid *grid = StringGrid1;
    Edit_ChFreq = grid->addLineEdit("Edit_ChFreq");
    Edit_ChName = grid->addLineEdit("Edit_ChName");
    ComboBox1 = new ToneBox(grid->viewport());
    ComboBox1->setObjectName("ComboBox1");
    grid->addEditor(ComboBox1);
    cbChInfor_Pow = grid->addList("cbChInfor_Pow");
    cbChInfor_Bandwidth = grid->addList("cbChInfor_Bandwidth");
    cbChInfor_SCN = grid->addList("cbChInfor_SCN");
    cbChInfor_BusyFit = grid->addList("cbChInfor_BusyFit");
    cbChInforSignalSys = grid->addList("cbChInforSignalSys");
    cbChInforSignalNo = grid->addList("cbChInforSignalNo");
    Grid::Editing editing;
    editing.open = [this](int row, int column) { return openEditor(row, column); };
    editing.store = [this](QWidget *editor, int row, int column) { storeFrom(editor, row, column); };
    // On the frequency columns only digits and Enter open the editor, and
    // a digit is the first one typed; any key opens the other editors.
    editing.keyOpens = [](int, int column, const QString &key) {
        // Any key opens the editors of the other columns.
        if (column != kColRx && column != kColTx)
            return true;
        // On the Rx column, "4" opens the editor and a letter does not.
        return key == QLatin1String("\r") || key.front().isDigit();
    };
    editing.keyTypes = [](int, int column, const QString &key) {
        // Only a digit is passed into the editor as its first character; Enter opens the editor
        // empty-handed.
        return (column == kColRx || column == kColTx) && key.front().isDigit();
    };
    editing.hint = [this](int row, int column) {
        // The hint (text 216) appears only on a tone column of an in-use row whose stored tone is
        // nonstandard; the encode column checks the encode tone.
        if ((column == kColDecode || column == kColEncode) && rowInUse(row) &&
            HasNonstandardTone(session_.state().data, row, column == kColEncode))
            return MainText(216);
        return QString();
    };
    // Any press in the grid hides a hint left floating by storeFrom.
    editing.pressed = [this] { sTiShi_0->hide(); };
    editing.copy = [this] { copySelectedRows(); };
    editing.paste = [this] { pasteAtCurrentRow(); };
    editing.cut = [this] { cutSelectedRows(); };
    editing.keys = [this](QKeyEvent *event) { return rowKey(event); };
    editing.menu = [this](QMenu *menu) { addRowMenu(menu); };
    grid->setEditing(std::move(editing));
    // How typing enters the frequency and name editors: the table's
    // columns (the tone box upper-cases its own keys).
    grid->useColumns(kChannelGridCells);
    grid->selectRowsByNumber();
    // A new signalling system is stored at once, resetting its number.
    connect(cbChInforSignalSys, &QComboBox::activated, this, [this](int index) {
        // Stores only while the grid has this list open as a cell editor, so that editRow() names
        // the row being edited.
        if (StringGrid1->activeEditor() != cbChInforSignalSys)
            return;
        const int row = StringGrid1->editRow();
        // The chosen position is sent as "#n" (the third item gives "#2"), not as the item's text.
        const QString text = QLatin1Char('#') + QString::number(index);
        session_.project.edit(CellStepName(row, kColSignalSystem),
                              [&](ProgramState &s) { return AssignChannelCell(s, row, kColSignalSystem, text); });
    });
    // The button only ends the open edit, which stores it.
    connect(bChBatchSet, &QPushButton::clicked, this, [this] { StringGrid1->finishEdit(); });

    // Find: a box above the table, opened by Ctrl+F; Enter in it and F3
    // find the next channel.
    findBar = new QWidget(this);
    findBar->setObjectName("findBar");
    sFind = new QLabel(findBar);
    sFind->setObjectName("sFind");
    eFind = new QLineEdit(findBar);
    eFind->setObjectName("eFind");
    eFind->setMaximumWidth(200);
    eFind->installEventFilter(this);
    sFind->setBuddy(eFind);
    sFindResult = new QLabel(findBar);
    sFindResult->setObjectName("sFindResult");
    auto *findRow = new QHBoxLayout(findBar);
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(sFind);
    findRow->addWidget(eFind);
    findRow->addWidget(sFindResult, 1);
    findBar->hide();
    connect(eFind, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // Typing a new search clears the last result.
    connect(eFind, &QLineEdit::textEdited, sFindResult, &QLabel::clear);
    actFind = new QAction(this);
    actFind->setShortcut(QKeySequence::Find);
    actFindNext = new QAction(this);
    actFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    for (QAction *a : {actFind, actFindNext}) {
        // Both shortcuts fire only while the focus is on this page or one of its children.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setShortcutVisibleInContextMenu(true);
        addAction(a);
    }
    connect(actFind, &QAction::triggered, this, [this] { openFind(); });
    connect(actFindNext, &QAction::triggered, this, [this] { findNext(); });

    auto *info = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{sSoftwareVersionCaption, sSoftwareVersionDisp,
                                                      sLastWriteTimeCaption, sLastWriteTime, sDeviceSnCaption,
                                                      sDeviceSnDisp})
        info->addWidget(w);
    info->addStretch();
    info->addWidget(bChBatchSet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addWidget(sFreqBand);
    layout->addWidget(findBar);
    layout->addWidget(StringGrid1, 1);
}

QString ChannelPage::caption() const { return MainText(25); }

void ChannelPage::retranslate()
{
    // Headings come from the column table, so a change of language redraws them.
    for (int c = 0; c < kColumns; ++c)
        StringGrid1->setCellText(0, c, MainText(Column(kChannelGridCells, c).heading));
    sSoftwareVersionCaption->setText(MainText(174));
    sLastWriteTimeCaption->setText(MainText(175));
    sDeviceSnCaption->setText(MainText(179));
    sTiShi_0->setText(MainText(216));
    sTiShi_0->adjustSize();
    bChBatchSet->setText(MainText(169));
    sFind->setText(MainText(kTextFindLabel));
    eFind->setPlaceholderText(MainText(kTextFindPlaceholder));
    sFindResult->clear();
    actFind->setText(MainText(kTextMenuFind));
    actFindNext->setText(MainText(kTextMenuFindNext));
    // The signal number list is not refilled here; openEditor rebuilds it for each channel.
    RefillList(cbChInfor_Pow, ChannelListItems(kColPower));
    RefillList(cbChInfor_Bandwidth, ChannelListItems(kColBandwidth));
    RefillList(cbChInfor_SCN, ChannelListItems(kColScan));
    RefillList(cbChInfor_BusyFit, ChannelListItems(kColBusy));
    RefillList(cbChInforSignalSys, ChannelListItems(kColSignalSystem));
}

// Row 0 is the heading row and never counts as in use.
bool ChannelPage::rowInUse(int row) const { return IsChannelInUse(session_.state().data, row) && row >= 1; }

void ChannelPage::StringGridUpdataRow(int ch)
{
    // Row 0 and rows past the table are ignored.
    if (ch < 1 || ch > kChannelCount)
        return;
    ++rowsDrawn_;
    // Column 0 is left as it is.
    for (int c = 1; c < kColumns; ++c)
        StringGrid1->setCellText(ch, c, ChannelCellText(session_.state().data, ch, c));
}

void ChannelPage::changed(const ProjectChange &change)
{
    const RadioData &d = session_.state().data;
    for (int ch = 1; ch <= kChannelCount; ++ch)
        if (change.touches(d.channels[ch], d) || change.touches(d.channelBits[ch / 8], d))
            StringGridUpdataRow(ch);
    // The firmware version shown above the table.
    if (change.touches(d.firmwareVersion, d))
        sSoftwareVersionDisp->setText(DecodeGbkField(d.firmwareVersion, 12));
}

bool ChannelPage::showChange(const ProjectChange &change)
{
    const RadioData &d = session_.state().data;
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        if (change.touches(d.channels[ch], d) || change.touches(d.channelBits[ch / 8], d)) {
            // Moves the current cell to the first channel the change touches, keeping the column
            // but never column 0, and returns true; it returns false when no channel is touched.
            StringGrid1->setCurrentGridCell(ch, std::max(StringGrid1->currentGridColumn(), 1));
            StringGrid1->scrollTo(StringGrid1->currentIndex());
            return true;
        }
    }
    return false;
}

void ChannelPage::copySelectedRows()
{
    const auto selected = StringGrid1->selectedGridRows();
    const int first = selected.first, last = selected.second;
    // A first row below 1 means no channel rows are selected.
    if (first >= 1)
        QGuiApplication::clipboard()->setText(CopyChannelRows(session_.state().data, first, last));
}

void ChannelPage::pasteAtCurrentRow()
{
    const int row = StringGrid1->currentGridRow();
    const QString text = QGuiApplication::clipboard()->text();
    // Nothing is pasted without a current channel row or clipboard text.
    if (row < 1 || text.isEmpty())
        return;
    const PasteReport report = session_.project.edit(TextStepName(kTextPasteStep), [&](ProgramState &s) {
        return PasteChannelRows(s, row, text);
    });
    // Warns only when the paste reported an error or skipped rows.
    if (!report.error.isEmpty() || !report.skipped.empty())
        QMessageBox::warning(this, MainText(0), PasteReportText(report));
}

void ChannelPage::cutSelectedRows()
{
    const auto selected = StringGrid1->selectedGridRows();
    const int first = selected.first, last = selected.second;
    if (first < 1)
        return;
    copySelectedRows();
    const std::string name = TextStepName(kTextCutRowsStep, {first, last});
    session_.project.edit(name, [&](ProgramState &s) {
        for (int ch = first; ch <= last; ++ch)
            AssignChannelCell(s, ch, kColRx, QString());
    });
}

// ---- row operations ----------------------------------------------------------

void ChannelPage::insertRow()
{
    // The open editor stores into its row before the rows shift.
    StringGrid1->finishEdit();
    const int row = StringGrid1->currentGridRow();
    if (row < 1)
        return;
    const bool inserted = session_.project.edit(TextStepName(kTextInsertRowStep, {row}),
                                                [&](ProgramState &s) { return InsertChannelRow(s.data, row); });
    // InsertChannelRow returns false when the table has no room; nothing changes and the user is
    // told.
    if (!inserted) {
        QMessageBox::warning(this, MainText(0), MainText(kTextInsertTableFull));
        return;
    }
    StringGrid1->clearSelection();
    // The column is kept at 1 or more so that the current cell never lands on the heading column.
    StringGrid1->setCurrentGridCell(row, std::max(StringGrid1->currentGridColumn(), 1));
}

void ChannelPage::deleteSelectedRows()
{
    StringGrid1->finishEdit();
    const auto selected = StringGrid1->selectedGridRows();
    const int first = selected.first, last = selected.second;
    if (first < 1)
        return;
    // The column is read before the delete so that the current cell can return to it at the first
    // deleted row.
    const int column = std::max(StringGrid1->currentGridColumn(), 1);
    session_.project.edit(TextStepName(kTextDeleteRowsStep, {first, last}),
                          [&](ProgramState &s) { return DeleteChannelRows(s.data, first, last); });
    StringGrid1->clearSelection();
    StringGrid1->setCurrentGridCell(first, column);
}

void ChannelPage::moveSelectedRows(int by)
{
    StringGrid1->finishEdit();
    const auto selected = StringGrid1->selectedGridRows();
    const int first = selected.first, last = selected.second;
    if (first < 1)
        return;
    const int step = by < 0 ? kTextMoveUpStep : kTextMoveDownStep;
    const bool moved = session_.project.edit(TextStepName(step, {first, last}), [&](ProgramState &s) {
        // Any negative `by` moves one row up and any other value moves one row down.
        return MoveChannelRows(s.data, first, last, by < 0 ? -1 : 1);
    });
    // When the move is refused, the selection stays as it was.
    if (!moved)
        return;
    // The selection and the current cell go with the rows.
    QItemSelectionModel *selection = StringGrid1->selectionModel();
    QItemSelection next;
    const int shift = by < 0 ? -1 : 1;
    // Each selected range shifts by one row: rows 3 to 5 moved up become 2 to 4.
    for (const QItemSelectionRange &r : selection->selection())
        next.select(StringGrid1->model()->index(r.top() + shift, r.left()),
                    StringGrid1->model()->index(r.bottom() + shift, r.right()));
    const QModelIndex current = StringGrid1->currentIndex();
    // NoUpdate moves the current cell without touching the selection, which the next call
    // replaces.
    selection->setCurrentIndex(StringGrid1->model()->index(current.row() + shift, current.column()),
                               QItemSelectionModel::NoUpdate);
    selection->select(next, QItemSelectionModel::ClearAndSelect);
    StringGrid1->scrollTo(StringGrid1->currentIndex());
}

void ChannelPage::sortChannels(ChannelSortKey key)
{
    StringGrid1->finishEdit();
    // Any key other than Name is named as the receive-frequency sort step.
    const int step = key == ChannelSortKey::Name ? kTextSortNameStep : kTextSortRxStep;
    session_.project.edit(TextStepName(step), [&](ProgramState &s) { return SortChannels(s.data, key); });
}

bool ChannelPage::rowKey(QKeyEvent *event)
{
    // The keypad modifier is dropped, so keypad arrows, Insert and Delete act like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::AltModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        moveSelectedRows(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Insert) {
        insertRow();
        return true;
    }
    // Delete on whole rows deletes them; in a single cell it empties the
    // cell as emptying its editor would (an emptied receive frequency
    // deletes the channel and keeps its row; a list cell stays).
    if (mods == Qt::NoModifier && key == Qt::Key_Delete) {
        // If whole rows are selected they are deleted; otherwise only the current cell is emptied.
        if (!StringGrid1->selectionModel()->selectedRows().isEmpty())
            deleteSelectedRows();
        else
            StringGrid1->clearCell();
        return true;
    }
    // Returning false leaves every other key to the grid.
    return false;
}

void ChannelPage::addRowMenu(QMenu *menu)
{
    const auto selected = StringGrid1->selectedGridRows();
    const int first = selected.first, last = selected.second;
    auto add = [&](int text, const QKeySequence &keys, bool enabled, std::function<void()> run) {
        QAction *a = menu->addAction(MainText(text));
        a->setShortcut(keys);
        a->setShortcutVisibleInContextMenu(true);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, std::move(run));
    };
    const bool rows = first >= 1;
    add(kTextMenuInsertRow, QKeySequence(Qt::Key_Insert), rows, [this] { insertRow(); });
    add(kTextMenuDeleteRows, QKeySequence(Qt::Key_Delete), rows, [this] { deleteSelectedRows(); });
    // Up is disabled when channel 1 is selected, and Down is disabled when the last channel is
    // selected.
    add(kTextMenuMoveUp, QKeySequence(Qt::ALT | Qt::Key_Up), rows && first > 1, [this] { moveSelectedRows(-1); });
    add(kTextMenuMoveDown, QKeySequence(Qt::ALT | Qt::Key_Down), rows && last < kChannelCount,
        [this] { moveSelectedRows(1); });
    menu->addSeparator();
    // Sorting needs no selection, so it is always enabled.
    add(kTextMenuSortRx, {}, true, [this] { sortChannels(ChannelSortKey::RxFrequency); });
    add(kTextMenuSortName, {}, true, [this] { sortChannels(ChannelSortKey::Name); });
    menu->addSeparator();
    menu->addAction(actFind);
    menu->addAction(actFindNext);
}

// ---- Find --------------------------------------------------------------------

void ChannelPage::openFind()
{
    findBar->show();
    eFind->setFocus(Qt::ShortcutFocusReason);
    eFind->selectAll();
}

void ChannelPage::findNext()
{
    const QString text = eFind->text().trimmed();
    if (text.isEmpty()) {
        sFindResult->setText(MainText(kTextFindEmpty));
        // An empty search shows a prompt and puts the focus back in the box.
        openFind();
        return;
    }
    findBar->show();
    StringGrid1->finishEdit(); // an open cell stores first: it may be what is found
    // The current row, or 0 when there is none, is passed as the starting point; a result of 0
    // means no channel matched.
    const int channel = FindChannel(session_.state().data, text, std::max(StringGrid1->currentGridRow(), 0));
    if (channel == 0) {
        sFindResult->setText(MainText(kTextFindNotFound).arg(text));
        return;
    }
    sFindResult->clear();
    // The model's row and column are each one less than the grid's numbers: channel 17 in grid
    // column 4 is model index (16, 3).
    const QModelIndex at = StringGrid1->model()->index(channel - 1, std::max(StringGrid1->currentGridColumn(), 1) - 1);
    // The whole found row is selected and made current.
    StringGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    StringGrid1->scrollTo(at);
}

void ChannelPage::load()
{
    const ProgramState &s = session_.state();
    const BandLimits &l = s.limits;
    auto f = [](std::uint32_t hz) { return QString::fromStdString(ChannelFreqText(hz)); };
    // Each band shows its Tx and Rx limits, formatted as channel frequencies.
    sFreqBand->setText(QStringLiteral("U[Tx:%1-%2   Rx:%3-%4]     V[Tx:%5-%6   Rx:%7-%8]")
                           .arg(f(l.uhfTxMin), f(l.uhfTxMax), f(l.uhfRxMin), f(l.uhfRxMax), f(l.vhfTxMin),
                                f(l.vhfTxMax), f(l.vhfRxMin), f(l.vhfRxMax)));
    sSoftwareVersionDisp->setText(DecodeGbkField(s.data.firmwareVersion, 12));
    const IdentityValues &id = s.identity;
    // The numbers are not zero-padded, so minute 7 shows as "7".
    sLastWriteTime->setText(
        QStringLiteral("%1-%2-%3  %4:%5").arg(id.year).arg(id.month).arg(id.day).arg(id.hour).arg(id.minute));
    sDeviceSnDisp->setText(DecodeGbkField(id.serialNumber, sizeof id.serialNumber));
    // Painting is held off while every row is redrawn, then done once.
    StringGrid1->setUpdatesEnabled(false);
    for (int ch = 1; ch <= kChannelCount; ++ch)
        StringGridUpdataRow(ch);
    StringGrid1->setUpdatesEnabled(true);
}

void ChannelPage::rebuildSignalNumbers(unsigned system)
{
    // Each signalling system has its own numbers, so the list is rebuilt for each system.
    cbChInforSignalNo->clear();
    cbChInforSignalNo->addItems(ChannelListItems(kColSignalNumber, system));
}

QWidget *ChannelPage::openEditor(int row, int column)
{
    const RadioData &d = session_.state().data;
    // Only the receive frequency of an empty row can be typed (it creates
    // the channel).
    if (column != kColRx && !IsChannelInUse(d, row))
        return nullptr;
    const ChannelEntry &e = d.channels[row];
    const QString cellText = StringGrid1->cellText(row, column);
    switch (column) {
    case kColRx:
    case kColTx:
        Edit_ChFreq->setText(cellText);
        Edit_ChFreq->selectAll();
        return Edit_ChFreq;
    case kColDecode:
    case kColEncode:
        // findText gives -1 for a tone that is not in the list, and the edit text still shows the
        // stored tone.
        ComboBox1->setCurrentIndex(ComboBox1->findText(cellText));
        ComboBox1->setEditText(cellText);
        ComboBox1->lineEdit()->selectAll();
        return ComboBox1;
    case kColPower:
        cbChInfor_Pow->setCurrentIndex(PowerListIndex(PowerOf(e)));
        return cbChInfor_Pow;
    case kColBandwidth:
        // Index 1 means wide and index 0 means narrow.
        cbChInfor_Bandwidth->setCurrentIndex(WideOf(e) ? 1 : 0);
        return cbChInfor_Bandwidth;
    case kColScan:
        cbChInfor_SCN->setCurrentIndex(ScanAddOf(e) ? 1 : 0);
        return cbChInfor_SCN;
    case kColBusy:
        cbChInfor_BusyFit->setCurrentIndex(BusyListIndex(BusyLockOf(e)));
        return cbChInfor_BusyFit;
    case kColSignalSystem:
        cbChInforSignalSys->setCurrentIndex(SignalSystemListIndex(SignalSystemOf(e)));
        return cbChInforSignalSys;
    case kColSignalNumber:
        // Only a channel with a signalling system has a number to choose.
        if (SignalSystemOf(e) == kSignalOff || SignalNumberCount(SignalSystemOf(e)) == 0)
            return nullptr;
        rebuildSignalNumbers(SignalSystemOf(e));
        cbChInforSignalNo->setCurrentIndex(SignalNumberListIndex(e));
        return cbChInforSignalNo;
    case kColName:
        Edit_ChName->setText(cellText);
        Edit_ChName->selectAll();
        return Edit_ChName;
    default:
        return nullptr;
    }
}

void ChannelPage::storeFrom(QWidget *editor, int row, int column)
{
    // The editor's text, or the position chosen in a list, goes through the
    // cell's one store rule, the same that `vkt410-cli set`, paste and the
    // import use.
    const QString text = Grid::EditorText(editor);
    // The revision is taken before the edit so that an edit which changes nothing can be detected
    // below.
    const std::uint64_t revision = session_.project.revision();
    const AssignResult r = session_.project.edit(
        CellStepName(row, column), [&](ProgramState &s) { return AssignChannelCell(s, row, column, text); });
    // Only the frequency editor gets an error message; other cells just keep their stored value.
    if (!r.ok && editor == Edit_ChFreq) {
        // Not a frequency ("145."): the stored value stays, and the user is
        // told once the focus has settled where it was going.
        QTimer::singleShot(0, this, [this, text] { ShowFrequencyError(this, text); });
    }
    // The hint is shown or hidden only when the text parses as a tone.
    if (editor == ComboBox1 && ParseToneText(text.toStdString())) {
        if (HasNonstandardTone(session_.state().data, row, column == kColEncode)) {
            // Places the hint 50 pixels right of and 20 pixels below the tone box's corner, in
            // page coordinates.
            const QPoint at = ComboBox1->mapTo(this, QPoint(50, 20));
            sTiShi_0->move(at);
            sTiShi_0->show();
            sTiShi_0->raise();
        } else {
            sTiShi_0->hide();
        }
    }
    // A text the rules put back to the stored value changes no byte, so
    // the document redraws nothing: the row shows the stored value again.
    if (session_.project.revision() == revision)
        StringGridUpdataRow(row);
}

bool ChannelPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sTiShi_0 && event->type() == QEvent::MouseButtonPress) {
        sTiShi_0->hide();
        // Returns false so the press still reaches the label after it is hidden.
        return false;
    }
    // Esc in the Find box closes it and goes back to the table.
    if (watched == eFind && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        findBar->hide();
        StringGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // All other events go to the page's base filter.
    return EditorPage::eventFilter(watched, event);
}

} // namespace vkt
