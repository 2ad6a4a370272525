// One radio job: a single exchange with one radio, with everything it
// works with. It holds its own copy of the project (taken when it is made),
// its port choice, its serial line, its timers and its outcome, and shares
// none of them with another job, so that several radios can be read or
// written at the same time from one event loop, each on its own line.
//
// A job runs on the Qt event loop: start() returns at once, and the
// callbacks tell the progress and the end. After a read, state() is what
// the radio holds; the caller applies it to its project (the window through
// the project document, so that it can be undone).
#pragma once

#include "exchange.h"
#include "qt_timers.h"
#include "serial_port_qt.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace vkt {

// What one exchange is to do.
struct RadioJobSetup {
    int exchangeMode = mode::kConfiguration;
    bool read = true;
    // A configuration write reads every block back and compares it.
    bool verify = false;
};

// What a job came to, filled in when it ends.
struct RadioJobResult {
    ExchangeOutcome outcome = ExchangeOutcome::None;
    FailureCause cause = FailureCause::None; // after "Communication False"
    ExchangeCounters counters;
    bool verifying = false;           // it had gone on to the verify when it ended
    std::vector<BlockRef> mismatches; // blocks the verify found different
    double seconds = 0;               // the whole exchange
    double verifySeconds = 0;         // of which the verify
    // A successful configuration read's bytes as they came (for a backup).
    std::unique_ptr<CodeplugImage> readImage;
    bool succeeded() const { return outcome == ExchangeOutcome::Success && mismatches.empty(); }
};

class RadioJob : private ExchangeListener {
public:
    // A job on its own serial line over the devices of `map`.
    RadioJob(const ProgramState &snapshot, const PortSelection &ports, PortMap map, RadioJobSetup setup);
    // A job on a line the caller keeps (the window's port, a test's line);
    // the line must outlive the job and serve no other job meanwhile.
    RadioJob(const ProgramState &snapshot, const PortSelection &ports, SerialLine &line, RadioJobSetup setup);
    ~RadioJob() override;
    RadioJob(const RadioJob &) = delete;
    RadioJob &operator=(const RadioJob &) = delete;

    // Chooses and opens the port and begins; returns at once. A job that
    // cannot open its port has already ended (onFinished was called).
    void start();
    // Stops the exchange and releases the port; the outcome stays None
    // unless it had ended already.
    void stop();

    bool running() const { return exchange_->running(); }
    bool ended() const { return ended_; }
    int progress() const { return exchange_->progress(); }
    Exchange &exchange() { return *exchange_; }
    const Exchange &exchange() const { return *exchange_; }
    const PortSelection &ports() const { return ports_; }
    SerialLine &line() { return line_; }
    // The job's copy of the project; after a successful read, what the
    // radio holds.
    const ProgramState &state() const { return *state_; }
    ProgramState &state() { return *state_; }
    const RadioJobResult &result() const { return result_; }
    RadioJobResult &result() { return result_; }

    // Called on the event loop as the exchange goes on.
    std::function<void(int position)> onProgress;
    std::function<void()> onActivity;
    std::function<void()> onVerifyStarted;
    std::function<void()> onFinished;

private:
    RadioJob(const ProgramState &snapshot, const PortSelection &ports, std::unique_ptr<QtSerialLine> owned,
             SerialLine *line, RadioJobSetup setup);
    void progressChanged(int position) override;
    void finished(ExchangeOutcome outcome) override;
    void activityChanged() override;
    void verifyStarted() override;

    using Clock = std::chrono::steady_clock;
    std::unique_ptr<ProgramState> state_;
    PortSelection ports_;
    std::unique_ptr<QtSerialLine> ownedLine_;
    SerialLine &line_;
    QtTimerService timers_;
    std::unique_ptr<Exchange> exchange_;
    RadioJobResult result_;
    bool ended_ = false;
    Clock::time_point started_{};
    Clock::time_point verifyStarted_{};
};

} // namespace vkt
