/*
 * Runs one read or write exchange with the radio in a modal window that shows the port, the
 * activity and a progress bar, and closes itself with Accepted or Rejected when the exchange ends.
 * A configuration write may first run a separate read job; when that read succeeds, the user
 * confirms the write from a preview, and a new write job then uses the port the read found. Each
 * RadioJob reports through callbacks bound by listenTo and cleared by stopQuietly, and
 * readingFirst_ selects which job current() reports on. State and ports are copied back from the
 * main job only when it finishes.
 */
#include "program_dialog.h"

#include "exchange_texts.h"
#include "localisation.h"
#include "message_dialogs.h"
#include "write_check_texts.h"
#include "write_confirm_dialog.h"
#include "write_preview.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vkt {

TProgramDialog::TProgramDialog(ProgramState &state, PortSelection &ports, SerialLine &line, int exchangeMode,
                               bool readFromRadio, const QString &caption, QWidget *parent)
    : QDialog(parent), state_(state), line_(line), ports_(ports)
{
    setObjectName("TProgramDialog");
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    PortLabel = new QLabel(this);
    PortLabel->setObjectName("PortLabel");
    PortLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PortLabel->setText(ports.AutoSeachPort ? MainText(kTextExchangeSearch)
                                           : MainText(kTextExchangePort).arg(portName(ports.Port)));
    StateLabel = new QLabel(MainText(kTextExchangeReady), this);
    StateLabel->setObjectName("StateLabel");
    StateLabel->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgramStart = new QPushButton(Text(TextTable::Exchange, 0), this);
    ProgramStart->setObjectName("ProgramStart");
    CancelBtn = new QPushButton(Text(TextTable::Exchange, 1), this);
    CancelBtn->setObjectName("CancelBtn");
    ProgramStart->setDefault(true);
    cbCompareFirst = new QCheckBox(MainText(kTextCompareFirstSwitch), this);
    cbCompareFirst->setObjectName("cbCompareFirst");
    cbVerify = new QCheckBox(MainText(kTextVerifySwitch), this);
    cbVerify->setObjectName("cbVerify");
    // The compare and verify boxes apply only to writing a configuration, so they are hidden
    // otherwise and the window is made shorter.
    const bool checks = !readFromRadio && exchangeMode == mode::kConfiguration;
    cbCompareFirst->setVisible(checks);
    cbVerify->setVisible(checks);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PortLabel);
    layout->addWidget(StateLabel);
    layout->addWidget(ProgressBar1);
    layout->addWidget(cbCompareFirst);
    layout->addWidget(cbVerify);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ProgramStart);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    resize(420, checks ? 200 : 150);

    // The job is made at once, so configurationWrite, current and mayClose can read its exchange
    // before anything starts.
    job_ = std::make_unique<RadioJob>(state, ports, line, RadioJobSetup{exchangeMode, readFromRadio, false});
    listenTo(*job_);

    // These hooks are plain members that can be replaced after construction. Where they are
    // called, an empty showMessage is skipped and an empty confirmWrite counts as a refusal.
    showMessage = [this](const QString &text) {
        TUserWarnDlg box(text, this);
        box.exec();
    };
    confirmWrite = [this](const ProgramState &radio, const ProgramState &after) {
        TWriteConfirmDlg question(radio, after, this);
        return question.exec() == QDialog::Accepted;
    };

    connect(ProgramStart, &QPushButton::clicked, this, &TProgramDialog::ProgramStartClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TProgramDialog::~TProgramDialog()
{
    // Callbacks are cleared before each stop, so a job that ends during destruction cannot call
    // back into a half-destroyed window.
    if (readJob_)
        stopQuietly(*readJob_);
    stopQuietly(*job_);
}

void TProgramDialog::listenTo(RadioJob &job)
{
    job.onProgress = [this](int position) { progressChanged(position); };
    job.onActivity = [this] { activityChanged(); };
    job.onVerifyStarted = [this] { verifyStarted(); };
    // The job is captured by reference, so the outcome comes from whichever job ended, the read or
    // the write.
    job.onFinished = [this, &job] { finished(job.exchange().outcome()); };
}

void TProgramDialog::takeBack(const RadioJob &job)
{
    state_ = job.state();
    ports_ = job.ports();
}

void TProgramDialog::stopQuietly(RadioJob &job)
{
    job.onProgress = nullptr;
    job.onActivity = nullptr;
    job.onVerifyStarted = nullptr;
    job.onFinished = nullptr;
    job.stop();
}

bool TProgramDialog::configurationWrite() const
{
    const Exchange &e = job_->exchange();
    return !e.ReadFromRadio && e.ExchangeMode == mode::kConfiguration;
}

Exchange &TProgramDialog::current()
{
    return readingFirst_ ? readJob_->exchange() : job_->exchange();
}

void TProgramDialog::ProgramStartClick()
{
    // The buttons stay disabled: the window closes at the end of the exchange.
    ProgramStart->setEnabled(false);
    // Everything is disabled before starting, so a second click cannot start a second job.
    CancelBtn->setEnabled(false);
    cbCompareFirst->setEnabled(false);
    cbVerify->setEnabled(false);
    if (configurationWrite() && cbCompareFirst->isChecked()) {
        // The read is a job of its own: the project being written stays as
        // it is.
        readJob_ = std::make_unique<RadioJob>(state_, ports_, line_,
                                              RadioJobSetup{mode::kConfiguration, true, false});
        // readingFirst_ makes current() and the activity display follow the read; the write waits
        // for afterReadBeforeWrite.
        listenTo(*readJob_);
        readingFirst_ = true;
        StateLabel->setText(MainText(kTextReadBeforeWrite));
        readJob_->start();
        return;
    }
    startWrite();
}

void TProgramDialog::startWrite()
{
    // Verify is decided when the write starts, so a write that follows the compare read still
    // honours the box. Starting the clock here makes the reported times cover only the write and
    // the verify.
    job_->exchange().VerifyAfterWrite = configurationWrite() && cbVerify->isChecked();
    writeMs_ = 0;
    clock_.start();
    job_->start();
}

void TProgramDialog::afterReadBeforeWrite()
{
    const ProgramState &radio = readJob_->state();
    if (radioRead)
        radioRead(radio, readJob_->result().readImage ? *readJob_->result().readImage : radio.image);
    // The port the read found is the one to write.
    ports_ = readJob_->ports();
    // The state the radio would hold after this write, built from what it holds now plus the
    // project's data and limits, is what the confirmation previews.
    const auto after = StateAfterWrite(radio, state_.data, state_.limits, LocalClockNow(), SystemRandomBytes());
    // A refusal, or no confirmWrite hook, writes nothing and closes the window Rejected.
    if (!confirmWrite || !confirmWrite(radio, *after)) {
        StateLabel->setText(MainText(kTextWriteCancelled));
        if (showMessage)
            showMessage(MainText(kTextWriteCancelled));
        done(QDialog::Rejected);
        return;
    }
    ProgressBar1->setValue(0);
    // The write goes to the port the read used.
    job_ = std::make_unique<RadioJob>(state_, ports_, line_, RadioJobSetup{mode::kConfiguration, false, false});
    listenTo(*job_);
    startWrite();
}

void TProgramDialog::verifyStarted()
{
    // writeMs_ marks the split: the time before the verify counts as writing, and the rest as
    // verifying.
    writeMs_ = clock_.elapsed();
    StateLabel->setText(MainText(kTextVerifying));
}

void TProgramDialog::progressChanged(int position)
{
    ProgressBar1->setValue(position);
}

QString TProgramDialog::portName(int port) const
{
    const QString device = QString::fromStdString(line_.deviceName(port));
    const QString name = QStringLiteral("COM%1").arg(port);
    return device.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, device);
}

