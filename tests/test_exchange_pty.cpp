// Exchanges through a real pseudo-terminal: the Qt serial backend, QTimer
// timers and the simulated radio on its own thread, as a user with no
// radio at hand runs them.
#include "exchange.h"
#include "pty_radio_host.h"
#include "radio_job.h"
#include "qt_timers.h"
#include "serial_port_qt.h"
#include "simulated_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace vkt {
namespace {

// Quits its loop on any finished() call, whatever the outcome; run() blocks in that loop until the
// exchange reports its end or the guard timer fires.
struct LoopListener : ExchangeListener {
    QEventLoop loop;
    void finished(ExchangeOutcome) override { loop.quit(); }
};

class PtyExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // The radio member is declared before host, so it is built before the host that is handed
        // it and destroyed after it.
        host = std::make_unique<PtyRadioHost>(radio);
        ASSERT_TRUE(host->start(error)) << error;
        state = std::make_unique<ProgramState>();
        SetDefaultAll(*state);
        // With auto search off the exchange uses the numbered port, and run() builds each PortMap
        // from the host's single device path.
        ports.AutoSeachPort = false;
        ports.Port = 1;
    }

    ExchangeOutcome run(int exchangeMode, bool read, int timeoutMs = 30000)
    {
        QtSerialLine line(PortMap::FromDevices({QString::fromStdString(host->devicePath())}));
        QtTimerService timers;
        // A fixed seed makes the random bytes the exchange draws the same on every run.
        std::mt19937 gen(5);
        Exchange exchange(*state, ports, line, timers, [&] { return std::uint8_t(gen()); },
                          [] { return ClockTime{2026, 12, 9, 12, 0}; });
        LoopListener listener;
        exchange.setListener(&listener);
        // Expiries from the Qt timers reach the exchange only through this handler; without it no
        // exchange timeout would ever fire.
        timers.setHandler([&](TimerId id) { exchange.onTimer(id); });
        exchange.ExchangeMode = exchangeMode;
        exchange.ReadFromRadio = read;
        // The guard quits the loop after timeoutMs if the listener never hears an end, so a stuck
        // exchange fails the check below instead of blocking the test run.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &listener.loop, &QEventLoop::quit);
        guard.start(timeoutMs);
        exchange.ProgramStartClick();
        // The start can end the exchange at once, and then finished() has already been called, so
        // exec() would wait for the guard; the loop is entered only while it still runs.
        if (exchange.running())
            listener.loop.exec();
        EXPECT_FALSE(exchange.running()) << "the exchange must end by itself";
        // The port state is read after FormClose so portReleased reports whether closing the form
        // left the line shut.
        exchange.FormClose();
        portReleased = !line.isOpen();
        return exchange.outcome();
    }

    SimulatedRadio radio;
    std::unique_ptr<PtyRadioHost> host;
    std::unique_ptr<ProgramState> state;
    PortSelection ports;
    bool portReleased = false;
};

TEST_F(PtyExchangeTest, WriteThenReadThroughAPseudoTerminal)
{
    for (int ch : {1, 17, 240})
        MakeNewChannel(state->data, ch, 146000000 + 12500u * ch, state->limits);
    std::memcpy(state->data.channels[17].name, "PTY", 3);
    ASSERT_EQ(run(mode::kConfiguration, false), ExchangeOutcome::Success);
    EXPECT_TRUE(portReleased);

    // The written data is copied before SetDefaultAll wipes the state, so the read that follows
    // must fill the channels back in from the radio.
    auto written = std::make_unique<RadioData>(state->data);
    SetDefaultAll(*state);
    ASSERT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::Success);
    for (int ch : {1, 17, 240}) {
        EXPECT_TRUE(IsChannelInUse(state->data, ch));
        EXPECT_EQ(state->data.channels[ch].rxFreq.get(), written->channels[ch].rxFreq.get());
    }
    EXPECT_EQ(std::memcmp(state->data.channels[17].name, "PTY", 3), 0);
}

