/*
 * A modal window for editing the adjustment record held in the shared ProgramState. It shows three
 * grids of calibration points, line edits for single settings, and combo boxes for list values.
 * Every edit goes through change(), which snapshots the whole record, applies the edit, and pushes
 * an AdjustmentStep onto the window's own undo stack only when some byte differs.
 * ShowAdjustmentData then redraws every widget from the record. File buttons load and save .Dvfa
 * files, and the exchange buttons run a TProgramDialog over the shared port and serial line.
 * endEdits runs before each command so that text still being typed is stored first.
 */
#include "adjustment_dialog.h"

#include "channel_edit.h"
#include "exchange.h"
#include "field_widgets.h"
#include "localisation.h"
#include "message_dialogs.h"
#include "program_dialog.h"
#include "project_file.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace vkt {

namespace {

// Builds a QString from UTF-8 text. The string_view overload passes the length, so its text need
// not end in a null character.
QString Zh(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
QString Zh(const char *text) { return QString::fromUtf8(text); }

constexpr int kRowHeight = 20;
const QString kFileFilter = QStringLiteral("Dorvi File(*.Dvfa)");

QString ChooseFile(QWidget *parent, bool save)
{
    QFileDialog dialog(parent, Zh(save ? "保存" : "打开"), QString(), kFileFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets kAdjustmentExtension added.
    dialog.setDefaultSuffix(QString::fromLatin1(kAdjustmentExtension));
    // An empty string means the user cancelled, and every caller treats it as nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Not auto-default, so Enter, which opens and closes grid editors here, does not also press a
    // button of the window.
    b->setAutoDefault(false);
    return b;
}

QLabel *Label(QWidget *parent, const QString &text)
{
    return new QLabel(text, parent);
}

// Compares the whole record byte for byte; change() uses this to decide whether anything moved.
bool SameValues(const AdjustmentData &a, const AdjustmentData &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One change of the adjustment values: the whole 411-byte record before and
// after, so undo puts every byte back. The step is done already when it is
// pushed.
class AdjustmentStep : public QUndoCommand {
public:
    // put writes a record back into the window and redraws it. Both snapshots are held by the step
    // itself.
    AdjustmentStep(const QString &name, const AdjustmentData &before, const AdjustmentData &after,
                   std::function<void(const AdjustmentData &)> put)
        : QUndoCommand(name), before_(before), after_(after), put_(std::move(put))
    {
    }
    void undo() override { put_(before_); }
    // QUndoStack::push calls redo at once, but change() has already applied the values. done_
    // therefore makes that first call only mark the step, and later redos put the after values
    // back.
    void redo() override
    {
        if (done_)
            put_(after_);
        done_ = true;
    }

private:
    AdjustmentData before_, after_;
    std::function<void(const AdjustmentData &)> put_;
    bool done_ = false;
};

} // namespace

// Builds every widget, wires each edit to change() through the grids' editing hooks and the
// setting edits, and lays everything out. Only at the end does it fill the widgets from
// state_.adjustment.
TAdjustmentDlg::TAdjustmentDlg(ProgramState &state, PortSelection &ports, SerialLine &line, QWidget *parent)
    : QDialog(parent), state_(state), ports_(ports), line_(line)
{
    setObjectName("TAdjustmentDlg");
    setModal(true);
    setWindowTitle(Zh("调试"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The file choosers are held as members, and bOpenClick and bSaveClick call them only when
    // they are set.
    chooseOpenFile = [this] { return ChooseFile(this, false); };
    chooseSaveFile = [this] { return ChooseFile(this, true); };

    sgAPC = makeGrid(AdjTable::Apc, "sgAPC", {30, 70, 50, 50, 50},
                     {Zh("序号"), Zh("频率"), Zh("高功率"), Zh("中功率"), Zh("低功率")});
    sgTUNE = makeGrid(AdjTable::Tune, "sgTUNE", {30, 70, 50}, {Zh("序号"), Zh("频率"), Zh("调谐")});
    sgSQ = makeGrid(AdjTable::Sq, "sgSQ", {30, 70, 35, 45, 45, 60},
                    {Zh("序号"), Zh("频点以下"), Zh("SQ"), Zh("噪声"), Zh("窄带SQ"), Zh("窄带噪声")});

    // Each grid has a single line edit for its frequency column and one combo box per list kind,
    // shared by all its rows. openEditor hands out the matching one.
    eApcFreq = sgAPC->addLineEdit("eApcFreq");
    eFreq = sgTUNE->addLineEdit("eFreq");
    eSqFreq = sgSQ->addLineEdit("eSqFreq");
    cbApcValue = sgAPC->addList("cbApcValue");
    cbTuneValue = sgTUNE->addList("cbTuneValue");
    cbSqValue = sgSQ->addList("cbSqValue");
    cbSqNoise = sgSQ->addList("cbSqNoise");
    const auto fill = [](QComboBox *box, AdjCell kind) {
        for (const std::string &item : AdjListItems(kind))
            box->addItem(QString::fromStdString(item));
    };
    fill(cbApcValue, AdjCell::Value);
    fill(cbTuneValue, AdjCell::Value);
    fill(cbSqValue, AdjCell::SqOffset);
    fill(cbSqNoise, AdjCell::SqNoise);
    setUpEditing(sgAPC, AdjTable::Apc, eApcFreq);
    setUpEditing(sgTUNE, AdjTable::Tune, eFreq);
    setUpEditing(sgSQ, AdjTable::Sq, eSqFreq);

    // Batch change of the APC power columns.
    auto *batch = new QHBoxLayout;
    batch->addWidget(Label(this, Zh("批量增减 -->")));
    // The struct holds references to the member pointers, so assigning s.del and s.add in the loop
    // sets bApcHigh_del and the rest. Columns 2, 3 and 4 are the APC grid's three power columns,
    // as its headings name them.
    const struct {
        QPushButton *&del, *&add;
        const char *delName, *addName;
        int column;
    } steps[] = {{bApcHigh_del, bApcHigh_add, "bApcHigh_del", "bApcHigh_add", 2},
                 {bApcMid_del, bApcMid_add, "bApcMid_del", "bApcMid_add", 3},
                 {bApcLow_del, bApcLow_add, "bApcLow_del", "bApcLow_add", 4}};
    for (const auto &s : steps) {
        s.del = Button(this, s.delName, QStringLiteral("-"));
        s.add = Button(this, s.addName, QStringLiteral("+"));
        s.del->setFixedWidth(24);
        s.add->setFixedWidth(24);
        const int column = s.column;
        // column is copied into each lambda, so the lambdas keep their values after the steps
        // array goes out of scope.
        connect(s.del, &QPushButton::clicked, this, [this, column] { stepApc(column, -1); });
        connect(s.add, &QPushButton::clicked, this, [this, column] { stepApc(column, 1); });
        batch->addWidget(s.del);
        batch->addWidget(s.add);
    }
    batch->addStretch();

    // Single settings: wide group, narrow group, the rest.
    const auto settings = AdjSettings();
    auto *wide = new QGroupBox(Zh("宽带"), this);
    auto *narrow = new QGroupBox(Zh("窄带"), this);
    auto *other = new QGroupBox(this);
    auto *wideForm = new QGridLayout(wide);
    auto *narrowForm = new QGridLayout(narrow);
    auto *otherForm = new QGridLayout(other);
    // One line edit per AdjSettings entry, pushed in order so that settingEdits[i] matches
    // AdjSettings()[i]. storeSetting and ShowAdjustmentData rely on this.
    for (std::size_t i = 0; i < settings.size(); ++i) {
        const AdjSetting &s = settings[i];
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(s.name.data(), qsizetype(s.name.size())));
        edit->setFixedWidth(45);
        // The filter drops keys that AdjSettingKeyPasses refuses, and hands undo keys to the
        // window once the edit has nothing of its own to undo.
        edit->installEventFilter(this);
        const int index = int(i);
        const std::size_t maxLength = s.maxLength;
        // textEdited fires only for the user's typing, so the setText calls in ShowAdjustmentData
        // are not cut again. After a cut, the cursor goes back to the end.
        connect(edit, &QLineEdit::textEdited, this, [edit, maxLength](const QString &text) {
            const QString cut = QString::fromStdString(CutAdjSettingText(text.toStdString(), maxLength));
            if (cut != text) {
                edit->setText(cut);
                edit->end(false);
            }
        });
        // The value is stored when editing finishes, not on each keystroke, so one finished entry
        // becomes one undo step.
        connect(edit, &QLineEdit::editingFinished, this, [this, index] { storeSetting(index); });
        settingEdits.push_back(edit);

        QString caption = Zh(s.caption);
        QGridLayout *form = otherForm;
        int row = 0;
        // The record offset picks the group and row. Below 380 it is the wide group at row offset
        // - 372, so offset 375 lands on row 3. Below 388 it is the narrow group at row offset -
        // 380. Otherwise it is the third group at row i - 16, counted from the setting's place in
        // the list.
        if (s.offset < 380) {
            form = wideForm;
            row = s.offset - 372;
        } else if (s.offset < 388) {
            form = narrowForm;
            row = s.offset - 380;
        } else {
            row = int(i) - 16;
            if (s.offset >= 395 && s.offset <= 398)
                caption = Zh("待机电压 ") + caption;
            else if (s.offset >= 399 && s.offset <= 402)
                caption = Zh("发射电压 ") + caption;
        }
        form->addWidget(Label(this, caption), row, 0);
        form->addWidget(edit, row, 1);
        QString hint;
        // Range hints are shown only for these offsets, in a third column on the same row.
        if (s.offset >= 388 && s.offset <= 390)
            hint = QStringLiteral("[0-127]");
        else if (s.offset == 393 || s.offset == 394)
            hint = QStringLiteral("[0-255]");
        else if (s.offset == 404 || s.offset == 405)
            hint = QStringLiteral("[0-31]");
        if (!hint.isEmpty())
            form->addWidget(Label(this, hint), row, 2);
    }

    // Lists: the two hidden narrow-band offsets and the brightness.
    auto *brightness = new QGroupBox(Zh("液晶亮度"), this);
    auto *brightnessForm = new QGridLayout(brightness);
    const auto lists = AdjLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const AdjList &l = lists[i];
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(l.name.data(), qsizetype(l.name.size())));
        for (int n = 0; n < l.count; ++n)
            box->addItem(QString::fromStdString(AdjListItemText(l, n)));
        const int index = int(i);
        // activated is emitted only when the user picks an item, so setCurrentIndex in
        // ShowAdjustmentData records no step. The list is looked up by its index each time the
        // signal fires.
        connect(box, &QComboBox::activated, this, [this, index](int position) {
            const AdjList &list = AdjLists()[std::size_t(index)];
            change(Zh(list.caption),
                   [&](AdjustmentData &adj) { StoreAdjListValueIndex(adj, list, position); });
        });
        // The hidden boxes are kept too, so indices in settingLists match AdjLists() for
        // ShowAdjustmentData.
        settingLists.push_back(box);
        if (l.visible) {
            // The label opens a new row, and the box goes on that same row, rowCount() - 1.
            brightnessForm->addWidget(Label(this, Zh(l.caption)), brightnessForm->rowCount(), 0);
            brightnessForm->addWidget(box, brightnessForm->rowCount() - 1, 1);
        } else {
            box->hide();
        }
    }

    auto *note = new QGroupBox(this);
    auto *noteLayout = new QVBoxLayout(note);
    for (const char *line : {"本对话框中，除了以下列出的几点，", "其他输入框的范围均为 0~255",
                             "* CTC DCS频偏的范围为 0~63", "* 频偏的范围为 0~127"})
        noteLayout->addWidget(Label(this, Zh(line)));

    sCurBatt = new QLabel(this);
    sCurBatt->setObjectName("sCurBatt");
    sCurVox = new QLabel(this);
    sCurVox->setObjectName("sCurVox");
    auto *status = new QGridLayout;
    status->addWidget(Label(this, Zh("当前电压值")), 0, 0);
    status->addWidget(sCurBatt, 0, 1);
    status->addWidget(Label(this, Zh("当前声控值")), 1, 0);
    status->addWidget(sCurVox, 1, 1);

    bNew = Button(this, "bNew", Zh("新建"));
    bOpen = Button(this, "bOpen", Zh("打开"));
    bSave = Button(this, "bSave", Zh("保存"));
    bRead = Button(this, "bRead", Zh("读取"));
    bWrite = Button(this, "bWrite", Zh("写入"));
    bAllWrite = Button(this, "bAllWrite", Zh("全写"));
    Read1846Status = Button(this, "Read1846Status", Zh("读机子状态"));
    OKBtn = Button(this, "OKBtn", Zh("确定"));
    // OK is created but hidden. Edits are already stored, so CancelBtn is the way out.
    OKBtn->hide();
    CancelBtn = Button(this, "CancelBtn", Zh("关闭"));

    // The window's own undo: Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z anywhere in it,
    // and two buttons. What is being typed is stored first, so it is the
    // step taken back.
    undoStack = new QUndoStack(this);
    bUndo = Button(this, "bUndo", Zh("撤销"));
    bRedo = Button(this, "bRedo", Zh("重做"));
    actUndo = new QAction(Zh("撤销"), this);
    actUndo->setObjectName("actUndo");
    actUndo->setShortcut(QKeySequence::Undo);
    actRedo = new QAction(Zh("重做"), this);
    actRedo->setObjectName("actRedo");
    actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // WindowShortcut, with the actions added to the window, makes the keys work whichever child
    // has focus. eventFilter hands the keys over from the edits.
    for (QAction *a : {actUndo, actRedo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    // endEdits first stores an open edit as its own step, so undo takes back that edit rather than
    // the step before it.
    connect(actUndo, &QAction::triggered, this, [this] {
        endEdits();
        undoStack->undo();
    });
    connect(actRedo, &QAction::triggered, this, [this] {
        endEdits();
        undoStack->redo();
    });
    // The buttons trigger the actions, so both routes end the edits before undoing.
    connect(bUndo, &QPushButton::clicked, actUndo, &QAction::trigger);
    connect(bRedo, &QPushButton::clicked, actRedo, &QAction::trigger);
    // indexChanged follows every push, undo and redo, which keeps the buttons and their tooltips
    // current.
    connect(undoStack, &QUndoStack::indexChanged, this, [this] { updateUndoButtons(); });
    connect(bNew, &QPushButton::clicked, this, &TAdjustmentDlg::bNewClick);
    connect(bOpen, &QPushButton::clicked, this, &TAdjustmentDlg::bOpenClick);
    connect(bSave, &QPushButton::clicked, this, &TAdjustmentDlg::bSaveClick);
    connect(bRead, &QPushButton::clicked, this, &TAdjustmentDlg::bReadClick);
    connect(bWrite, &QPushButton::clicked, this, &TAdjustmentDlg::bWriteClick);
    connect(bAllWrite, &QPushButton::clicked, this, &TAdjustmentDlg::bAllWriteClick);
    connect(Read1846Status, &QPushButton::clicked, this, &TAdjustmentDlg::Read1846StatusClick);
    // Every edit is already stored: the window only closes.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Layout: the three tables across the top, the settings below.
    auto *apcColumn = new QVBoxLayout;
    apcColumn->addWidget(sgAPC);
    apcColumn->addLayout(batch);
    auto *tables = new QHBoxLayout;
    tables->addLayout(apcColumn);
    tables->addWidget(sgTUNE, 0, Qt::AlignTop);
    tables->addWidget(sgSQ, 0, Qt::AlignTop);
    auto *commands = new QVBoxLayout;
    for (QPushButton *b : {bNew, bOpen, bSave, bRead, bWrite, bAllWrite, Read1846Status, CancelBtn})
        commands->addWidget(b);
    auto *undoRow = new QHBoxLayout;
    undoRow->addWidget(bUndo);
    undoRow->addWidget(bRedo);
    commands->addLayout(undoRow);
    commands->addLayout(status);
    commands->addStretch();
    tables->addLayout(commands);
    auto *lower = new QHBoxLayout;
    lower->addWidget(wide, 0, Qt::AlignTop);
    lower->addWidget(narrow, 0, Qt::AlignTop);
    lower->addWidget(other, 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    right->addWidget(brightness);
    right->addWidget(note);
    right->addStretch();
    lower->addLayout(right);
    // The window is taller than many laptop screens: its contents scroll
    // when the screen has less room than they need.
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->addLayout(tables);
    inner->addLayout(lower);
    inner->addWidget(OKBtn);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // adjustSize gives the content its natural size, which the window size is then worked out
    // from.
    content->adjustSize();
    // Example: content of 900 by 1000 wants 904 by 1004. With 1920 by 1040 available, the room is
    // 1880 by 960. The height is over, so the width grows by the scroll bar's width and the height
    // is cut to 960.
    QSize size = content->size() + QSize(4, 4);
    if (const QScreen *s = screen()) {
        const QSize room = s->availableGeometry().size() - QSize(40, 80);
        if (size.height() > room.height()) // room for the vertical scroll bar
            size.rwidth() += scroll->verticalScrollBar()->sizeHint().width();
        size = size.boundedTo(room);
    }
    resize(size);

    // The record is shown only once every widget exists.
    ShowAdjustmentData();
    updateUndoButtons();
}

TAdjustmentDlg::~TAdjustmentDlg()
{
    // Any grid editor still open is closed first.
    sgAPC->endEditing();
    sgTUNE->endEditing();
    sgSQ->endEditing();
    // Disconnecting keeps editingFinished, which an edit with focus may emit as the window goes,
    // from reaching storeSetting and change() during teardown.
    for (QLineEdit *edit : settingEdits)
        edit->disconnect(this);
    // The steps are dropped with the window; nothing is redrawn on the way.
    undoStack->disconnect(this);
}

Grid *TAdjustmentDlg::makeGrid(AdjTable table, const char *name, std::initializer_list<int> widths,
                               const QStringList &headings)
{
    // Row 0 is the heading row, so a table of AdjPoints points takes AdjPoints + 1 rows.
    auto *grid = new Grid(AdjPoints(table) + 1, AdjColumns(table), this);
    grid->setObjectName(name);
    int c = 0;
    for (int w : widths)
        grid->setColumnSize(c++, w);
    // The frequency column keeps its width unless a nine-character
    // frequency would not fit in the font in use.
    const int frequencyWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("000.00000")) + 8;
    if (grid->columnSize(1) < frequencyWidth)
        grid->setColumnSize(1, frequencyWidth);
    for (int r = 0; r <= AdjPoints(table); ++r)
        grid->setRowSize(r, kRowHeight);
    grid->setHeadings(headings);
    // This runs after the fixed widths are set, so a heading longer than its column still fits.
    grid->widenToHeadings();
    // Column 0 numbers the points from 1.
    for (int r = 1; r <= AdjPoints(table); ++r)
        grid->setCellText(r, 0, QString::number(r));
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the fixed size covers column 0, the header lengths and the frame
    // on both sides, so every cell shows at once.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->columnSize(0) + grid->horizontalHeader()->length() + frame,
                       grid->rowSize(0) + grid->verticalHeader()->length() + frame);
    return grid;
}

void TAdjustmentDlg::setUpEditing(Grid *grid, AdjTable table, QLineEdit *freqEditor)
{
    freqEditor->installEventFilter(this);
    // Each user edit is passed through CorrectFrequencyText with the kAdjFreqMaxLength limit, and
    // the cursor goes back to the end.
    connect(freqEditor, &QLineEdit::textEdited, this, [freqEditor](const QString &text) {
        const QString corrected =
            QString::fromStdString(CorrectFrequencyText(text.toStdString(), kAdjFreqMaxLength));
        if (corrected != text)
            freqEditor->setText(corrected);
        freqEditor->end(false);
    });
    Grid::Editing editing;
    editing.open = [this, table](int row, int column) { return openEditor(table, row, column); };
    editing.store = [this, table](QWidget *editor, int row, int column) { storeFrom(table, editor, row, column); };
    // An editor opens on Enter or a leading digit, and only in columns that AdjKeyOpens allows.
    editing.keyOpens = [table](int, int column, const QString &key) {
        return AdjKeyOpens(table, column) && (key == QLatin1String("\r") || (!key.isEmpty() && key.front().isDigit()));
    };
    // A digit that opens a frequency editor is its first character.
    editing.keyTypes = [table](int, int column, const QString &) {
        return AdjCellKind(table, column) == AdjCell::Frequency;
    };
    editing.gesture = EditorGesture::Keys;
    grid->setEditing(std::move(editing));
}

Grid *TAdjustmentDlg::gridOf(AdjTable table) const
{
    switch (table) {
    case AdjTable::Apc: return sgAPC;
    case AdjTable::Tune: return sgTUNE;
    case AdjTable::Sq: return sgSQ;
    }
    // Not reached for the three tables; any other value gives nullptr.
    return nullptr;
}

QWidget *TAdjustmentDlg::openEditor(AdjTable table, int row, int column)
{
    const AdjCell kind = AdjCellKind(table, column);
    // Row 0 holds the headings, and columns of kind None are not editable, so neither gets an
    // editor.
    if (kind == AdjCell::None || row < 1 || row > AdjPoints(table))
        return nullptr;
    if (kind == AdjCell::Frequency) {
        // The cell's text is copied in and fully selected, so typing replaces it.
        QLineEdit *e = table == AdjTable::Apc ? eApcFreq : table == AdjTable::Tune ? eFreq : eSqFreq;
        e->setText(gridOf(table)->cellText(row, column));
        e->selectAll();
        return e;
    }
    // The SQ table has two list columns. Any of its list cells other than SqOffset uses the noise
    // list.
    QComboBox *box = table == AdjTable::Apc    ? cbApcValue
                     : table == AdjTable::Tune ? cbTuneValue
                     : kind == AdjCell::SqOffset ? cbSqValue
                                                 : cbSqNoise;
    // The box starts at the index of the value stored in the record, not at the cell's text.
    box->setCurrentIndex(AdjListIndex(state_.adjustment, table, row, column));
    return box;
}

void TAdjustmentDlg::storeFrom(AdjTable table, QWidget *editor, int row, int column)
{
    Grid *grid = gridOf(table);
    // The step is named by the column heading, a space, and the row number.
    const QString name = grid->cellText(0, column) + QLatin1Char(' ') + QString::number(row);
    if (auto *e = qobject_cast<QLineEdit *>(editor)) {
        const QString typed = e->text();
        AdjFreqStore result = AdjFreqStore::Stored;
        change(name, [&](AdjustmentData &adj) { result = StoreAdjFreqText(adj, table, row, typed.toStdString()); });
        // The warning is posted to the event loop, so it opens after the grid has finished storing
        // and closed its editor.
        if (result == AdjFreqStore::NotAFrequency)
            QTimer::singleShot(0, this, [this, typed] { ShowFrequencyError(this, typed); });
    } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const int index = box->currentIndex();
        change(name, [&](AdjustmentData &adj) { StoreAdjListIndex(adj, table, row, column, index); });
    }
    // Every value column of the row is rewritten from the record. The cell then shows what was
    // kept, or its old value when the text was refused.
    for (int c = 1; c < AdjColumns(table); ++c)
        grid->setCellText(row, c, QString::fromStdString(AdjCellText(state_.adjustment, table, row, c)));
}

void TAdjustmentDlg::showTable(AdjTable table)
{
    Grid *grid = gridOf(table);
    for (int r = 1; r <= AdjPoints(table); ++r)
        for (int c = 1; c < AdjColumns(table); ++c)
            grid->setCellText(r, c, QString::fromStdString(AdjCellText(state_.adjustment, table, r, c)));
}

// Redraws every grid cell, setting edit, list and both status labels from state_.adjustment. It
// only sets widgets from code, so it records no step.
void TAdjustmentDlg::ShowAdjustmentData()
{
    showTable(AdjTable::Apc);
    showTable(AdjTable::Tune);
    showTable(AdjTable::Sq);
    const auto settings = AdjSettings();
    for (std::size_t i = 0; i < settings.size(); ++i)
        settingEdits[i]->setText(QString::fromStdString(AdjSettingText(state_.adjustment, settings[i])));
    const auto lists = AdjLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        settingLists[i]->setCurrentIndex(AdjListValueIndex(state_.adjustment, lists[i]));
    sCurBatt->setText(QString::number(state_.adjustment.statusBattery));
    sCurVox->setText(QString::number(state_.adjustment.statusVox));
}

void TAdjustmentDlg::stepApc(int column, int delta)
{
    // An open editor is stored first, so its value becomes its own step before the batch step.
    sgAPC->finishEdit();
    change(Zh("批量增减 ") + sgAPC->cellText(0, column) + (delta > 0 ? QStringLiteral(" +") : QStringLiteral(" -")),
           [&](AdjustmentData &adj) { StepApcColumn(adj, column, delta); });
    // Only the stepped column is redrawn, rows 1 through kApcPoints.
    for (int r = 1; r <= kApcPoints; ++r)
        sgAPC->setCellText(r, column, QString::fromStdString(AdjCellText(state_.adjustment, AdjTable::Apc, r, column)));
}

void TAdjustmentDlg::storeSetting(int index)
{
    const AdjSetting &s = AdjSettings()[std::size_t(index)];
    QLineEdit *edit = settingEdits[std::size_t(index)];
    const QString typed = edit->text();
    // Named as the window labels it; the deviation groups say which band.
    QString name = Zh(s.caption);
    // Offsets below 380 take the wide group's name and those below 388 the narrow group's,
    // matching where the constructor placed them.
    if (s.offset < 380)
        name = Zh("宽带 ") + name;
    else if (s.offset < 388)
        name = Zh("窄带 ") + name;
    AdjSettingStore result = AdjSettingStore::Stored;
    change(name, [&](AdjustmentData &adj) { result = StoreAdjSettingText(adj, s, typed.toStdString()); });
    // Deferred like the frequency warning, so the box opens after the store has returned.
    if (result == AdjSettingStore::NotANumber)
        QTimer::singleShot(0, this, [this, typed] {
            QMessageBox::warning(this, windowTitle(), tr("\"%1\" is not a whole number.").arg(typed));
        });
    // The edit is rewritten from the record: accepted text is shown as stored, and refused text
    // gives way to the old value.
    edit->setText(QString::fromStdString(AdjSettingText(state_.adjustment, s)));
}

// Runs before every command. It closes open grid editors and stores the setting edit that has
// focus, because that edit's editingFinished has not fired yet.
void TAdjustmentDlg::endEdits()
{
    sgAPC->finishEdit();
    sgTUNE->finishEdit();
    sgSQ->finishEdit();
    for (std::size_t i = 0; i < settingEdits.size(); ++i)
        if (settingEdits[i]->hasFocus())
            storeSetting(int(i));
}

// Applies changeValues directly to the shared record. When any byte differs, it pushes a step
// holding the before and after copies. It returns whether anything changed, and callers use that
// to decide whether to redraw; an unchanged record pushes nothing.
bool TAdjustmentDlg::change(const QString &name, const std::function<void(AdjustmentData &)> &changeValues)
{
    const AdjustmentData before = state_.adjustment;
    changeValues(state_.adjustment);
    if (SameValues(before, state_.adjustment))
        return false;
    // The step's callback is putValues, so undo and redo both write the whole record and redraw
    // every widget.
    undoStack->push(new AdjustmentStep(name, before, state_.adjustment,
                                       [this](const AdjustmentData &values) { putValues(values); }));
    return true;
}

void TAdjustmentDlg::putValues(const AdjustmentData &values)
{
    state_.adjustment = values;
    ShowAdjustmentData();
}

void TAdjustmentDlg::updateUndoButtons()
{
    bUndo->setEnabled(undoStack->canUndo());
    bRedo->setEnabled(undoStack->canRedo());
    // The tooltip adds ": " and the step's name when there is a step; with none it is the command
    // alone.
    const auto named = [](const QString &command, const QString &step) {
        return step.isEmpty() ? command : command + QStringLiteral(": ") + step;
    };
    bUndo->setToolTip(named(Zh("撤销"), undoStack->undoText()));
    bRedo->setToolTip(named(Zh("重做"), undoStack->redoText()));
}

bool TAdjustmentDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // An edit takes Ctrl+Z and Ctrl+Y for its own typing; once it has
        // nothing of its own to take back, they are the window's.
        auto *key = static_cast<QKeyEvent *>(event);
        if (auto *e = qobject_cast<QLineEdit *>(watched)) {
            const bool undoKey = key->matches(QKeySequence::Undo);
            const bool redoKey = key->matches(QKeySequence::Redo) ||
                                 key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
                                 key->keyCombination() == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
            // Ignoring the override and filtering it out keeps the edit from claiming the key, so
            // Qt's shortcut handling runs the window's action instead.
            if ((undoKey && !e->isUndoAvailable()) || (redoKey && !e->isRedoAvailable())) {
                event->ignore();
                return true;
            }
        }
    }
    // Key presses into the frequency edits and setting edits are dropped unless their first
    // character passes the matching check.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // A key held with Ctrl (and Shift) is a command (Ctrl+Z, Ctrl+V),
        // which an edit never enters as a character: it is not filtered.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool command = mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!text.isEmpty() && !command) {
            const unsigned code = text.front().unicode();
            if (watched == eApcFreq || watched == eFreq || watched == eSqFreq) {
                if (!FrequencyKeyPasses(code))
                    return true;
            } else if (auto *e = qobject_cast<QLineEdit *>(watched);
                       e && std::find(settingEdits.begin(), settingEdits.end(), e) != settingEdits.end()) {
                if (!AdjSettingKeyPasses(code))
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAdjustmentDlg::bNewClick()
{
    endEdits();
    // Nothing is cleared unless the user confirms.
    TMyWarnDlg_2 box(Zh("清除所有数据?"), Zh("确定"), Zh("取消"), this);
    if (box.exec() != QDialog::Accepted)
        return;
    // The defaults are one step. If the record already held them, change() returns false and
    // nothing is redrawn.
    if (change(Zh("新建"), [](AdjustmentData &adj) { SetAdjustmentDefaults(adj); }))
        ShowAdjustmentData();
}

void TAdjustmentDlg::bOpenClick()
{
    endEdits();
    const QString path = chooseOpenFile ? chooseOpenFile() : QString();
    if (path.isEmpty())
        return;
    LoadResult r;
    // The load runs inside change(), so a file that differs becomes one undo step. A file that
    // cannot be opened changes nothing and pushes nothing.
    const bool changed =
        change(Zh("打开"), [&](AdjustmentData &adj) { r = LoadAdjustmentFile(path.toStdString(), adj); });
    if (!r.opened) {
        QMessageBox::warning(this, Zh("打开"),
                             tr("%1 could not be read. %2")
                                 .arg(QFileInfo(path).fileName(), QString::fromStdString(r.error)));
        return;
    }
    if (changed)
        ShowAdjustmentData();
}

void TAdjustmentDlg::bSaveClick()
{
    endEdits();
    const QString path = chooseSaveFile ? chooseSaveFile() : QString();
    if (path.isEmpty())
        return;
    // Saving touches neither the record nor the undo stack.
    const FileWriteResult w = SaveAdjustmentFile(path.toStdString(), state_.adjustment);
    if (!w.ok)
        QMessageBox::warning(this, Zh("保存"),
                             tr("The adjustment file was not saved. %1").arg(QString::fromStdString(w.error)));
}

// Runs a modal TProgramDialog exchange on the shared state and returns whether it succeeded.
bool TAdjustmentDlg::runExchange(int exchangeMode, bool read)
{
    endEdits();
    // What the exchange brings into the values (a read, the status) is one
    // step, named by the button that started it.
    const QString name = exchangeMode == mode::kStatus    ? Read1846Status->text()
                         : exchangeMode == mode::kAllWrite ? bAllWrite->text()
                         : read                            ? bRead->text()
                                                           : bWrite->text();
    bool ok = false;
    // The exchange works on the program's state, whose values these are.
    const bool changed = change(name, [&](AdjustmentData &) {
        TProgramDialog dialog(state_, ports_, line_, exchangeMode, read, MainText(read ? 187 : 188), this);
        dialog.exec();
        ok = dialog.outcome() == ExchangeOutcome::Success;
    });
    if (changed && !ok)
        ShowAdjustmentData(); // whatever moved is shown, though the exchange failed
    return ok;
}

// A successful read is redrawn here. A failed one was already redrawn by runExchange if it changed
// anything.
void TAdjustmentDlg::bReadClick()
{
    if (runExchange(mode::kAdjustment, true))
        ShowAdjustmentData();
}

// Nothing is redrawn after a write unless it failed and changed the record, which runExchange
// handles.
void TAdjustmentDlg::bWriteClick() { runExchange(mode::kAdjustment, false); }

void TAdjustmentDlg::bAllWriteClick() { runExchange(mode::kAllWrite, false); }

// The status values reach sCurBatt and sCurVox only through this redraw.
void TAdjustmentDlg::Read1846StatusClick()
{
    if (runExchange(mode::kStatus, true))
        ShowAdjustmentData();
}

} // namespace vkt
