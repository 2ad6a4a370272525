/*
 * Shows what a write will change before it is made. The comparison of the two states is made once,
 * in the initializer, and the constructor fills a read-only three-column table from it: first one
 * row per shown difference (the control's label, its text in the radio, its text after the write),
 * then one row per unshown byte range with the range's bytes taken from each state's data. A
 * summary above the table gives the row count, or says the write changes nothing. Write accepts
 * the dialog and the other button rejects it, so the caller learns the answer from exec().
 */
#include "write_confirm_dialog.h"

#include "localisation.h"
#include "write_check_texts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vkt {

namespace {

constexpr int kTextSetting = 542;     // Setting
constexpr int kTextRecordBytes = 544; // Record bytes %1 (shown by no control)

// Items get no editable flag, so a cell stays read-only even if the table's edit triggers change;
// setItem gives the table ownership.
QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TWriteConfirmDlg::TWriteConfirmDlg(const ProgramState &radio, const ProgramState &after, QWidget *parent)
    : QDialog(parent), comparison_(CompareStates(radio, after))
{
    setObjectName("TWriteConfirmDlg");
    setWindowTitle(MainText(kTextWriteListTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    sSummary = new QLabel(this);
    sSummary->setObjectName("sSummary");
    sSummary->setWordWrap(true);
    sgChanges = new QTableWidget(0, 3, this);
    sgChanges->setObjectName("sgChanges");
    sgChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgChanges->setSelectionMode(QAbstractItemView::SingleSelection);
    sgChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgChanges->verticalHeader()->hide();
    // Each row is one text line high plus 6 pixels.
    sgChanges->verticalHeader()->setDefaultSectionSize(sgChanges->fontMetrics().height() + 6);
    sgChanges->horizontalHeader()->setStretchLastSection(true);
    sgChanges->setHorizontalHeaderLabels(
        {MainText(kTextSetting), MainText(kTextInTheRadio), MainText(kTextAfterTheWrite)});
    bWrite = new QPushButton(MainText(kTextWriteButton), this);
    bWrite->setObjectName("bWrite");
    bCancel = new QPushButton(MainText(kTextDontWriteButton), this);
    bCancel->setObjectName("bCancel");
    bWrite->setDefault(true);
    connect(bWrite, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The row count is set once, to both lists together, so the loops below only fill rows that
    // already exist: shown differences first, byte ranges after them.
    sgChanges->setRowCount(int(comparison_.shown.size() + comparison_.unshown.size()));
    int row = 0;
    for (const ShownDifference &d : comparison_.shown) {
        auto *label = Cell(ControlLabelText(d.control));
        label->setToolTip(QString::fromStdString(d.control.name()));
        sgChanges->setItem(row, 0, label);
        sgChanges->setItem(row, 1, Cell(d.before));
        sgChanges->setItem(row, 2, Cell(d.after));
        ++row;
    }
    for (const ByteRange &r : comparison_.unshown) {
        // The same range is printed from each state's data, so the two columns line up byte for
        // byte.
        sgChanges->setItem(row, 0, Cell(MainText(kTextRecordBytes).arg(QString::fromStdString(RangeText(r)))));
        sgChanges->setItem(row, 1, Cell(QString::fromStdString(RangeBytesText(radio.data, r))));
        sgChanges->setItem(row, 2, Cell(QString::fromStdString(RangeBytesText(after.data, r))));
        ++row;
    }
    sgChanges->resizeColumnToContents(0);
    // Here row equals the number of filled rows; for example, 2 shown differences and 1 range give
    // 3.
    sSummary->setText(comparison_.equal() ? MainText(kTextWriteChangesNothing)
                                          : MainText(kTextWriteWillChange).arg(row));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bWrite);
    buttons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sSummary);
    layout->addWidget(sgChanges);
    layout->addLayout(buttons);
    resize(720, 420);
}

} // namespace vkt
