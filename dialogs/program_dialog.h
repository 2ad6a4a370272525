// The exchange window: the port in use, what the exchange is doing, a
// progress bar, Start and Cancel. It runs one programming exchange as a
// radio job (with a read job before a write when asked) and tells its
// outcome in a message box; a failure to communicate says what was seen
// and what to check.
#pragma once

#include "radio_job.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace vkt {

class TProgramDialog : public QDialog {
public:
    // `caption` is the window title ("Read from radio", "Write to radio").
    // The job works on its own copy of `state`; when it ends, what it holds
    // (after a read, the radio's configuration) is copied back into
    // `state`, and the port it found into `ports`.
    TProgramDialog(ProgramState &state, PortSelection &ports, SerialLine &line, int exchangeMode,
                   bool readFromRadio, const QString &caption, QWidget *parent = nullptr);
    ~TProgramDialog() override;

    // The outcome of the write or read itself (a write the user cancelled
    // after the read before it: None).
    ExchangeOutcome outcome() const { return job_->exchange().outcome(); }
    Exchange &exchange() { return job_->exchange(); }

    QLabel *PortLabel;  // "Port: COM3 (/dev/ttyUSB0)"
    QLabel *StateLabel; // "Reading channels..."
    QProgressBar *ProgressBar1;
    QPushButton *ProgramStart;
    QPushButton *CancelBtn;
    // The two checks of a configuration write (hidden for other exchanges):
    // read the radio first and confirm the list of what will change, and
    // read every written block back afterwards.
    QCheckBox *cbCompareFirst;
    QCheckBox *cbVerify;

    // After the read that comes before a write, when it succeeded: the
    // radio's state and its bytes as they came (for a backup).
    std::function<void(const ProgramState &radio, const CodeplugImage &image)> radioRead;
    // Asks whether to write, given what the radio holds and what it will
    // hold after the write; the default opens TWriteConfirmDlg modally.
    std::function<bool(const ProgramState &radio, const ProgramState &after)> confirmWrite;
    // The write's verify found blocks that read back differently.
    bool verifyFailed() const { return !mismatches_.empty(); }
    const std::vector<BlockRef> &mismatches() const { return mismatches_; }

    // Shows the outcome message; replaceable so that a caller can route it
    // elsewhere. The default opens TUserWarnDlg modally.
    std::function<void(const QString &)> showMessage;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    // Closing while blocks are being written asks first; true when the
    // window may close now (after a confirmed stop the exchange is
    // stopped and the user told what that leaves in the radio).
    bool mayClose();
    void ProgramStartClick();
    void progressChanged(int position);
    void finished(ExchangeOutcome outcome);
    void activityChanged();
    void verifyStarted();
    // Calls this window's handlers from a job's callbacks.
    void listenTo(RadioJob &job);
    // Hands what the job holds back to the caller.
    void takeBack(const RadioJob &job);
    // Stops a job without telling its end.
    static void stopQuietly(RadioJob &job);
    bool configurationWrite() const;
    // The exchange under way: the read before the write while it runs.
    Exchange &current();
    void startWrite();
    // The read before the write has ended well: keep it, ask, then write.
    void afterReadBeforeWrite();
    // The outcome message of the write or read, the verify's result and
    // times included.
    QString outcomeMessage(ExchangeOutcome outcome);
    // "COM3 (/dev/ttyUSB0)" for port `port`.
    QString portName(int port) const;
    // Stops a read under way; says so. False when no read was running.
    bool stopRead();

    ProgramState &state_;
    SerialLine &line_;
    PortSelection &ports_;
    std::unique_ptr<RadioJob> job_;
    // The read before a write: a job of its own, on the same line.
    std::unique_ptr<RadioJob> readJob_;
    bool readingFirst_ = false;
    std::vector<BlockRef> mismatches_;
    QElapsedTimer clock_;
    qint64 writeMs_ = 0; // the write's part, until the verify began
    QPointer<QDialog> stopQuestion_; // open while mayClose() asks
};

} // namespace vkt
