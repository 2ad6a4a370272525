// The programming exchange in virtual time, against simulated radios on
// an in-memory line.
#include "codecs.h"
#include "exchange.h"
#include "simulated_radio.h"
#include "virtual_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace vkt {
namespace {

// Micros counts microseconds. The clock is virtual, so these times come out exact and the tests
// compare them with equality.
constexpr Micros kSecond = 1'000'000;
constexpr Micros kMs = 1'000;

// Picks a handshake request out of the sent frames by its length of 8 and its first two bytes.
bool IsHandshakeRequest(const std::vector<std::uint8_t> &b)
{
    return b.size() == 8 && b[0] == 0x06 && b[1] == 'D';
}

// Keeps every progress value and outcome the exchange reports, in order, so tests can check the
// sequence and that exactly one outcome came.
struct Recorder : ExchangeListener {
    std::vector<int> progress;
    std::vector<ExchangeOutcome> outcomes;
    void progressChanged(int p) override { progress.push_back(p); }
    void finished(ExchangeOutcome o) override { outcomes.push_back(o); }
};

class ExchangeTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the clock, timers, line, state and ports the
    // Exchange takes all exist before it. The random-byte source draws from gen, and the clock
    // time is fixed, so every run repeats.
    ExchangeTest()
        : timers(clock), line(clock), state(std::make_unique<ProgramState>()),
          exchange(*state, ports, line, timers, [this] { return static_cast<std::uint8_t>(gen()); },
                   [] { return ClockTime{2026, 12, 9, 10, 0}; })
    {
        SetDefaultAll(*state);
        // recorder is declared after exchange, so it is attached here, in the body, once both
        // exist.
        exchange.setListener(&recorder);
    }

    // Runs one exchange of `mode` to its end.
    ExchangeOutcome run(int mode, bool read, Micros limit = 600 * kSecond)
    {
        // Sets the mode and the direction, notes the start time for handshakeRequests, and runs
        // the exchange in virtual time up to limit (600 s by default) past now. The expectation
        // flags a run that is still going at the limit.
        exchange.ExchangeMode = mode;
        exchange.ReadFromRadio = read;
        start = clock.now;
        exchange.ProgramStartClick();
        RunExchange(exchange, timers, clock, clock.now + limit);
        EXPECT_FALSE(exchange.running());
        return exchange.outcome();
    }

    // Times (relative to the start of the run) at which handshake requests
    // went out, with the port they went to.
    std::vector<std::pair<int, Micros>> handshakeRequests() const
    {
        // Times are made relative to start, the moment the last run began, so the tests can state
        // them as fixed offsets.
        std::vector<std::pair<int, Micros>> out;
        for (const auto &s : line.sent())
            if (IsHandshakeRequest(s.bytes))
                out.emplace_back(s.port, s.time - start);
        return out;
    }

    // Fires timers until `done` holds (the exchange must still be running).
    template <typename Pred>
    void runUntil(Pred done)
    {
        // Fires one timer at a time and checks done before each one; a single fire never goes past
        // 10 s ahead of now. A failed ASSERT returns from runUntil if the exchange has stopped or
        // fireNext reports that nothing fired.
        while (!done()) {
            ASSERT_TRUE(exchange.running());
            ASSERT_TRUE(timers.fireNext(exchange, clock.now + 10 * kSecond));
        }
    }

    int framesOfKind(const SimulatedRadio &r, char kind) const
    {
        int n = 0;
        for (const auto &f : r.frames())
            n += f.kind == kind;
        return n;
    }

    // The fixed seed makes the random bytes, and with them the frames that carry them, the same in
    // every run.
    std::mt19937 gen{99};
    VirtualClock clock;
    VirtualTimers timers;
    MemoryLine line;
    std::unique_ptr<ProgramState> state;
    PortSelection ports;
    Exchange exchange;
    Recorder recorder;
    Micros start = 0;
};

// ---- timing --------------------------------------------------------------

TEST_F(ExchangeTest, SilentRadioOnFixedPortGetsFiveRequestsThenFails)
{
    SimulatedRadio radio;
    radio.behaviour().silent = true;
    // Port 1 is the only port, and it is fixed, so there is no search.
    line.addPort(1, &radio);
    ports.AutoSeachPort = false;
    ports.Port = 1;

    EXPECT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::CommunicationFailure);
    const auto sends = handshakeRequests();
    ASSERT_EQ(sends.size(), 5u);
    // Trace: opening is followed by a 1000 ms pause, then requests go out at 1, 2, 3, 4 and 5 s
    // after the start, one per second. The failure comes a second after the fifth request, which
    // is 5 s after the first.
    const Micros first = sends[0].second;
    EXPECT_EQ(first, 1000 * kMs) << "the 1000 ms pause after opening comes first";
    for (std::size_t i = 0; i < sends.size(); ++i)
        EXPECT_EQ(sends[i].second - first, Micros(i) * kSecond);
    EXPECT_EQ(clock.now - start - first, 5 * kSecond) << "fails 5 s after the first request";
    EXPECT_FALSE(line.isOpen());
}

