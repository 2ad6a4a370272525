/*
 * Writes the project to several radios at once, one RadioJob per ticked port, with each radio
 * optionally given its own values from a units CSV file. The constructor makes one row per present
 * port (check box, progress bar, outcome label). WriteClick asks prepare for the ticked rows and
 * one state per row, then makes every job before starting any. The job callbacks update their own
 * row, and jobFinished shows the summary once no job is left running. Closing goes through
 * mayClose, and the destructor detaches callbacks before it ends the jobs.
 */
#include "write_several_dialog.h"

#include "exchange_texts.h"
#include "localisation.h"
#include "message_dialogs.h"
#include "write_check_texts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace vkt {

namespace {

constexpr int kTextMenu = 690;        // Write to &several radios...
constexpr int kTextPorts = 691;       // Tick the port of every radio to write:
constexpr int kTextUnits = 692;       // &Units file (each radio's own values, optional):
constexpr int kTextBrowse = 693;      // &Browse...
constexpr int kTextClearUnits = 694;  // C&lear
constexpr int kTextSummary = 695;     // %1 of %2 radios written
constexpr int kTextNoPortTicked = 696; // Tick at least one port: nothing was written.
constexpr int kTextUnitsUnusable = 697; // The units file cannot be used, so nothing was written: %1
constexpr int kTextSucceeded = 698;   // %1 (%2 s)
constexpr int kTextStopAll = 699;     // %1 radios are still being written. ... Stop writing?
constexpr int kTextCannotOpen = 362;  // "%1" could not be opened: %2
constexpr int kTextStop = 364;        // Stop
constexpr int kTextWrite = 668;       // &Write
constexpr int kTextClose = 650;       // &Close
constexpr int kTextNoPort = 590;      // No serial port is present. ...

constexpr int kExchangeFailure = 2;  // Communication False
constexpr int kExchangeSuccess = 3;  // SUCCESS
constexpr int kExchangePassword = 4; // Password Error
constexpr int kExchangeContinue = 6; // Continue

// A units file is a few lines per radio; anything far larger is not one.
constexpr qint64 kUnitsFileLimit = 1 << 20;

// For example, port 3 with device "/dev/ttyUSB0" gives "COM3 (/dev/ttyUSB0)", and an empty device
// gives just "COM3".
QString PortText(int port, const QString &device)
{
    // As the exchange window names a port.
    const QString name = QStringLiteral("COM%1").arg(port);
    return device.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, device);
}

// How a radio's write ended, in words, as the write window says it;
// `sent` is the image the job wrote.
QString OutcomeText(const RadioJobResult &r, const CodeplugImage &sent)
{
    switch (r.outcome) {
    case ExchangeOutcome::Success: {
        // A block that reads back differently is a failed write.
        if (!r.mismatches.empty())
            return VerifyFailureText(r.mismatches, sent);
        // The time has one decimal; for example, 12.34 seconds shows as 12.3.
        QString text = MainText(kTextSucceeded)
                           .arg(Text(TextTable::Exchange, kExchangeSuccess), QString::number(r.seconds, 'f', 1));
        // With a verify, the time is split: a 20.0 s total with a 6.5 s verify shows 13.5 and 6.5.
        if (r.verifying)
            text += QLatin1Char('\n') + MainText(kTextWriteVerifyTimes)
                                            .arg(QString::number(r.seconds - r.verifySeconds, 'f', 1),
                                                 QString::number(r.verifySeconds, 'f', 1));
        return text;
    }
    case ExchangeOutcome::PasswordError: return Text(TextTable::Exchange, kExchangePassword);
    case ExchangeOutcome::CommunicationFailure: {
        QString text = Text(TextTable::Exchange, kExchangeFailure);
        const QString cause = FailureCauseText(r.cause);
        // The cause line is added only when FailureCauseText gives some text.
        if (!cause.isEmpty())
            text += QLatin1Char('\n') + cause;
        // A failure while verifying adds the kTextVerifyReadFailed line after the cause.
        if (r.verifying)
            text += QLatin1Char('\n') + MainText(kTextVerifyReadFailed);
        return text;
    }
    case ExchangeOutcome::None: break;
    }
    // Stopped before it ended.
    return MainText(365);
}

} // namespace

// The device path is the key only when it is non-empty and some table row has exactly that key;
// otherwise the key is the port number in decimal, for example "4" for port 4.
std::string UnitsKeyOf(const UnitsTable &table, const QString &device, int port)
{
    const std::string path = device.toStdString();
    const bool byPath = !path.empty() && std::any_of(table.rows.begin(), table.rows.end(),
                                                     [&](const UnitRow &r) { return r.key == path; });
    return byPath ? path : std::to_string(port);
}

