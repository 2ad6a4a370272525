// What "Communication False" says: the cause the serial line and the
// exchange find for each way of failing, its text in every language, the
// exchange's port and activity, and the open errors of a real serial line.
#include "exchange.h"
#include "exchange_texts.h"
#include "localisation.h"
#include "serial_port_qt.h"
#include "simulated_radio.h"
#include "virtual_line.h"

#include <QCoreApplication>
#include <QSerialPort>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace vkt {
namespace {

// Virtual time is counted in microseconds, so 600 * kSecond is a limit of 600 seconds on the
// virtual clock.
constexpr Micros kSecond = 1'000'000;

// Records each activity change together with the port in use at that moment. The exchange pointer
// must be set before any change is reported, because activityChanged reads the port and activity
// from it.
struct Events : ExchangeListener {
    Exchange *exchange = nullptr;
    std::vector<std::pair<int, ExchangeActivity>> seen; // port, activity at each change
    void activityChanged() override { seen.emplace_back(exchange->currentPort(), exchange->activity()); }
};

class Diagnosis : public ::testing::Test {
protected:
    // Members are built in declaration order, so the generator, clock, timers, line, state and
    // ports all exist before the exchange that is given them. The random source draws from the
    // seeded generator, so every run sees the same byte sequence. The clock source returns one
    // fixed time.
    Diagnosis()
        : timers(clock), line(clock), state(std::make_unique<ProgramState>()),
          exchange(*state, ports, line, timers, [this] { return static_cast<std::uint8_t>(gen()); },
                   [] { return ClockTime{2026, 12, 9, 10, 0}; })
    {
        SetDefaultAll(*state);
        events.exchange = &exchange;
        // The listener is attached only after events.exchange is set, so the first reported change
        // can already read the port.
        exchange.setListener(&events);
    }
    // Runs one exchange in configuration mode in the given direction. The fixture's clock carries
    // over from earlier runs, so the limit is 600 seconds from the current virtual time rather
    // than an absolute time.
    ExchangeOutcome run(bool read)
    {
        exchange.ExchangeMode = mode::kConfiguration;
        exchange.ReadFromRadio = read;
        exchange.ProgramStartClick();
        RunExchange(exchange, timers, clock, clock.now + 600 * kSecond);
        EXPECT_FALSE(exchange.running());
        return exchange.outcome();
    }