TEST_F(ExchangeTest, AutoSearchMovesOnAfterSilenceAndFindsTheRadio)
{
    SimulatedRadio silent3, silent5, radio;
    silent3.behaviour().silent = true;
    silent5.behaviour().silent = true;
    line.addPort(3, &silent3);
    line.addPort(5, &silent5);
    line.addPort(9, &radio);

    // Trace of the expected times: port 3, the first one searched, gets 2 s, with requests at 0
    // and 1 s. At 2 s the search opens port 5 and waits 50 ms, so its requests go at 2050, 3050
    // and 4050 ms. At 5050 ms, 3 s after moving there, the search opens port 9, and its request
    // follows 50 ms later, at 5100 ms.
    EXPECT_EQ(run(mode::kAdjustment, true), ExchangeOutcome::Success);
    EXPECT_EQ(line.opened(), (std::vector<int>{3, 5, 9}));
    const auto sends = handshakeRequests();
    ASSERT_GE(sends.size(), 6u);
    const Micros t0 = sends[0].second;
    const std::vector<std::pair<int, Micros>> expected = {
        {3, 0}, {3, kSecond},                                                   // first port: 2 s
        {5, 2050 * kMs}, {5, 3050 * kMs}, {5, 4050 * kMs},                      // then 3 s each
        {9, 5100 * kMs},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sends[i].first, expected[i].first) << i;
        EXPECT_EQ(sends[i].second - t0, expected[i].second) << i;
    }

    // The port that answered is not remembered: the next search starts at 3.
    line.clearLog();
    run(mode::kAdjustment, true);
    ASSERT_FALSE(line.opened().empty());
    EXPECT_EQ(line.opened().front(), 3);
}

TEST_F(ExchangeTest, AutoSearchMovesOnAtOnceAfterAWrongReply)
{
    SimulatedRadio other, radio;
    other.behaviour().wrongIdentification = true;
    line.addPort(2, &other);
    line.addPort(4, &radio);

    EXPECT_EQ(run(mode::kAdjustment, true), ExchangeOutcome::Success);
    EXPECT_EQ(line.opened(), (std::vector<int>{2, 4}));
    const auto sends = handshakeRequests();
    ASSERT_GE(sends.size(), 2u);
    EXPECT_EQ(sends[1].first, 4);
    // A wrong identification reply moves the search on without waiting out the port's time: the
    // next port's first request comes less than 100 ms after the first one.
    EXPECT_LT(sends[1].second - sends[0].second, 100 * kMs);
}