// The project is copied, so the caller's later changes do not reach these writes; the port map is
// moved in.
TWriteSeveralDlg::TWriteSeveralDlg(const ProgramState &project, PortMap ports, QWidget *parent)
    : QDialog(parent), project_(std::make_unique<ProgramState>(project)), ports_(std::move(ports))
{
    setObjectName("TWriteSeveralDlg");
    setWindowTitle(PlainMainText(kTextMenu).remove(QStringLiteral("...")));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    sPorts = new QLabel(MainText(kTextPorts), this);
    sPorts->setObjectName("sPorts");
    sPorts->setWordWrap(true);

    // One row per present port: its check box, the progress bar and what
    // the radio's write is doing or how it ended.
    auto *list = new QWidget;
    list->setObjectName("PortRows");
    auto *grid = new QGridLayout(list);
    grid->setColumnStretch(2, 1);
    // Ports are tried from 1 to kMaxPortNumber and those without a device are skipped, so rows_
    // holds only present ports, in ascending order.
    for (int n = 1; n <= kMaxPortNumber; ++n) {
        const QString device = ports_.device(n);
        if (device.isEmpty())
            continue;
        auto row = std::make_unique<Row>();
        row->port = n;
        row->device = device;
        row->check = new QCheckBox(PortText(n, device), list);
        row->check->setObjectName(QStringLiteral("cbPort%1").arg(n));
        row->bar = new QProgressBar(list);
        row->bar->setObjectName(QStringLiteral("pbPort%1").arg(n));
        row->bar->setRange(0, 100);
        row->bar->setValue(0);
        row->bar->setTextVisible(false); // a percentage only once the radio is written
        row->bar->setMinimumWidth(120);
        row->bar->setAccessibleName(row->check->text());
        row->outcome = new QLabel(list);
        row->outcome->setObjectName(QStringLiteral("sOutcome%1").arg(n));
        row->outcome->setWordWrap(true);
        row->outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->outcome->setMinimumWidth(220);
        // Taking the grid's current row count as the index puts each new port row below the last
        // one.
        const int at = grid->rowCount();
        grid->addWidget(row->check, at, 0, Qt::AlignTop);
        grid->addWidget(row->bar, at, 1, Qt::AlignTop);
        grid->addWidget(row->outcome, at, 2, Qt::AlignTop);
        rows_.push_back(std::move(row));
    }
    // With no port present, the message spans all three columns, and bWrite is disabled below.
    if (rows_.empty()) {
        auto *none = new QLabel(MainText(kTextNoPort), list);
        none->setObjectName("sNoPort");
        none->setWordWrap(true);
        grid->addWidget(none, 0, 0, 1, 3);
    }
    // The stretch on the row after the last keeps the port rows at the top of the scroll area.
    grid->setRowStretch(grid->rowCount(), 1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("PortScroll");
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    scroll->setMinimumHeight(140);

    sUnits = new QLabel(MainText(kTextUnits), this);
    sUnits->setObjectName("sUnits");
    eUnitsFile = new QLineEdit(this);
    eUnitsFile->setObjectName("eUnitsFile");
    eUnitsFile->setAccessibleName(PlainMainText(kTextUnits));
    sUnits->setBuddy(eUnitsFile);
    bBrowse = new QPushButton(MainText(kTextBrowse), this);
    bBrowse->setObjectName("bBrowse");
    bClearUnits = new QPushButton(MainText(kTextClearUnits), this);
    bClearUnits->setObjectName("bClearUnits");
    cbVerify = new QCheckBox(MainText(kTextVerifySwitch), this);
    cbVerify->setObjectName("cbVerify");

    sStatus = new QLabel(this);
    sStatus->setObjectName("sStatus");
    sStatus->setWordWrap(true);
    sStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    bWrite = new QPushButton(MainText(kTextWrite), this);
    bWrite->setObjectName("bWrite");
    bWrite->setDefault(true);
    bWrite->setEnabled(!rows_.empty());
    bClose = new QPushButton(MainText(kTextClose), this);
    bClose->setObjectName("bClose");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sPorts);
    layout->addWidget(scroll, 1);
    layout->addWidget(sUnits);
    auto *units = new QHBoxLayout;
    units->addWidget(eUnitsFile, 1);
    units->addWidget(bBrowse);
    units->addWidget(bClearUnits);
    layout->addLayout(units);
    layout->addWidget(cbVerify);
    layout->addWidget(sStatus);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bWrite);
    buttons->addWidget(bClose);
    layout->addLayout(buttons);
    // Room for a few rows with a two-line outcome each; more rows scroll.
    resize(720, std::min(640, 300 + 48 * int(std::max<std::size_t>(rows_.size(), 1))));

    // This is replaceable. An empty result, such as a cancelled dialog, leaves the field
    // unchanged.
    chooseUnitsFile = [this] {
        return QFileDialog::getOpenFileName(this, windowTitle(), QString(), QStringLiteral("CSV (*.csv);;* (*)"));
    };
    connect(bBrowse, &QPushButton::clicked, this, [this] {
        const QString path = chooseUnitsFile ? chooseUnitsFile() : QString();
        if (!path.isEmpty())
            eUnitsFile->setText(QDir::toNativeSeparators(path));
    });
    // With the field empty, prepare gives every radio the project unchanged.
    connect(bClearUnits, &QPushButton::clicked, eUnitsFile, &QLineEdit::clear);
    connect(bWrite, &QPushButton::clicked, this, &TWriteSeveralDlg::WriteClick);
    connect(bClose, &QPushButton::clicked, this, &QDialog::reject);
}