void TProgramDialog::activityChanged()
{
    Exchange &exchange = current();
    const int port = exchange.currentPort();
    // A port of 0 leaves the label as it was.
    if (port)
        PortLabel->setText(MainText(kTextExchangePort).arg(portName(port)));
    if (exchange.verifying() && exchange.running()) {
        StateLabel->setText(MainText(kTextVerifying));
        return;
    }
    const QString doing = ActivityText(exchange.activity());
    // An empty activity text keeps the previous state line.
    if (!doing.isEmpty())
        StateLabel->setText(doing);
}

void TProgramDialog::finished(ExchangeOutcome outcome)
{
    // The exchange ended while the user was asked whether to stop it: the
    // question no longer applies.
    if (stopQuestion_)
        stopQuestion_->reject();
    if (readingFirst_) {
        if (outcome == ExchangeOutcome::Success) {
            // Cleared before the write starts, so current() follows job_ from here on.
            readingFirst_ = false;
            // Asked from the event loop, not from inside the read's own
            // timer handling, which ends after this call.
            QTimer::singleShot(0, this, [this] { afterReadBeforeWrite(); });
            return;
        }
        // The read's failure, with what it saw; nothing was written.
        const QString message = outcomeMessage(outcome);
        // A failed compare read returns before takeBack, so the project's state and ports are not
        // touched.
        readingFirst_ = false;
        StateLabel->setText(message);
        if (showMessage)
            showMessage(message);
        done(QDialog::Rejected);
        return;
    }
    // Only the main job's results are copied back into the shared state and ports.
    takeBack(*job_);
    const QString message = outcomeMessage(outcome);
    StateLabel->setText(message);
    if (showMessage)
        showMessage(message);
    // Accepted needs both a successful outcome and !verifyFailed(); every other case closes
    // Rejected.
    done(outcome == ExchangeOutcome::Success && !verifyFailed() ? QDialog::Accepted : QDialog::Rejected);
}