// A wrong identification reply that comes late, just before the 1000 ms
// re-send of the request, puts the 50 ms pause after opening the next port
// across that re-send. Nothing may go out in the pause: the next port gets
// its request once, when the pause is over, and the search stays on it.
TEST_F(ExchangeTest, LateWrongReplyLeavesTheNextPortToItsOwnRequest)
{
    // Each case sets whether a silent port is searched first, and which of its own handshake
    // requests the other device answers.
    const struct {
        const char *name;
        bool silentPortFirst; // the other device is reached after a silent port
        int answeredRequest;  // the other device answers this request of its own
    } cases[] = {
        {"first port, first request", false, 1},
        {"first port, second request", false, 2},
        {"port after silence, third request", true, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own clock, timers, line and exchange, so the log and the virtual
        // time start at zero; only the fixture's state and gen are shared.
        VirtualClock clock;
        VirtualTimers timers(clock);
        MemoryLine line(clock);
        PortSelection ports;
        Exchange exchange(*state, ports, line, timers, [this] { return static_cast<std::uint8_t>(gen()); },
                          [] { return ClockTime{2026, 12, 9, 10, 0}; });
        SimulatedRadio silent, other, radio;
        silent.behaviour().silent = true;
        other.behaviour().silent = true;
        // The other device sits on port 1, or on port 2 behind the silent port 1, and the radio
        // always sits on the port after it.
        const int otherPort = c.silentPortFirst ? 2 : 1;
        const int radioPort = otherPort + 1;
        if (c.silentPortFirst)
            line.addPort(1, &silent);
        line.addPort(otherPort, &other);
        line.addPort(radioPort, &radio);

        auto requestsTo = [&](int port) {
            int n = 0;
            for (const auto &s : line.sent())
                n += s.port == port && IsHandshakeRequest(s.bytes);
            return n;
        };
        exchange.ExchangeMode = mode::kAdjustment;
        exchange.ReadFromRadio = true;
        exchange.ProgramStartClick();
        // Fires timers, with the other device still silent, until it has had one request fewer
        // than the one it is to answer. For answeredRequest 1 the loop does not run at all.
        while (exchange.running() && requestsTo(otherPort) < c.answeredRequest - 1)
            ASSERT_TRUE(timers.fireNext(exchange, clock.now + 10 * kSecond));
        // From the next request on, the other device answers wrongly, 965 ms
        // after the request: the reply is seen about 35 ms before the re-send.
        other.behaviour().silent = false;
        other.behaviour().wrongIdentification = true;
        other.behaviour().replyDelayUs = 965 * kMs;
        RunExchange(exchange, timers, clock, clock.now + 60 * kSecond);

        EXPECT_EQ(exchange.outcome(), ExchangeOutcome::Success);
        // The other device gets no further request after the one it answered, and the radio's port
        // gets exactly one.
        EXPECT_EQ(requestsTo(otherPort), c.answeredRequest);
        EXPECT_EQ(requestsTo(radioPort), 1) << "the radio's port gets one request, not two";
        int framesToRadio = 0;
        for (const auto &s : line.sent())
            framesToRadio += s.port == radioPort;
        EXPECT_EQ(framesToRadio, 1 + 1 + 1 + 26 + 1) << "every frame goes out once: handshake, 0x02, password, "
                                                        "26 blocks, end";
        // The silent port, when there is one, is opened first; after it each port is opened once,
        // in order.
        const std::vector<int> opened =
            c.silentPortFirst ? std::vector<int>{1, otherPort, radioPort} : std::vector<int>{otherPort, radioPort};
        EXPECT_EQ(line.opened(), opened);
    }
}

TEST_F(ExchangeTest, SlowRadioIsRepeatedToButNeverTimesOut)
{
    SimulatedRadio radio;
    radio.behaviour().replyDelayUs = 1200 * kMs;
    // The memory from 0x4600 holds 0, 1, 2 and so on, each taken as a byte, so the first four
    // bytes of the block are 00 01 02 03.
    for (int i = 0; i < 409; ++i)
        radio.memory()[0x4600 + i] = static_cast<std::uint8_t>(i);
    line.addPort(1, &radio);

    EXPECT_EQ(run(mode::kAdjustment, true), ExchangeOutcome::Success);
    // 26 × 1200 ms = 31.2 s.
    EXPECT_GT(clock.now - start, 26 * 1200 * kMs) << "26 slow blocks take longer than one time-out";
    // Every read request went out twice: once, and again 1.0 s later.
    std::vector<Micros> reads;
    // A read request is 4 bytes: 'R', the high and then the low byte of the address, and a fourth
    // byte. This filter picks the requests for 0x4600.
    for (const auto &s : line.sent())
        if (s.bytes.size() == 4 && s.bytes[0] == 'R' && s.bytes[1] == 0x46 && s.bytes[2] == 0x00)
            reads.push_back(s.time);
    ASSERT_EQ(reads.size(), 2u);
    // The 1200 ms delay runs past the 1000 ms re-send, so the block is asked for twice, exactly 1
    // s apart.
    EXPECT_EQ(reads[1] - reads[0], kSecond);
    // The bytes 00 01 02 03 read as 0x00010203, most significant byte first.
    EXPECT_EQ(state->adjustment.apc[0].freq.get(), 0x00010203u) << "frequencies arrive most significant byte first";
}

// Bytes that come in are taken up the moment they are complete, but never
// before the receive timer's first look after a send: 10 ms after a send of
// the send timer, 3 ms after one of the receive handler.
TEST_F(ExchangeTest, ArrivingRepliesAreTakenUpAtOnceButNotBeforeTheFirstLook)
{
    // Each run records the frames sent and the virtual time the run took. Its clock starts at 0,
    // so clock.now at the end is the duration.
    struct Run {
        std::vector<MemoryLine::Sent> sent;
        Micros took = 0;
    };
    // Builds a run of its own: wireTiming gives the simulated radio's bytes line time, and
    // arrivals has the line report incoming bytes as well as the timers polling for them.
    auto read = [&](bool wireTiming, bool arrivals) {
        VirtualClock clock;
        VirtualTimers timers(clock);
        MemoryLine line(clock);
        PortSelection ports;
        ports.AutoSeachPort = false;
        Exchange exchange(*state, ports, line, timers, [this] { return static_cast<std::uint8_t>(gen()); },
                          [] { return ClockTime{2026, 12, 9, 10, 0}; });
        SimulatedRadio radio;
        radio.behaviour().wireTiming = wireTiming;
        line.addPort(1, &radio);
        line.reportArrivals(arrivals);
        exchange.ExchangeMode = mode::kAdjustment;
        exchange.ReadFromRadio = true;
        exchange.ProgramStartClick();
        // This RunExchange overload also takes the line; the run's limit is 60 s.
        RunExchange(exchange, timers, clock, line, 60 * kSecond);
        EXPECT_EQ(exchange.outcome(), ExchangeOutcome::Success);
        return Run{line.sent(), clock.now};
    };
    auto gaps = [](const Run &r) {
        std::vector<Micros> out;
        for (std::size_t i = 1; i < r.sent.size(); ++i)
            out.push_back(r.sent[i].time - r.sent[i - 1].time);
        return out;
    };

    // A radio that answers at once: its replies are in before each first
    // look, so the pace is the timers' alone, arrivals or not: 10 ms after
    // the handshake request, 3 ms after every frame sent on a reply.
    const Run timed = read(false, false), woken = read(false, true);
    ASSERT_EQ(timed.sent.size(), 1u + 1 + 1 + 26 + 1);
    // 29 gaps: 10 ms after the handshake request, then 3 ms after each of the others.
    std::vector<Micros> pace(timed.sent.size() - 1, 3 * kMs);
    pace[0] = 10 * kMs;
    EXPECT_EQ(gaps(timed), pace);
    EXPECT_EQ(gaps(woken), pace);

    // At 9600 baud a reply is taken up when its last byte is in, so the next
    // frame leaves when the request and its reply have crossed the line;
    // only the 1-byte reply to the second request comes before the first
    // look and waits for it.
    const Run wire = read(true, true);
    ASSERT_EQ(wire.sent.size(), timed.sent.size());
    // The length of the reply each frame gets: a read request's reply is its 4-byte header plus
    // the length in its fourth byte, the 8-byte handshake request gets 8 bytes back, and any other
    // frame gets a 1-byte reply.
    auto replyLength = [](const std::vector<std::uint8_t> &frame) -> std::size_t {
        return frame[0] == 'R' ? 4u + frame[3] : frame.size() == 8 ? 8u : 1u;
    };
    std::vector<Micros> wirePace;
    for (std::size_t i = 0; i + 1 < wire.sent.size(); ++i) {
        const auto &frame = wire.sent[i].bytes;
        // A 1-byte frame's reply comes before the 3 ms first look and waits for it. Any other
        // frame leaves when it and its reply have crossed the line: for example, a 4-byte read
        // request for 16 bytes gets a 20-byte reply, so the gap is 24 byte times.
        wirePace.push_back(frame.size() == 1 ? 3 * kMs
                                             : Micros(frame.size() + replyLength(frame)) * kByteTimeUs);
    }
    EXPECT_EQ(gaps(wire), wirePace);
    // The same wire timing without arrival reports has to wait for the polling timers, so it takes
    // longer.
    EXPECT_LT(wire.took, read(true, false).took) << "faster than polling alone";
}

// ---- failures ------------------------------------------------------------

struct FailureCase {
    // The name is used as the test's name.
    const char *name;
    std::function<void(SimulatedRadio &, MemoryLine &, PortSelection &)> setup;
    bool read;
    ExchangeOutcome outcome;
    // Measured in virtual time.
    Micros atMost; // the outcome comes no later than this after the start
};

class ExchangeFailures : public ExchangeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExchangeFailures, EndWithTheirOutcomeAndReleaseThePort)
{
    const FailureCase &c = GetParam();
    SimulatedRadio radio;
    c.setup(radio, line, ports);
    // A channel makes the data differ from the defaults, so a read that wrote anything into it
    // would show in the comparison below.
    MakeNewChannel(state->data, 7, 145500000, state->limits);
    // Copies taken before the run. A failed read must leave both the data and the adjustment byte
    // for byte as they were.
    const auto before = std::make_unique<RadioData>(state->data);
    const auto adjustmentBefore = state->adjustment;

