/*
 * Drives an Exchange in virtual time. VirtualTimers keeps one due time per timer id, in
 * microseconds of a shared VirtualClock. RunExchange repeatedly picks the earliest due event,
 * moves the clock forward to it (never backwards) and dispatches it. MemoryLine stands in for the
 * serial port: its ports map to SimulatedRadio objects, and writes are logged and passed to the
 * open port's radio. The radio's output is drained into a pending queue at the clock's current
 * time, either when polled or, with arrival reporting on, as events placed between the timers.
 * Timers and line hold the clock by reference, so it must outlive both.
 */
#include "virtual_line.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vkt {

// Linear scan over every timer slot, where -1 marks a stopped timer, so the first non-negative
// value seeds the minimum. Example: due_ {-1, 5000, 3000, -1} gives 3000.
Micros VirtualTimers::nextDue() const
{
    Micros next = -1;
    for (Micros d : due_)
        if (d >= 0 && (next < 0 || d < next))
            next = d;
    return next;
}

bool VirtualTimers::fireNext(Exchange &exchange, Micros limit)
{
    const Micros next = nextDue();
    // A due time equal to limit still fires; only later ones end the run.
    if (next < 0 || next > limit)
        return false;
    // Enum order is the firing order for timers due at the same moment.
    for (std::size_t i = 0; i < due_.size(); ++i) {
        if (due_[i] == next) {
            // max keeps the clock monotonic: a timer whose due time is already behind now, such as
            // one started with 0 ms, fires without moving time back.
            clock_.now = std::max(clock_.now, next);
            // Cleared before the callback so that onTimer may restart this same timer without its
            // new due time being wiped afterwards.
            due_[i] = -1;
            exchange.onTimer(static_cast<TimerId>(i));
            return true;
        }
    }
    return false;
}

Micros RunExchange(Exchange &exchange, VirtualTimers &timers, VirtualClock &clock, Micros limit)
{
    // Ends when the exchange stops or no timer is due at or before limit. The returned clock is
    // then the time of the last fired timer, not limit.
    while (exchange.running() && timers.fireNext(exchange, limit)) {
    }
    return clock.now;
}

Micros RunExchange(Exchange &exchange, VirtualTimers &timers, VirtualClock &clock, MemoryLine &line, Micros limit)
{
    while (exchange.running()) {
        const Micros arrival = line.nextArrival();
        const Micros due = timers.nextDue();
        // An arrival wins only when it is strictly earlier than the next timer, so on a tie the
        // timer fires first. Example: arrival 2000 with a timer at 2000 fires the timer, while
        // arrival 1999 is delivered first.
        if (arrival >= 0 && arrival <= limit && (due < 0 || arrival < due)) {
            clock.now = std::max(clock.now, arrival);
            // When the radio had no bytes after all, control falls through to the timers instead
            // of looping on the same arrival forever.
            if (line.deliverArrival())
                continue;
        }
        // Also reached when no arrival is due; with neither an arrival nor a timer within limit
        // the run ends.
        if (!timers.fireNext(exchange, limit))
            break;
    }
    return clock.now;
}

Micros MemoryLine::nextArrival() const
{
    const SimulatedRadio *r = radio();
    // No arrival is reported when reporting is off, with no arrival handler, with no radio on the
    // open port, or after that radio hung up.
    if (!reportArrivals_ || !arrival_ || !r || r->hungUp())
        return -1;
    return r->nextOutputTime();
}

bool MemoryLine::deliverArrival()
{
    SimulatedRadio *r = radio();
    if (!r || r->takeOutput(clock_.now, pending_) == 0)
        return false;
    if (arrival_) {
        // The copy keeps the function object alive while it runs, even if the handler installs a
        // new one through setArrivalHandler and destroys arrival_'s old value.
        const auto handler = arrival_; // it may replace itself
        handler();
    }
    return true;
}

MemoryLine::Port &MemoryLine::addPort(int number, SimulatedRadio *radio)
{
    // operator[] creates the port with default flags, or keeps an existing port's flags and only
    // replaces its radio.
    Port &p = ports_[number];
    p.radio = radio;
    return p;
}

void MemoryLine::clearLog()
{
    sent_.clear();
    opened_.clear();
}

SimulatedRadio *MemoryLine::radio() const
{
    // nullptr when no port entry matches open_ or when that port has no radio on it.
    auto it = ports_.find(open_);
    return it == ports_.end() ? nullptr : it->second.radio;
}

bool MemoryLine::gone() const
{
    const SimulatedRadio *r = radio();
    return r && r->hungUp();
}

bool MemoryLine::probe(int port)
{
    auto it = ports_.find(port);
    // A port whose radio has hung up counts as absent, the same as one never added.
    if (it == ports_.end() || (it->second.radio && it->second.radio->hungUp()))
        openError_ = OpenError::NotFound;
    else if (it->second.busy || port == open_)
        openError_ = OpenError::Busy;
    else if (it->second.denied)
        openError_ = OpenError::Permission;
    else
        openError_ = OpenError::None;
    return openError_ == OpenError::None;
}

std::string MemoryLine::deviceName(int port) const
{
    // Empty for absent ports; for example, port 3 gives "/dev/memory3".
    return ports_.count(port) ? "/dev/memory" + std::to_string(port) : std::string();
}

bool MemoryLine::open(int port)
{
    // Any port already open is closed first, so a failed open leaves the line closed with an empty
    // receive queue.
    close();
    auto it = ports_.find(port);
    if (it == ports_.end() || (it->second.radio && it->second.radio->hungUp())) {
        openError_ = OpenError::NotFound;
        return false;
    }
    // Precedence is Busy, then Permission, then Other for a port that only rejects its settings.
    if (it->second.busy || it->second.denied || it->second.rejectsSettings) {
        openError_ = it->second.busy     ? OpenError::Busy
                     : it->second.denied ? OpenError::Permission
                                         : OpenError::Other;
        return false;
    }
    openError_ = OpenError::None;
    open_ = port;
    // Every successful open is logged, repeats included, for tests to inspect.
    opened_.push_back(port);
    return true;
}

void MemoryLine::close()
{
    // 0 means closed. Bytes still held by the radio stay there until a later purge, poll or
    // arrival takes them.
    open_ = 0;
    pending_.clear();
}

void MemoryLine::purge()
{
    // Drains the radio's finished output first and then discards it with the rest, so bytes
    // already due cannot turn up later.
    if (SimulatedRadio *r = radio())
        r->takeOutput(clock_.now, pending_);
    pending_.clear();
}

long MemoryLine::bytesWaiting()
{
    // -1 signals a closed line or a hung-up radio.
    if (!open_ || gone())
        return -1;
    if (SimulatedRadio *r = radio())
        r->takeOutput(clock_.now, pending_);
    return static_cast<long>(pending_.size());
}

long MemoryLine::read(std::uint8_t *buffer, std::size_t max)
{
    if (!open_ || gone())
        return -1;
    // Reads only what earlier polls or arrivals queued; it never drains the radio itself.
    const std::size_t n = std::min(max, pending_.size());
    std::copy_n(pending_.begin(), n, buffer);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<long>(n);
}

bool MemoryLine::write(const std::uint8_t *data, std::size_t size)
{
    if (!open_ || gone())
        return false;
    // Logged before the radio sees the bytes, with the open port and the current virtual time.
    sent_.push_back({open_, clock_.now, std::vector<std::uint8_t>(data, data + size)});
    if (SimulatedRadio *r = radio())
        r->receive(data, size, clock_.now);
    return true;
}

} // namespace vkt