QString TProgramDialog::outcomeMessage(ExchangeOutcome outcome)
{
    const Exchange &exchange = current();
    // Success picks exchange text 3, PasswordError picks 4, and any other outcome picks 2.
    int text = 2;
    if (outcome == ExchangeOutcome::Success)
        text = 3;
    else if (outcome == ExchangeOutcome::PasswordError)
        text = 4;
    QString message = Text(TextTable::Exchange, text);
    // The second line says what was seen and what to check.
    const QString cause = FailureCauseText(exchange.failureCause());
    if (outcome == ExchangeOutcome::CommunicationFailure && !cause.isEmpty())
        message += QLatin1Char('\n') + cause;
    // Verify details are added only for the main job's exchange with verify switched on, so the
    // compare read never gets them.
    if (&exchange != &job_->exchange() || !exchange.VerifyAfterWrite)
        return message;
    if (!exchange.verifying()) // it ended before the verify began
        return message;
    if (outcome != ExchangeOutcome::Success)
        return message + QLatin1Char('\n') + MainText(kTextVerifyReadFailed);
    // A block that reads back differently is a failed write.
    mismatches_ = exchange.verifyMismatches();
    const qint64 totalMs = clock_.elapsed();
    const QString times = MainText(kTextWriteVerifyTimes)
                              .arg(QString::number(double(writeMs_) / 1000.0, 'f', 1),
                                   QString::number(double(totalMs - writeMs_) / 1000.0, 'f', 1));
    if (!mismatches_.empty())
        return VerifyFailureText(mismatches_, job_->state().image) + QLatin1Char('\n') + times;
    return message + QLatin1Char('\n') + times;
}

bool TProgramDialog::mayClose()
{
    // Before the handshake is through nothing has been written, and a read
    // broken off loses nothing: those close at once.
    if (!current().running() || current().ReadFromRadio || current().handshakeStep() != 3)
        return true;
    // The exchange goes on while the question is open.
    TMyWarnDlg_2 question(MainText(363), MainText(364), Text(TextTable::Exchange, 6), this);
    // Pointing stopQuestion_ at the question lets finished() dismiss it if the exchange ends while
    // it is open; it is reset before the local question goes out of scope.
    stopQuestion_ = &question;
    const bool stop = question.exec() == QDialog::Accepted;
    stopQuestion_ = nullptr;
    // The outcome of an exchange that ended meanwhile has already been shown, so closing needs
    // nothing more.
    if (!job_->running())
        return true; // it ended meanwhile and has told its outcome
    if (!stop)
        return false;
    stopQuietly(*job_);
    if (showMessage)
        showMessage(MainText(365));
    return true;
}

bool TProgramDialog::stopRead()
{
    Exchange &exchange = current();
    // Returns false, doing nothing, unless a read is running.
    if (!exchange.running() || !exchange.ReadFromRadio)
        return false;
    // The read fills the job's copy of the data, which only a finished
    // read hands over, so stopping it changes nothing.
    stopQuietly(readingFirst_ ? *readJob_ : *job_);
    readingFirst_ = false;
    StateLabel->setText(MainText(kTextReadStopped));
    if (showMessage)
        showMessage(MainText(kTextReadStopped));
    return true;
}

void TProgramDialog::reject()
{
    // Escape, or Cancel before the start. Closing the window during an
    // exchange stops it and releases the port.
    if (!mayClose())
        return;
    // Every job is stopped with its callbacks cleared before the window closes, so no late
    // finished call reaches done on a closed window.
    stopRead();
    stopQuietly(*job_);
    if (readJob_)
        stopQuietly(*readJob_);
    QDialog::reject();
}

void TProgramDialog::closeEvent(QCloseEvent *event)
{
    // A close from the title bar goes through the same question and stops as reject; an ignored
    // event keeps the window open.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    stopRead();
    stopQuietly(*job_);
    if (readJob_)
        stopQuietly(*readJob_);
    QDialog::closeEvent(event);
}

} // namespace vkt