    // Every case runs in configuration mode; the case chooses only the direction.
    EXPECT_EQ(run(mode::kConfiguration, c.read), c.outcome);
    EXPECT_EQ(recorder.outcomes, std::vector<ExchangeOutcome>{c.outcome});
    EXPECT_FALSE(line.isOpen());
    EXPECT_LE(clock.now - start, c.atMost);
    // progress falls back to 0 after a failure too.
    EXPECT_EQ(exchange.progress(), 0);
    if (c.read) {
        EXPECT_EQ(std::memcmp(before.get(), &state->data, sizeof(RadioData)), 0) << "a failed read changes nothing";
        EXPECT_EQ(std::memcmp(&adjustmentBefore, &state->adjustment, sizeof(AdjustmentData)), 0);
    }
}

// atMost is 0 where the exchange fails before any time passes (no port, or a missing, busy or
// refusing one). It is 1100 ms where a wrong identification follows the 1000 ms pause, and some
// seconds where time-outs have to run out.
const FailureCase kFailureCases[] = {
    {"NoPortPresent", [](SimulatedRadio &, MemoryLine &, PortSelection &) {}, true,
     ExchangeOutcome::CommunicationFailure, 0},
    {"FixedPortAbsent",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         l.addPort(2, &r);
         p.AutoSeachPort = false;
         p.Port = 3;
     },
     true, ExchangeOutcome::CommunicationFailure, 0},
    {"FixedPortHeldByAnotherProgram",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         // The entry addPort returns carries the port's own misbehaviour: busy here, and
         // rejectsSettings in the next case.
         l.addPort(1, &r).busy = true;
         p.AutoSeachPort = false;
     },
     true, ExchangeOutcome::CommunicationFailure, 0},
    {"SearchSkipsAPortRefusingTheSettingsAndRunsOut",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) { l.addPort(1, &r).rejectsSettings = true; }, true,
     ExchangeOutcome::CommunicationFailure, 0},
    {"WrongIdentificationOnFixedPortFailsAtOnce",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         r.behaviour().wrongIdentification = true;
         l.addPort(1, &r);
         p.AutoSeachPort = false;
     },
     true, ExchangeOutcome::CommunicationFailure, 1100 * kMs},
    {"SearchRunsOutOfPorts",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().silent = true;
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::CommunicationFailure, 5 * kSecond},
    {"WrongPassword",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.setPassword("1234");
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::PasswordError, 1200 * kMs},
    {"ReadReplyWithWrongFirstByte",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().wrongFirstByte = true;
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::CommunicationFailure, 1200 * kMs},
    {"WriteRefused",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().refuseWrites = true;
         l.addPort(1, &r);
     },
     false, ExchangeOutcome::CommunicationFailure, 1200 * kMs},
    {"ReplyOfWrongLengthIsRepeatedUntilTheTimeOut",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().wrongLengthReplies = true;
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::CommunicationFailure, 7 * kSecond},
    {"RadioHangsUpInTheMiddleOfARead",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         // The radio stops answering after 40 block frames, fewer than the 149 a configuration
         // write sends in WriteOfAConfigurationWithoutChannels.
         r.behaviour().hangUpAfterBlocks = 40;
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::CommunicationFailure, 3 * kSecond},
    {"RadioHangsUpInTheMiddleOfAWrite",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().hangUpAfterBlocks = 40;
         l.addPort(1, &r);
     },
     false, ExchangeOutcome::CommunicationFailure, 3 * kSecond},
    {"LineFloodedWithBytes",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &) {
         r.behaviour().flood = true;
         l.addPort(1, &r);
     },
     true, ExchangeOutcome::CommunicationFailure, 12 * kSecond},
    {"AnotherDevicesProtocol",
     [](SimulatedRadio &r, MemoryLine &l, PortSelection &p) {
         r.behaviour().otherProtocol = true;
         l.addPort(1, &r);
         p.AutoSeachPort = false;
     },
     true, ExchangeOutcome::CommunicationFailure, 7 * kSecond},
};

