// The window that writes the project into several radios at once: a list
// of the present ports with a check box each, an optional units file that
// gives each radio values of its own, and one row per radio with its
// progress and its outcome. Every chosen radio is written by a radio job of
// its own, all at the same time; one radio failing stops none of the others.
// Nothing is written to any radio until every check has passed.
#pragma once

#include "named_values.h"
#include "program_state.h"
#include "radio_job.h"
#include "serial_port_qt.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vkt {

// The key by which a units file names the radio on `port` (whose device is
// `device`): its device path when the file has a row for that path, else
// the port number as text ("3"), as `vkt410-cli write --port 3` names it.
std::string UnitsKeyOf(const UnitsTable &table, const QString &device, int port);

class TWriteSeveralDlg : public QDialog {
public:
    // `project` is what a write from the window sends; `ports` numbers the
    // ports as the window's port choice does (the simulated radio's
    // included). The window keeps its own copy of both.
    TWriteSeveralDlg(const ProgramState &project, PortMap ports, QWidget *parent = nullptr);
    ~TWriteSeveralDlg() override;

    // One row per present port.
    struct Row {
        int port = 0;
        QString device;
        QCheckBox *check = nullptr;   // "COM3 (/dev/ttyUSB0)"
        QProgressBar *bar = nullptr;
        QLabel *outcome = nullptr;    // what the radio's write is doing, then how it ended
        std::unique_ptr<RadioJob> job; // the last write to this radio
    };
    const std::vector<std::unique_ptr<Row>> &rows() const { return rows_; }
    // The row of a port number; nullptr when the port is not listed.
    Row *row(int port) const;

    // True while any radio is being written.
    bool running() const;

    QLabel *sPorts;
    QLabel *sUnits;
    QLineEdit *eUnitsFile;
    QPushButton *bBrowse, *bClearUnits;
    // Every written block is read back and compared, as the write window's
    // check of the same name does.
    QCheckBox *cbVerify;
    // A problem that stopped the write before it began, or the summary
    // when every radio has ended.
    QLabel *sStatus;
    QPushButton *bWrite, *bClose;

    // The units file window; replaceable for tests. Returns the chosen
    // path, or an empty text when the user cancels.
    std::function<QString()> chooseUnitsFile;

    void WriteClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Checks the chosen ports and the units file and makes each radio's
    // project; false (with the problem shown) when anything is wrong.
    bool prepare(std::vector<Row *> &chosen, std::vector<std::unique_ptr<ProgramState>> &states);
    void showProblem(const QString &text);
    void jobFinished(Row &row);
    void setRunning(bool running);
    // Closing while radios are being written asks first; true when the
    // window may close (the writes are stopped then).
    bool mayClose();
    void stopAll();

    std::unique_ptr<ProgramState> project_;
    PortMap ports_;
    std::vector<std::unique_ptr<Row>> rows_;
    QPointer<QDialog> stopQuestion_; // open while mayClose() asks
};

} // namespace vkt
