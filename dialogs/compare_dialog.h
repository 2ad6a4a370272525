// The compare window: what differs between the project and another
// configuration file, one line per control or grid cell, kept up to date
// while the project is edited.
#pragma once

#include "project.h"
#include "record_compare.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vkt {

class TCompareDlg : public QDialog {
public:
    // `other` is the configuration read from `otherPath`.
    TCompareDlg(Project &project, std::unique_ptr<ProgramState> other, QString otherPath, QWidget *parent = nullptr);
    ~TCompareDlg() override;

    // Texts in the active language, and the list compared anew.
    void retranslate();
    // Asked to show a control or cell by its `get` name (a double-click or
    // Enter on its line).
    std::function<void(const std::string &name)> showControl;

    QLabel *sSummary;
    QTableWidget *sgCompare;
    QPushButton *bClose;
    const RecordComparison &comparison() const { return comparison_; }

private:
    void refill();
    void activated(int row);

    Project &project_;
    std::unique_ptr<ProgramState> other_;
    QString otherPath_;
    RecordComparison comparison_;
    int observer_ = 0;
};

} // namespace vkt