// The last argument names each instance after its name field. gtest takes only letters, digits and
// underscores there, which is why the names are single words.
INSTANTIATE_TEST_SUITE_P(Cases, ExchangeFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The simulated radio builds its answer the moment a frame arrives, so a
// misbehaviour switched on after a given frame was sent affects only the
// answers to the frames after it.
TEST_F(ExchangeTest, NoiseBeforeTheIdentificationIsDropped)
{
    // Noise bytes come before the reply to the first request only: they are cleared as soon as
    // that request is out, after the radio has built its reply.
    SimulatedRadio radio;
    radio.behaviour().noiseBeforeReply = {0x00, 0x41};
    line.addPort(1, &radio);
    exchange.ExchangeMode = mode::kAdjustment;
    exchange.ReadFromRadio = true;
    exchange.ProgramStartClick();
    runUntil([&] { return !line.sent().empty(); }); // the handshake request is out
    radio.behaviour().noiseBeforeReply.clear();
    RunExchange(exchange, timers, clock);
    EXPECT_EQ(exchange.outcome(), ExchangeOutcome::Success);
    EXPECT_EQ(handshakeRequests().size(), 1u) << "accepted at the first try";
}

TEST_F(ExchangeTest, NoiseBeforeABlockReplyMakesItRepeat)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    exchange.ExchangeMode = mode::kAdjustment;
    exchange.ReadFromRadio = true;
    exchange.ProgramStartClick();
    // Counts the read requests for the address with high byte 0x46 and the given low byte, that is
    // 0x4600 and 0x4610 here.
    auto requestsFor = [&](std::uint8_t low) {
        int n = 0;
        for (const auto &s : line.sent())
            n += s.bytes.size() == 4 && s.bytes[0] == 'R' && s.bytes[1] == 0x46 && s.bytes[2] == low;
        return n;
    };
    // The first block is asked for without noise. The noise is switched on before the second
    // block's request goes out, so only that reply carries it.
    runUntil([&] { return requestsFor(0x00) == 1; });
    radio.behaviour().noiseBeforeReply = {0x00};
    runUntil([&] { return requestsFor(0x10) == 1; }); // its answer has the noise
    radio.behaviour().noiseBeforeReply.clear();
    const Micros firstAsked = clock.now;
    // The noisy reply is not taken, and the request is repeated at the 1000 ms re-send with the
    // noise off; the run then finishes.
    runUntil([&] { return requestsFor(0x10) == 2; });
    EXPECT_EQ(clock.now - firstAsked, kSecond) << "asked again after 1000 ms";
    RunExchange(exchange, timers, clock);
    EXPECT_EQ(exchange.outcome(), ExchangeOutcome::Success);
}

TEST_F(ExchangeTest, EmptyAccessPasswordSendsALengthZeroBlock)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    EXPECT_EQ(run(mode::kAdjustment, true), ExchangeOutcome::Success);
    // The 16-byte frame is the password block, and the default access password is empty.
    const auto it = std::find_if(line.sent().begin(), line.sent().end(),
                                 [](const auto &s) { return s.bytes.size() == 16; });
    ASSERT_NE(it, line.sent().end());
    EXPECT_EQ(it->bytes[0], 0);
    // text starts out non-empty, so the check below shows that DescramblePassword replaced it.
    std::string text = "x";
    EXPECT_TRUE(DescramblePassword(it->bytes.data(), text));
    EXPECT_TRUE(text.empty());
}

