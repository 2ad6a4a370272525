/*
 * Shows, in a three-column table, how the open project differs from a configuration loaded from
 * another file. The comparison is redone whenever the project reports a change. CompareStates
 * yields named control differences, which are listed first, and byte ranges that no control shows,
 * which are listed after them. Row order matters because activated maps a row index back only into
 * the shown list. The dialog owns the other state and removes its project observer when destroyed.
 */
#include "compare_dialog.h"

#include "localisation.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vkt {

namespace {

constexpr int kTextCompareTitle = 541;   // Compare with "%1"
constexpr int kTextControl = 542;        // Control
constexpr int kTextThisProject = 543;    // This project
constexpr int kTextRecordBytes = 544;    // Record bytes %1 (shown by no control)
constexpr int kTextSame = 545;           // The project and "%1" are the same.
constexpr int kTextDifferences = 546;    // Differences: %1. Double-click a line to show its control.
constexpr int kTextClose = 547;          // &Close

QTableWidgetItem *Cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // The flags leave out ItemIsEditable, so a cell can be selected but never typed into.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

TCompareDlg::TCompareDlg(Project &project, std::unique_ptr<ProgramState> other, QString otherPath, QWidget *parent)
    : QDialog(parent), project_(project), other_(std::move(other)), otherPath_(std::move(otherPath))
{
    setObjectName("TCompareDlg");
    sSummary = new QLabel(this);
    sSummary->setObjectName("sSummary");
    sSummary->setWordWrap(true);
    sgCompare = new QTableWidget(0, 3, this);
    sgCompare->setObjectName("sgCompare");
    sgCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCompare->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCompare->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCompare->verticalHeader()->hide();
    // Rows are one font line high plus six pixels of padding.
    sgCompare->verticalHeader()->setDefaultSectionSize(sgCompare->fontMetrics().height() + 6);
    sgCompare->horizontalHeader()->setStretchLastSection(true);
    bClose = new QPushButton(this);
    bClose->setObjectName("bClose");
    connect(bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(sgCompare, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { activated(row); });
    // Enter on a line shows its control too, for the keyboard.
    connect(sgCompare, &QTableWidget::cellActivated, this, [this](int row, int) { activated(row); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sSummary);
    layout->addWidget(sgCompare);
    layout->addLayout(buttons);
    resize(720, 420);

    // The list follows the project as it is edited (an undo, a typed value).
    observer_ = project_.observe([this](const ProjectChange &) { refill(); });
    retranslate();
}

TCompareDlg::~TCompareDlg() { project_.unobserve(observer_); }

void TCompareDlg::retranslate()
{
    // Only the file name, without its directory, goes into the title and the third column's
    // header.
    const QString name = QFileInfo(otherPath_).fileName();
    setWindowTitle(MainText(kTextCompareTitle).arg(name));
    sgCompare->setHorizontalHeaderLabels({MainText(kTextControl), MainText(kTextThisProject), name});
    bClose->setText(MainText(kTextClose));
    // retranslate ends in refill, so a language change also recompares.
    refill();
}

void TCompareDlg::refill()
{
    // The comparison is redone in full and the row count reset on each call, so no row lingers
    // from an earlier pass. The result is kept for activated and comparison().
    comparison_ = CompareStates(project_.state(), *other_);
    const RadioData &mine = project_.data();
    sgCompare->setRowCount(int(comparison_.shown.size() + comparison_.unshown.size()));
    int row = 0;
    for (const ShownDifference &d : comparison_.shown) {
        auto *label = Cell(ControlLabelText(d.control));
        label->setToolTip(QString::fromStdString(d.control.name()));
        sgCompare->setItem(row, 0, label);
        sgCompare->setItem(row, 1, Cell(d.before));
        sgCompare->setItem(row, 2, Cell(d.after));
        ++row;
    }
    for (const ByteRange &r : comparison_.unshown) {
        // A byte-range row names the range, then gives each side's bytes as RangeBytesText renders
        // them from that side's data.
        sgCompare->setItem(row, 0, Cell(MainText(kTextRecordBytes).arg(QString::fromStdString(RangeText(r)))));
        sgCompare->setItem(row, 1, Cell(QString::fromStdString(RangeBytesText(mine, r))));
        sgCompare->setItem(row, 2, Cell(QString::fromStdString(RangeBytesText(other_->data, r))));
        ++row;
    }
    sgCompare->resizeColumnToContents(0);
    // The count is row, both kinds together: 3 control differences and 2 byte ranges give 5.
    sSummary->setText(comparison_.equal() ? MainText(kTextSame).arg(QFileInfo(otherPath_).fileName())
                                          : MainText(kTextDifferences).arg(row));
}

void TCompareDlg::activated(int row)
{
    // Rows past the shown differences, which are the byte ranges, do nothing, and neither does any
    // row while showControl is unset.
    if (row >= 0 && std::size_t(row) < comparison_.shown.size() && showControl)
        showControl(comparison_.shown[std::size_t(row)].control.name());
}

} // namespace vkt
