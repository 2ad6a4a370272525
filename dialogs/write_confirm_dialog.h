// The question before a write that was asked to read the radio first: the
// list of what the write will change, as the compare window lists it (one
// line per control or grid cell, the radio's text beside the text after the
// write), with Write and Cancel.
#pragma once

#include "program_state.h"
#include "record_compare.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vkt {

class TWriteConfirmDlg : public QDialog {
public:
    // `radio` is what the radio holds now, `after` what it will hold.
    TWriteConfirmDlg(const ProgramState &radio, const ProgramState &after, QWidget *parent = nullptr);

    QLabel *sSummary;
    QTableWidget *sgChanges;
    QPushButton *bWrite;
    QPushButton *bCancel;
    const RecordComparison &comparison() const { return comparison_; }

private:
    RecordComparison comparison_;
};

} // namespace vkt