TEST_F(ExchangeTest, CloseBeforeTheEndReleasesThePortWithoutAnOutcome)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    // The mode and the direction are left as the fixture set them.
    exchange.ProgramStartClick();
    // Up to 20 timer steps, never past 10 s of virtual time, so the exchange is still mid-way when
    // it is closed.
    for (int i = 0; i < 20 && exchange.running(); ++i)
        timers.fireNext(exchange, 10 * kSecond);
    ASSERT_TRUE(exchange.running());
    exchange.FormClose();
    EXPECT_FALSE(exchange.running());
    EXPECT_FALSE(line.isOpen());
    // -1 from nextDue means no timer is left pending.
    EXPECT_EQ(timers.nextDue(), -1);
    EXPECT_TRUE(recorder.outcomes.empty());
}

// ---- operations ----------------------------------------------------------

int BlockWrites(const SimulatedRadio &r)
{
    // Counts the block write frames the radio received.
    int n = 0;
    for (const auto &f : r.frames())
        n += f.kind == 'W';
    return n;
}

TEST_F(ExchangeTest, WriteOfAConfigurationWithoutChannels)
{
    for (bool newPassword : {false, true}) {
        SimulatedRadio radio;
        line.addPort(1, &radio);
        state->data.writeNewPassword = newPassword;
        EXPECT_EQ(run(mode::kConfiguration, false), ExchangeOutcome::Success);
        // With writeNewPassword set there is one block more: 150 against 149.
        EXPECT_EQ(BlockWrites(radio), newPassword ? 150 : 149);
        EXPECT_EQ(framesOfKind(radio, 'E'), 1);
        // After the write, the radio's memory in these two ranges equals state->image.
        EXPECT_EQ(std::memcmp(radio.memory().data() + 0x14E0, state->image.at(0x14E0), 0x19F0 - 0x14E0), 0);
        EXPECT_EQ(std::memcmp(radio.memory().data() + 0x4100, state->image.at(0x4100), 0x4520 - 0x4100), 0);
        // Clears the progress reports between the two passes.
        recorder.progress.clear();
    }
}

TEST_F(ExchangeTest, WriteThenReadBringsBackTheConfiguration)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    RadioData &d = state->data;
    // Channels 1, 2, 100 and 240 go at 144 MHz plus 25 kHz per channel number; for example,
    // channel 100 sits at 146500000 Hz. Each gets the same DCS tone and a name starting "CH".
    for (int ch : {1, 2, 100, 240}) {
        MakeNewChannel(d, ch, 144000000 + 25000u * ch, state->limits);
        d.channels[ch].encodeType = kToneDcsI;
        d.channels[ch].encodeCode = 0x2813;
        std::memcpy(d.channels[ch].name, "CH", 2);
    }
    d.squelchLevel = 8;
    d.fmMemories[3] = 99900000;
    state->adjustment.sqlL5 = 77;
    ASSERT_EQ(run(mode::kAllWrite, false), ExchangeOutcome::Success);
    // 179 block writes in all.
    EXPECT_EQ(BlockWrites(radio), 26 + 2 + 4 + 81 + 66);
    EXPECT_EQ(radio.frames()[3].address, 0x4600) << "adjustment blocks go first";

    // Keeps the written data on the heap, then resets the data and the adjustment to the defaults,
    // so anything the read brings back has to come from the radio.
    auto written = std::make_unique<RadioData>(d);
    auto fresh = std::make_unique<ProgramState>();
    SetDefaultAll(*fresh);
    state->data = fresh->data;
    state->adjustment = fresh->adjustment;
    ASSERT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::Success);
    // 154 read requests.
    EXPECT_EQ(framesOfKind(radio, 'R'), 2 + 4 + 81 + 66 + 1) << "bitmap, channels, two settings areas, firmware text";
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        ASSERT_EQ(IsChannelInUse(state->data, ch), IsChannelInUse(*written, ch)) << ch;
        if (!IsChannelInUse(*written, ch))
            continue;
        const ChannelEntry &a = written->channels[ch], &b = state->data.channels[ch];
        EXPECT_EQ(a.rxFreq.get(), b.rxFreq.get()) << ch;
        EXPECT_EQ(a.txFreq.get(), b.txFreq.get()) << ch;
        EXPECT_EQ((Tone{a.encodeCode, a.encodeType}), (Tone{b.encodeCode, b.encodeType})) << ch;
        EXPECT_EQ(std::memcmp(&a.flags0, &b.flags0, 4 + 6), 0) << ch; // flags and name
    }
    EXPECT_EQ(state->data.squelchLevel, 8);
    EXPECT_EQ(state->data.fmMemories[3].get(), 99900000u);
    // The year read back matches that of the fixture's fixed clock time.
    EXPECT_EQ(state->identity.year, 2026);

    // The adjustment values come back in a separate run in adjustment mode.
    ASSERT_EQ(run(mode::kAdjustment, true), ExchangeOutcome::Success);
    EXPECT_EQ(state->adjustment.sqlL5, 77);
}