    // Declared first, so it is seeded with 7 before the exchange's random source can call it.
    std::mt19937 gen{7};
    VirtualClock clock;
    VirtualTimers timers;
    MemoryLine line;
    std::unique_ptr<ProgramState> state;
    PortSelection ports;
    Exchange exchange;
    Events events;
};

// A named way of failing: setup prepares the radio, the line's ports and the port selection, and
// the last two members are the outcome and cause the exchange must report.
struct CauseCase {
    const char *name;
    std::function<void(SimulatedRadio &, MemoryLine &, PortSelection &)> setup;
    ExchangeOutcome outcome;
    FailureCause cause;
};

// Turns off the automatic search and pins the exchange to one port number.
void Fixed(PortSelection &p, int port)
{
    p.AutoSeachPort = false;
    p.Port = port;
}

// Cases that leave the PortSelection untouched use its default, which is the search. With no port
// at all, the search ends in NoPort.
const CauseCase kCauses[] = {
    {"NoPortPresentForTheSearch", [](SimulatedRadio &, MemoryLine &, PortSelection &) {},
     ExchangeOutcome::CommunicationFailure, FailureCause::NoPort},
    {"SearchFindsOnlyABusyPort", [](SimulatedRadio &r, MemoryLine &l, PortSelection &) { l.addPort(1, &r).busy = true; },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortBusy},
    // Without the permission to open them the search finds no port: the
    // missing permission is what to tell, before a port another program has.
    {"SearchFindsOnlyPortsItMayNotOpen",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         // Port 1 is busy and has no radio; port 2 has the radio but is denied. The expected cause
         // is PortDenied, so a denied port is reported ahead of a busy one.
         l.addPort(1).busy = true;
         l.addPort(2, &r).denied = true;
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortDenied},
    {"MissingDevice",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         // The radio sits on port 2, but the fixed port 3 was never added, so the cause is
         // PortMissing rather than NoAnswer.
         l.addPort(2, &r);
         Fixed(p, 3);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortMissing},
    {"PortHeldByAnotherProgram",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         l.addPort(1, &r).busy = true;
         Fixed(p, 1);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortBusy},
    {"DeviceWithoutPermission",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         l.addPort(1, &r).denied = true;
         Fixed(p, 1);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortDenied},
    {"PortRefusingTheSettings",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         l.addPort(1, &r).rejectsSettings = true;
         Fixed(p, 1);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::PortRefused},
    {"SilentLineOnAFixedPort",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         r.behaviour().silent = true;
         l.addPort(1, &r);
         Fixed(p, 1);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::NoAnswer},
    {"EmptyPortOnAFixedPort", [](SimulatedRadio &, MemoryLine &l, PortSelection &p) {
         // The port has no radio attached, so it opens but nothing replies. That is NoAnswer, the
         // same as a silent radio.
         l.addPort(4);
         Fixed(p, 4);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::NoAnswer},
    {"SilentLinesInTheSearch",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().silent = true;
         l.addPort(1, &r);
         // Neither searched port replies, so the search ends in NoAnswer, not NoPort.
         l.addPort(2);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::NoAnswer},
    {"AnotherDevicesProtocol",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         r.behaviour().otherProtocol = true;
         l.addPort(1, &r);
         Fixed(p, 1);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::NotThisRadio},
    {"WrongIdentificationInTheSearch",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().wrongIdentification = true;
         l.addPort(1, &r);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::NotThisRadio},
    {"RadioHangsUpPartWay",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         // The radio replies to the first 40 blocks and then goes quiet. Contact was made first,
         // so the cause is ContactLost, not NoAnswer.
         r.behaviour().hangUpAfterBlocks = 40;
         l.addPort(1, &r);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::ContactLost},
    {"RadioStopsAnsweringPartWay",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().wrongFirstByte = true;
         l.addPort(1, &r);
     },
     ExchangeOutcome::CommunicationFailure, FailureCause::ContactLost},
    {"WrongPasswordIsNoCommunicationFailure",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         // A radio with a password ends in PasswordError. That outcome carries no failure cause,
         // so the window shows no second line for it.
         r.setPassword("1234");
         l.addPort(1, &r);
     },
     ExchangeOutcome::PasswordError, FailureCause::None},
    {"Success", [](SimulatedRadio &r, MemoryLine &l, PortSelection &) { l.addPort(1, &r); }, ExchangeOutcome::Success,
     FailureCause::None},
};

class Causes : public ::testing::TestWithParam<CauseCase> {};

// Each way of failing ends in "Communication False" with its own cause, for
// a read and a write alike; the port is always released.
TEST_P(Causes, AreFoundBelowTheWindow)
{
    // Each direction builds its own clock, line, state and radio, so a write never sees what the
    // read left behind.
    const CauseCase &c = GetParam();
    for (bool read : {true, false}) {
        SCOPED_TRACE(read ? "read" : "write");
        VirtualClock clock;
        VirtualTimers timers(clock);
        MemoryLine line(clock);
        auto state = std::make_unique<ProgramState>();
        SetDefaultAll(*state);
        PortSelection ports;
        SimulatedRadio radio;
        c.setup(radio, line, ports);
        // A constant random byte is used here, since these cases check only the outcome and cause.
        Exchange exchange(*state, ports, line, timers, [] { return std::uint8_t{0x5A}; },
                          [] { return ClockTime{2026, 12, 9, 10, 0}; });
        exchange.ReadFromRadio = read;
        exchange.ProgramStartClick();
        // The clock is newly made, so 600 seconds is measured from its start.
        RunExchange(exchange, timers, clock, 600 * kSecond);
        EXPECT_FALSE(exchange.running());
        EXPECT_EQ(exchange.outcome(), c.outcome);
        EXPECT_EQ(exchange.failureCause(), c.cause);
        // Whatever the outcome, the line must be closed, the port number back at 0 and the
        // activity Idle.
        EXPECT_FALSE(line.isOpen());
        EXPECT_EQ(exchange.currentPort(), 0);
        EXPECT_EQ(exchange.activity(), ExchangeActivity::Idle);
    }
}

// Each case's name becomes its test name, so every name in kCauses must be a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Cases, Causes, ::testing::ValuesIn(kCauses),
                         [](const auto &info) { return std::string(info.param.name); });