TWriteSeveralDlg::~TWriteSeveralDlg()
{
    // The jobs end here (releasing their ports) without telling rows that
    // are going away.
    for (const auto &row : rows_)
        if (row->job) {
            row->job->onFinished = nullptr;
            row->job->onProgress = nullptr;
            row->job->onActivity = nullptr;
            row->job->onVerifyStarted = nullptr;
            row->job.reset();
        }
}

// This is a linear search by port number; it returns null when no row has that port.
TWriteSeveralDlg::Row *TWriteSeveralDlg::row(int port) const
{
    for (const auto &r : rows_)
        if (r->port == port)
            return r.get();
    return nullptr;
}

// Only rows whose job exists and has not ended count, so rows never written, or written before, do
// not keep the window busy.
bool TWriteSeveralDlg::running() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const auto &r) { return r->job && !r->job->ended(); });
}

void TWriteSeveralDlg::showProblem(const QString &text)
{
    sStatus->setText(text);
}

// On success, chosen holds the ticked rows in rows_ order and states holds one state per chosen
// row at the same index. On any problem, the status label says why, false is returned, and states
// is left empty.
bool TWriteSeveralDlg::prepare(std::vector<Row *> &chosen, std::vector<std::unique_ptr<ProgramState>> &states)
{
    for (const auto &r : rows_)
        if (r->check->isChecked())
            chosen.push_back(r.get());
    if (chosen.empty()) {
        showProblem(MainText(kTextNoPortTicked));
        return false;
    }
    const QString path = eUnitsFile->text().trimmed();
    if (path.isEmpty()) {
        // Every radio gets the project as it stands.
        for (std::size_t i = 0; i < chosen.size(); ++i)
            states.push_back(std::make_unique<ProgramState>(*project_));
        return true;
    }
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        showProblem(MainText(kTextCannotOpen).arg(name, file.errorString()));
        return false;
    }
    // The size is checked before reading, and at most one byte past the limit is read.
    if (file.size() > kUnitsFileLimit) {
        showProblem(MainText(kTextUnitsUnusable)
                        .arg(QStringLiteral("%1: more than %2 bytes").arg(name).arg(kUnitsFileLimit)));
        return false;
    }
    const QByteArray text = file.read(kUnitsFileLimit + 1);
    // A read error is reported with the same text as a failed open.
    if (file.error() != QFileDevice::NoError) {
        showProblem(MainText(kTextCannotOpen).arg(name, file.errorString()));
        return false;
    }
    UnitsTable table;
    std::string error;
    std::vector<std::string> keys;
    // Keys are built in chosen order, so ApplyUnits can match each key to its state by index. If
    // either step fails, error holds the reason shown below.
    if (ParseUnits(std::string_view(text.constData(), std::size_t(text.size())), table, error)) {
        for (const Row *r : chosen)
            keys.push_back(UnitsKeyOf(table, r->device, r->port));
        if (ApplyUnits(table, keys, *project_, states, error))
            return true;
    }
    // Any states that were partly built are dropped, so no radio is written from a half-applied
    // table.
    states.clear();
    showProblem(MainText(kTextUnitsUnusable).arg(name + QStringLiteral(", ") + QString::fromStdString(error)));
    return false;
}