// A verified write reads back, in the same session and before its end
// frame, exactly the blocks it wrote (the password block left out), and
// finds those the radio acknowledged but did not keep.
TEST_F(ExchangeTest, VerifiedWriteReadsBackWhatItWroteAndFindsDroppedBlocks)
{
    // Each case sets the blocks the radio acknowledges but drops, whether a new password is
    // written, and the mode.
    struct Case {
        std::vector<std::uint16_t> dropped;
        bool newPassword;
        int mode;
    };
    const Case cases[] = {
        {{}, false, mode::kConfiguration},
        {{}, true, mode::kConfiguration},
        {{0x14E0}, false, mode::kConfiguration},
        {{0x4000, 22 * 100, 0x1520}, true, mode::kConfiguration},
        {{0x4100}, false, mode::kAllWrite},
    };
    // Channels 1 and 100 make sure the channel record at 22 × 100 is written and can be dropped.
    for (int ch : {1, 100})
        MakeNewChannel(state->data, ch, 145000000 + 12500u * ch, state->limits);
    for (const Case &c : cases) {
        SimulatedRadio radio;
        radio.behaviour().dropWrites = c.dropped;
        line.addPort(1, &radio);
        state->data.writeNewPassword = c.newPassword;
        exchange.VerifyAfterWrite = true;
        ASSERT_EQ(run(c.mode, false), ExchangeOutcome::Success);
        exchange.VerifyAfterWrite = false;
        EXPECT_TRUE(exchange.verifying());

        std::vector<BlockRef> written, read;
        bool endSeen = false;
        for (const auto &f : radio.frames()) {
            // The expected read-back is every block write except the password block at 0x4020 and,
            // in all-write mode, the writes from 0x4600 up that came before the first read. read
            // must equal it, in order.
            if (f.kind == 'W' && f.address != 0x4020 && !(c.mode == mode::kAllWrite && read.empty() && f.address >= 0x4600))
                written.push_back({f.address, f.length});
            if (f.kind == 'R')
                read.push_back({f.address, f.length});
            endSeen = endSeen || f.kind == 'E';
            EXPECT_FALSE(endSeen && f.kind == 'R') << "the read-back comes before the end frame";
        }
        EXPECT_EQ(read, written);
        EXPECT_EQ(exchange.verifiedBlocks(), written);
        EXPECT_EQ(radio.frames().back().kind, 'E');

        // The mismatches are the written blocks whose address is in the dropped list, in write
        // order.
        std::vector<BlockRef> expected;
        for (const BlockRef &b : written)
            if (std::find(c.dropped.begin(), c.dropped.end(), b.address) != c.dropped.end())
                expected.push_back(b);
        EXPECT_EQ(exchange.verifyMismatches(), expected) << c.dropped.size();
        recorder.progress.clear();
    }
}

// The date stamp a write sends is no difference: a radio that keeps the
// rest of its block but not the stamp passes.
TEST_F(ExchangeTest, VerifyLeavesOutTheDateStamp)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    exchange.VerifyAfterWrite = true;
    ASSERT_EQ(run(mode::kConfiguration, false), ExchangeOutcome::Success);
    EXPECT_TRUE(exchange.verifyMismatches().empty());
    // The radio's stamp now differs from what was sent; only the stamp.
    state->image.at(addr::kLastProgrammed)[4] ^= 0x3F;
    // Flipping bits in byte 4 of the block at kLastProgrammed, inside the stamp, leaves no
    // mismatch. verifyMismatches works from state->image at each call, as the next flip shows.
    EXPECT_TRUE(exchange.verifyMismatches().empty());
    state->image.at(addr::kLastProgrammed)[6] ^= 0x01; // the logo after it
    // Byte 6 lies outside the stamp, so its block, 0x1520, is reported.
    ASSERT_EQ(exchange.verifyMismatches().size(), 1u);
    EXPECT_EQ(exchange.verifyMismatches()[0].address, 0x1520);
}

TEST_F(ExchangeTest, ReadReadsRecordZeroWhenTheRadioMarksIt)
{
    SimulatedRadio radio;
    radio.memory()[0x4000] = 0x03; // records 0 and 1
    line.addPort(1, &radio);
    ASSERT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::Success);
    std::vector<std::uint16_t> channelReads;
    for (const auto &f : radio.frames())
        if (f.kind == 'R' && f.length == 22)
            channelReads.push_back(f.address);
    // Each record is read as a 22-byte block at 22 × its record number, so records 0 and 1 are
    // read at 0 and 22.
    EXPECT_EQ(channelReads, (std::vector<std::uint16_t>{0, 22}));
    // Worked: (7714 − 22 × 239) / 100 = 2456 / 100 = 24 in integer division.
    EXPECT_EQ(exchange.progressUnit(), (7714 - 22 * 239) / 100);
}

TEST_F(ExchangeTest, ProtectedRadioWithTheRightPassword)
{
    SimulatedRadio radio("8086");
    line.addPort(1, &radio);
    // The radio is built with the password "8086", and the access password in the data is set to
    // match it.
    std::memcpy(state->data.accessPassword, "8086", 4);
    EXPECT_EQ(run(mode::kConfiguration, true), ExchangeOutcome::Success);
}