// Every cause has a second line of its own, in all three languages, and the
// English one names what to check.
TEST(CauseTexts, AreDistinctInEveryLanguage)
{
    // None is left out because its text must be empty, as checked below.
    const FailureCause causes[] = {FailureCause::NoPort,      FailureCause::PortMissing, FailureCause::PortBusy,
                                   FailureCause::PortDenied,  FailureCause::PortRefused, FailureCause::NoAnswer,
                                   FailureCause::NotThisRadio, FailureCause::ContactLost};
    for (std::uint8_t lang : {TAppLang::English, TAppLang::Simplified, TAppLang::Traditional}) {
        std::set<QString> texts;
        for (FailureCause cause : causes) {
            const QString text = FailureCauseTextIn(cause, lang);
            EXPECT_FALSE(text.isEmpty()) << int(cause);
            texts.insert(text);
        }
        // The set reaches eight entries only if no two causes share a text in this language.
        EXPECT_EQ(texts.size(), std::size(causes)) << "language " << int(lang);
        EXPECT_TRUE(FailureCauseTextIn(FailureCause::None, lang).isEmpty());
    }
#ifdef Q_OS_LINUX
    // The group-membership hint is expected only in Linux builds.
    EXPECT_NE(FailureCauseTextIn(FailureCause::PortDenied, TAppLang::English)
                  .indexOf("sudo usermod -aG dialout $USER, then log in again"),
              -1);
#endif
    EXPECT_NE(FailureCauseTextIn(FailureCause::NoAnswer, TAppLang::English).indexOf("switched on"), -1);
}

// The window learns the port and what is being done as it changes: the
// handshake, then the channels, then the settings, then the end.
TEST_F(Diagnosis, ActivityFollowsTheStagesOnThePortInUse)
{
    SimulatedRadio radio;
    // Port 1 has no radio, so only port 3 can answer.
    line.addPort(1);
    line.addPort(3, &radio);
    using A = ExchangeActivity;
    struct Case {
        bool read;
        std::vector<A> expected;
    };
    const Case cases[] = {
        {true, {A::Connecting, A::ReadingChannels, A::ReadingSettings, A::Idle}},
        {false, {A::Connecting, A::WritingChannels, A::WritingSettings, A::Idle}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read ? "read" : "write");
        // The fixed port is set again on each pass because ports is fixture state shared by both
        // runs.
        Fixed(ports, 3);
        events.seen.clear();
        ASSERT_EQ(run(c.read), ExchangeOutcome::Success);
        std::vector<A> activities;
        for (const auto &[port, activity] : events.seen) {
            activities.push_back(activity);
            // Every reported change names port 3 while the exchange works and port 0 once it is
            // Idle.
            EXPECT_EQ(port, activity == A::Idle ? 0 : 3);
        }
        EXPECT_EQ(activities, c.expected);
    }
    // The search names each port as it tries it.
    ports = PortSelection{};
    events.seen.clear();
    ASSERT_EQ(run(true), ExchangeOutcome::Success);
    ASSERT_GE(events.seen.size(), 2u);
    // The empty port 1 is tried first, then port 3, and each try reports Connecting with its own
    // port number.
    EXPECT_EQ(events.seen[0], std::make_pair(1, A::Connecting));
    EXPECT_EQ(events.seen[1], std::make_pair(3, A::Connecting));
}

// ---- the real serial line ------------------------------------------------

TEST(OpenErrors, AreClassifiedByTheSystemsAnswer)
{
    struct Case {
        QSerialPort::SerialPortError error;
        bool exists, accessible;
        OpenError expected;
    };
    // PermissionError is split by the device's state: missing gives NotFound, present but not
    // accessible gives Permission, and present and accessible gives Busy.
    const Case cases[] = {
        {QSerialPort::DeviceNotFoundError, false, false, OpenError::NotFound},
        {QSerialPort::PermissionError, true, false, OpenError::Permission},
        // A lock file or exclusive hold of another program, as Qt reports it
        // on Unix: the device is there and may be opened.
        {QSerialPort::PermissionError, true, true, OpenError::Busy},
        {QSerialPort::PermissionError, false, false, OpenError::NotFound},
        {QSerialPort::ResourceError, true, true, OpenError::Busy},
        {QSerialPort::OpenError, true, true, OpenError::Busy},
        {QSerialPort::UnsupportedOperationError, true, true, OpenError::Other},
        {QSerialPort::UnknownError, false, false, OpenError::NotFound},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyOpenError(int(c.error), c.exists, c.accessible), c.expected)
            << int(c.error) << " exists " << c.exists << " accessible " << c.accessible;
}