TEST_F(PtyExchangeTest, HangUpInTheMiddleEndsAsAFailure)
{
    // The simulated radio stops answering after 30 blocks, partway through the read.
    host->withRadio([](SimulatedRadio &r) { r.behaviour().hangUpAfterBlocks = 30; });
    MakeNewChannel(state->data, 3, 145000000, state->limits);
    // A failed read must leave the data byte for byte as it was, which the memcmp at the end
    // checks.
    auto before = std::make_unique<RadioData>(state->data);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::CommunicationFailure);
    EXPECT_TRUE(portReleased);
    // This bound is far below the 30 second guard, so a pass shows the lost port was noticed and
    // not merely cut off by the guard.
    EXPECT_LT(clock.elapsed(), 8000) << "a vanished port ends the exchange, it does not hang";
    EXPECT_EQ(std::memcmp(before.get(), &state->data, sizeof(RadioData)), 0);
}


// Two radio jobs at once, each on its own pseudo-terminal: each works on
// the copy of the project it was given, the one that fails does not stop
// the other, and neither touches the project it was made from.
TEST(RadioJobTest, TwoJobsAtOnceShareNothing)
{
    SimulatedRadio radioA, radioB;
    // Only radio B hangs up, so job a is expected to succeed and job b to fail.
    radioB.behaviour().hangUpAfterBlocks = 30;
    PtyRadioHost hostA(radioA), hostB(radioB);
    std::string error;
    ASSERT_TRUE(hostA.start(error)) << error;
    ASSERT_TRUE(hostB.start(error)) << error;
    PortSelection ports;
    ports.AutoSeachPort = false;
    ports.Port = 1;

    auto project = std::make_unique<ProgramState>();
    SetDefaultAll(*project);
    MakeNewChannel(project->data, 9, 145125000, project->limits);
    // This snapshot is taken before job a is made and before channel 10 is added.
    const auto before = std::make_unique<ProgramState>(*project);
    RadioJob a(*project, ports, PortMap::FromDevices({QString::fromStdString(hostA.devicePath())}),
               {mode::kConfiguration, false, false});
    // Changes to the project after the job was made do not reach it.
    MakeNewChannel(project->data, 10, 146000000, project->limits);
    // Job b is made after channel 10 was added to the project.
    RadioJob b(*project, ports, PortMap::FromDevices({QString::fromStdString(hostB.devicePath())}),
               {mode::kConfiguration, false, false});

    QEventLoop loop;
    // Each job's onFinished lowers this count, and the loop quits when both have ended.
    int running = 2;
    for (RadioJob *job : {&a, &b})
        job->onFinished = [&] {
            if (--running == 0)
                loop.quit();
        };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(30000);
    a.start();
    b.start();
    // If both jobs ended during start(), the loop is not entered.
    if (running > 0)
        loop.exec();
    ASSERT_EQ(running, 0) << "both jobs end by themselves";

    EXPECT_EQ(a.result().outcome, ExchangeOutcome::Success);
    EXPECT_EQ(b.result().outcome, ExchangeOutcome::CommunicationFailure);
    EXPECT_EQ(b.result().cause, FailureCause::ContactLost);
    EXPECT_GT(a.result().seconds, 0.0);
    // Each job closes its own line when it ends, the failed one included.
    EXPECT_FALSE(a.line().isOpen());
    EXPECT_FALSE(b.line().isOpen());
    // Radio A holds channel 9 and not channel 10, which came later.
    auto read = std::make_unique<ProgramState>();
    SetDefaultAll(*read);
    // This job reads radio A back; the trailing true in its settings is the read flag that run()
    // sets through ReadFromRadio.
    RadioJob back(*read, ports, PortMap::FromDevices({QString::fromStdString(hostA.devicePath())}),
                  {mode::kConfiguration, true, false});
    back.onFinished = [&] { loop.quit(); };
    back.start();
    // The read may already have ended inside start(), in which case no loop is needed.
    if (!back.ended())
        loop.exec();
    ASSERT_EQ(back.result().outcome, ExchangeOutcome::Success);
    EXPECT_TRUE(IsChannelInUse(back.state().data, 9));
    EXPECT_FALSE(IsChannelInUse(back.state().data, 10));
    // The job read into its own copy, so the read state it was made from still lacks channel 9.
    EXPECT_FALSE(IsChannelInUse(read->data, 9)) << "a read fills the job's copy only";
    ASSERT_NE(back.result().readImage, nullptr);
    // The project the first job was made from is as it was, but for the
    // channel the test added itself.
    EXPECT_EQ(std::memcmp(&before->data.channels[9], &project->data.channels[9], sizeof(ChannelEntry)), 0);
}

} // namespace
} // namespace vkt