TEST_F(ExchangeTest, StatusReadNeedsNoHandshake)
{
    SimulatedRadio radio("secret");
    radio.statusBattery = 133;
    radio.statusVox = 9;
    line.addPort(1, &radio);
    // The radio has a password and the data holds none, yet the status read succeeds with no 'H'
    // frame, one 'Y' frame and the values landing in the adjustment.
    EXPECT_EQ(run(mode::kStatus, true), ExchangeOutcome::Success);
    EXPECT_EQ(state->adjustment.statusBattery, 133);
    EXPECT_EQ(state->adjustment.statusVox, 9);
    EXPECT_EQ(framesOfKind(radio, 'H'), 0);
    EXPECT_EQ(framesOfKind(radio, 'Y'), 1);
    EXPECT_EQ(framesOfKind(radio, 'E'), 0) << "no end frame after a status read";
}

TEST_F(ExchangeTest, PasswordWriteSendsOneBlock)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    std::memcpy(state->data.radioPassword, "4321", 4);
    EXPECT_EQ(run(mode::kRadioPassword, false), ExchangeOutcome::Success);
    ASSERT_EQ(BlockWrites(radio), 1);
    std::string text;
    // The single block lands at 0x4020 and descrambles to the password sent.
    ASSERT_TRUE(DescramblePassword(radio.memory().data() + 0x4020, text));
    EXPECT_EQ(text, "4321");
}

TEST_F(ExchangeTest, ProgressRunsToOneHundredThenDropsToZero)
{
    SimulatedRadio radio;
    line.addPort(1, &radio);
    // 100 channels, all at 145 MHz.
    for (int ch = 1; ch <= 100; ++ch)
        MakeNewChannel(state->data, ch, 145000000, state->limits);
    EXPECT_EQ(run(mode::kConfiguration, false), ExchangeOutcome::Success);
    // progressUnit is 46 with 100 channels, against 24 with two records in
    // ReadReadsRecordZeroWhenTheRadioMarksIt.
    EXPECT_EQ(exchange.progressUnit(), 46);
    ASSERT_GE(recorder.progress.size(), 3u);
    EXPECT_EQ(recorder.progress[0], 1) << "identification accepted";
    EXPECT_EQ(recorder.progress[1], 2) << "password accepted";
    // The last two reports are 100 and then 0, and every report before that drop is at least the
    // one before it.
    EXPECT_EQ(recorder.progress[recorder.progress.size() - 2], 100);
    EXPECT_EQ(recorder.progress.back(), 0);
    for (std::size_t i = 1; i + 1 < recorder.progress.size(); ++i)
        EXPECT_GE(recorder.progress[i], recorder.progress[i - 1]);
}

// ---- the receive buffer --------------------------------------------------

// A line that hands out scripted bursts of bytes, one per poll.
class BurstLine : public SerialLine {
public:
    std::vector<std::vector<std::uint8_t>> bursts;
    bool purged = false;
    bool probe(int) override { return true; }
    bool open(int) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void purge() override {}
    void purgeReceive() override
    {
        // Drops only the current burst; later bursts still arrive.
        purged = true;
        current_.clear();
    }
    long bytesWaiting() override
    {
        // Each poll hands out the next burst only once the current one is used up, so the bytes
        // arrive burst by burst whatever the timing.
        if (current_.empty() && !bursts.empty()) {
            current_ = bursts.front();
            bursts.erase(bursts.begin());
        }
        return static_cast<long>(current_.size());
    }
    long read(std::uint8_t *b, std::size_t max) override
    {
        const std::size_t n = std::min(max, current_.size());
        std::copy_n(current_.begin(), n, b);
        current_.erase(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<long>(n);
    }
    // Writes succeed while the line is open, and nothing sent is recorded.
    bool write(const std::uint8_t *, std::size_t) override { return open_; }

private:
    bool open_ = false;
    std::vector<std::uint8_t> current_;
};

TEST(ExchangeBuffer, FloodIsDroppedWithoutOverflow)
{
    VirtualClock clock;
    VirtualTimers timers(clock);
    BurstLine line;
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    PortSelection ports;
    ports.AutoSeachPort = false;
    std::mt19937 gen(1);
    Exchange exchange(*state, ports, line, timers, [&] { return std::uint8_t(gen()); }, [] { return ClockTime{}; });

    // The handshake, then a block reply buried in 200 + 200 bytes, which
    // would run past the 256-byte buffer; then a burst over 255 bytes,
    // which is purged unread.
    exchange.ExchangeMode = mode::kAdjustment;
    // The bursts, in order: an 8-byte identification reply, two 1-byte replies, 400 bytes in two
    // bursts of 200, then 300 bytes.
    line.bursts = {{'Q', 'M', 'N', 'S', 'D', '0', '1', 0xFF}, {0x06}, {0x06},
                   std::vector<std::uint8_t>(200, 'W'), std::vector<std::uint8_t>(200, 'W'),
                   std::vector<std::uint8_t>(300, 0x55)};
    exchange.ProgramStartClick();
    // The limit counts from 0, where this clock starts.
    RunExchange(exchange, timers, clock, 20 * kSecond);
    // The 300-byte burst was purged rather than read.
    EXPECT_TRUE(line.purged);
    EXPECT_EQ(exchange.outcome(), ExchangeOutcome::CommunicationFailure);
}

} // namespace
} // namespace vkt
