/*
 * Runs one Exchange for one radio on its own copy of the project, port choice, line and timers,
 * and turns the exchange's listener calls into the job's callbacks. The public constructors
 * delegate to a private one that either owns a QtSerialLine or uses the caller's line. start()
 * clears the last result and timing before the exchange begins. finished() fills result_ once from
 * the exchange and then calls onFinished.
 */
#include "radio_job.h"

namespace vkt {

RadioJob::RadioJob(const ProgramState &snapshot, const PortSelection &ports, PortMap map, RadioJobSetup setup)
    : RadioJob(snapshot, ports, std::make_unique<QtSerialLine>(std::move(map)), nullptr, setup)
{
}

RadioJob::RadioJob(const ProgramState &snapshot, const PortSelection &ports, SerialLine &line, RadioJobSetup setup)
    : RadioJob(snapshot, ports, nullptr, &line, setup)
{
}

// ownedLine_ is declared before line_, so it already holds the new line when line_ binds to it; a
// caller's line takes precedence.
RadioJob::RadioJob(const ProgramState &snapshot, const PortSelection &ports, std::unique_ptr<QtSerialLine> owned,
                   SerialLine *line, RadioJobSetup setup)
    : state_(std::make_unique<ProgramState>(snapshot)), ports_(ports), ownedLine_(std::move(owned)),
      line_(line ? *line : *ownedLine_)
{
    exchange_ = std::make_unique<Exchange>(*state_, ports_, line_, timers_, SystemRandomBytes(), LocalClockNow);
    exchange_->ExchangeMode = setup.exchangeMode;
    exchange_->ReadFromRadio = setup.read;
    exchange_->VerifyAfterWrite = setup.verify;
    exchange_->setListener(this);
    // Every timer fired by this job's own timers_ reaches only this job's exchange.
    timers_.setHandler([this](TimerId id) { exchange_->onTimer(id); });
}

RadioJob::~RadioJob()
{
    exchange_->setListener(nullptr);
    exchange_->FormClose();
}

void RadioJob::start()
{
    ended_ = false;
    result_ = RadioJobResult{};
    started_ = Clock::now();
    exchange_->ProgramStartClick();
}

void RadioJob::stop()
{
    if (!exchange_->running())
        return;
    // With the listener detached, nothing reported during FormClose reaches this job; finished()
    // then runs once, here, with the exchange's outcome at that moment.
    exchange_->setListener(nullptr);
    exchange_->FormClose();
    exchange_->setListener(this);
    finished(exchange_->outcome());
}

void RadioJob::progressChanged(int position)
{
    if (onProgress)
        onProgress(position);
}

void RadioJob::activityChanged()
{
    if (onActivity)
        onActivity();
}

void RadioJob::verifyStarted()
{
    verifyStarted_ = Clock::now();
    if (onVerifyStarted)
        onVerifyStarted();
}

void RadioJob::finished(ExchangeOutcome outcome)
{
    // Both stop() and the exchange can report the end; ended_ keeps the first result.
    if (ended_)
        return;
    ended_ = true;
    const Clock::time_point end = Clock::now();
    result_.outcome = outcome;
    result_.cause = exchange_->failureCause();
    result_.counters = exchange_->counters();
    result_.verifying = exchange_->verifying();
    if (outcome == ExchangeOutcome::Success && exchange_->readImage())
        result_.readImage = std::make_unique<CodeplugImage>(*exchange_->readImage());
    if (result_.verifying && outcome == ExchangeOutcome::Success)
        result_.mismatches = exchange_->verifyMismatches();
    result_.seconds = std::chrono::duration<double>(end - started_).count();
    // Example: start at 0 s, verify at 12 s and end at 20 s gives seconds 20 and verifySeconds 8.
    if (result_.verifying)
        result_.verifySeconds = std::chrono::duration<double>(end - verifyStarted_).count();
    if (onFinished)
        onFinished();
}

} // namespace vkt