void TWriteSeveralDlg::WriteClick()
{
    // A click while any job is running does nothing.
    if (running())
        return;
    std::vector<Row *> chosen;
    std::vector<std::unique_ptr<ProgramState>> states;
    if (!prepare(chosen, states))
        return;
    sStatus->clear();
    // Every row is reset, including unticked ones, so the outcomes of an earlier run disappear.
    // Since nothing is running, every job being released here has already ended.
    for (const auto &r : rows_) {
        r->job.reset();
        r->bar->setValue(0);
        r->bar->setTextVisible(false);
        r->outcome->clear();
    }
    // Every job is made before any starts: a job that cannot open its port
    // ends inside start(), and the summary waits for all of them.
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        Row &row = *chosen[i];
        // Each job is fixed to its row's port with port search off, so it works only on the port
        // that was ticked.
        PortSelection ports;
        ports.Port = row.port;
        ports.AutoSeachPort = false;
        RadioJobSetup setup;
        setup.exchangeMode = mode::kConfiguration;
        setup.read = false;
        setup.verify = cbVerify->isChecked();
        row.job = std::make_unique<RadioJob>(*states[i], ports, ports_, setup);
        row.bar->setTextVisible(true);
        RadioJob &job = *row.job;
        // The callbacks hold references to the Row. Each Row lives on the heap behind a unique_ptr
        // in rows_, so its address stays fixed for as long as rows_ holds it.
        job.onProgress = [&row](int position) { row.bar->setValue(position); };
        job.onActivity = [&row, &job] {
            // While the verify runs, the label keeps saying so instead of showing the activity. An
            // empty activity text leaves the label as it was.
            if (job.exchange().verifying() && job.exchange().running()) {
                row.outcome->setText(MainText(kTextVerifying));
                return;
            }
            const QString doing = ActivityText(job.exchange().activity());
            if (!doing.isEmpty())
                row.outcome->setText(doing);
        };
        job.onVerifyStarted = [&row] { row.outcome->setText(MainText(kTextVerifying)); };
        job.onFinished = [this, &row] { jobFinished(row); };
    }
    states.clear();
    // The controls are locked before any job starts, so a job that ends inside start() still finds
    // the window in its running state.
    setRunning(true);
    for (Row *row : chosen)
        if (row->job)
            row->job->start();
}

void TWriteSeveralDlg::jobFinished(Row &row)
{
    const RadioJobResult &r = row.job->result();
    // Only a success fills the bar; a failed row keeps the last position it reached.
    if (r.succeeded())
        row.bar->setValue(100);
    row.outcome->setText(OutcomeText(r, row.job->state().image));
    // Only the last job to end writes the summary.
    if (running())
        return;
    // The total counts every row whose job has ended. For example, 3 ticked radios with 2
    // successes give "2 of 3".
    int total = 0, written = 0;
    for (const auto &other : rows_)
        if (other->job && other->job->ended()) {
            ++total;
            written += other->job->result().succeeded();
        }
    sStatus->setText(MainText(kTextSummary).arg(written).arg(total));
    setRunning(false);
    // A question to stop the writes no longer applies.
    if (stopQuestion_)
        stopQuestion_->reject();
}

// Everything except Close is locked while jobs run, and Write stays disabled when there are no
// port rows at all.
void TWriteSeveralDlg::setRunning(bool running)
{
    bWrite->setEnabled(!running && !rows_.empty());
    for (const auto &r : rows_)
        r->check->setEnabled(!running);
    eUnitsFile->setEnabled(!running);
    bBrowse->setEnabled(!running);
    bClearUnits->setEnabled(!running);
    cbVerify->setEnabled(!running);
}

// Each job that has not ended is asked to stop.
void TWriteSeveralDlg::stopAll()
{
    for (const auto &r : rows_)
        if (r->job && !r->job->ended())
            r->job->stop();
}

bool TWriteSeveralDlg::mayClose()
{
    // Radios still in the handshake have taken nothing yet: those are
    // stopped without a question.
    int writing = 0;
    // Only running jobs whose exchange reports handshake step 3 are counted; if there are none,
    // the remaining jobs are stopped and the window may close.
    for (const auto &r : rows_)
        if (r->job && r->job->running() && r->job->exchange().handshakeStep() == 3)
            ++writing;
    if (writing == 0) {
        stopAll();
        return true;
    }
    // The writes go on while the question is open.
    TMyWarnDlg_2 question(MainText(kTextStopAll).arg(writing), MainText(kTextStop),
                          Text(TextTable::Exchange, kExchangeContinue), this);
    question.setObjectName("StopWritesDlg");
    question.setWindowTitle(windowTitle());
    stopQuestion_ = &question;
    // Accepted means stop. The writes keep going, and their callbacks keep running, while the
    // question is open.
    const bool stop = question.exec() == QDialog::Accepted;
    stopQuestion_ = nullptr;
    // Every radio ended meanwhile: the window stays, showing how.
    if (!running())
        return false;
    if (!stop)
        return false;
    stopAll();
    return true;
}

// The Close button and Escape both reach here, so they go through the same question as closing the
// window.
void TWriteSeveralDlg::reject()
{
    if (!mayClose())
        return;
    QDialog::reject();
}

void TWriteSeveralDlg::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open while writes continue.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vkt