// A pseudo-terminal the test owns, as a serial device.
class Pty {
public:
    // The master is opened non-blocking and without becoming a controlling terminal. The slave
    // path is set only if grantpt and unlockpt both succeed, so an empty path means the
    // pseudo-terminal could not be made.
    Pty()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    // Closing the master ends the pseudo-terminal, so the slave path is usable only while this
    // object lives.
    ~Pty()
    {
        if (master_ >= 0)
            ::close(master_);
    }
    const QString &path() const { return path_; }

private:
    int master_ = -1;
    QString path_;
};

TEST(OpenErrors, OfARealLineSayMissingOrBusy)
{
    Pty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    // Port numbers follow list order starting at 1: port 1 is the pseudo-terminal and port 2 is
    // the absent device. Port 7 has no entry at all.
    QtSerialLine first(PortMap::FromDevices({pty.path(), "/dev/vkt410-no-such-device"}));
    QtSerialLine second(PortMap::FromDevices({pty.path()}));

    EXPECT_FALSE(first.open(2));
    EXPECT_EQ(first.openError(), OpenError::NotFound) << "the named device does not exist";
    EXPECT_FALSE(first.open(7));
    EXPECT_EQ(first.openError(), OpenError::NotFound) << "no device has that number";

    ASSERT_TRUE(first.open(1));
    EXPECT_EQ(first.openError(), OpenError::None);
    // The first line still holds the pseudo-terminal, so the second line's open is classified
    // Busy.
    EXPECT_FALSE(second.open(1));
    EXPECT_EQ(second.openError(), OpenError::Busy) << "held by another line";
    EXPECT_EQ(second.deviceName(1), pty.path().toStdString());
    first.close();
    // Once the first line closes, the same device opens, which shows the Busy result came from the
    // hold and not from the device.
    EXPECT_TRUE(second.open(1));
}

// A pseudo-terminal of mode 000 is refused for lack of permission to any
// user but root; run as root, the check runs in a child process that has
// given up root for the user "nobody".
TEST(OpenErrors, OfADeviceWithoutPermission)
{
    Pty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    // Mode 0 on the slave path denies read and write to every user except root.
    ASSERT_EQ(::chmod(pty.path().toLocal8Bit().constData(), 0), 0);
    const auto check = [&pty] {
        QtSerialLine line(PortMap::FromDevices({pty.path()}));
        return !line.open(1) && line.openError() == OpenError::Permission;
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    // The child ends with _exit so that it runs no atexit handlers and flushes no stdio buffers it
    // inherited from the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The groups and gid are dropped before the uid, because after setuid the process can no
        // longer change its groups. Exit status 2 marks a failure to give up root, apart from
        // status 1 for a failed check.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An abnormal end of the child, such as a signal, fails here before the exit status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not give up root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the open was not refused for lack of permission";
}

TEST(PortDetailsOf, ALinkNamesTheDeviceItPointsTo)
{
    Pty pty;
    ASSERT_FALSE(pty.path().isEmpty());
    // The process id in the name keeps parallel runs from sharing the link.
    const QString link = QStringLiteral("/tmp/vkt410-diag-link-%1").arg(::getpid());
    ::unlink(link.toLocal8Bit().constData());
    // The link is removed right after DescribePort, so it does not outlive the test even if a
    // later check fails.
    ASSERT_EQ(::symlink(pty.path().toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    const PortDetails d = DescribePort(link);
    ::unlink(link.toLocal8Bit().constData());
    // The device keeps the link's own path, while the location is the device the link resolves to.
    EXPECT_EQ(d.device, link);
    EXPECT_EQ(d.location, pty.path());
    EXPECT_FALSE(d.hasIds) << "a pseudo-terminal has no USB numbers";
    EXPECT_TRUE(d.ids().isEmpty());

    // A hand-filled detail record checks the formatting alone: vendor and product as lowercase hex
    // joined by a colon.
    PortDetails usb;
    usb.hasIds = true;
    usb.vendor = 0x10c4;
    usb.product = 0xea60;
    EXPECT_EQ(usb.ids(), "10c4:ea60");
}

} // namespace
} // namespace vkt
