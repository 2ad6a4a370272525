/*
 * Every change takes one of two paths. An edit opens an Open that snapshots the record, and on
 * close turns the differing byte runs into a Step of before and after pieces; replace diffs the
 * whole ProgramState the same way. record appends the step to a capped deque, dropping undone
 * steps, and notify raises the revision and tells observers the changed record ranges. undo and
 * redo copy a step's pieces back or forward into the state at the same byte offsets, and both are
 * refused while an edit is open.
 */
#include "project.h"

#include "fields.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <cstring>

namespace vkt {

namespace {

template <typename T>
const std::uint8_t *BytesOf(const T &d)
{
    return reinterpret_cast<const std::uint8_t *>(&d);
}
template <typename T>
std::uint8_t *BytesOf(T &d)
{
    return reinterpret_cast<std::uint8_t *>(&d);
}

// A step keeps its bytes by their offset into the whole state; the record
// leads it, so an edit's offsets into the record are the same numbers.
static_assert(offsetof(ProgramState, data) == 0);
static_assert(std::is_trivially_copyable_v<ProgramState>);

// The runs of bytes in which two blocks of `n` bytes differ, in address order.
std::vector<ByteRange> DifferingBytes(const std::uint8_t *x, const std::uint8_t *y, std::size_t n)
{
    std::vector<ByteRange> ranges;
    // Most steps change a few bytes: compare in words and look closer only
    // where a word differs.
    std::size_t i = 0;
    while (i < n) {
        // Example, n = 10 with bytes 3 and 4 differing: the first 8-byte block differs, bytes 0..2
        // advance one at a time, and the run {3, 2} is found. Bytes 5..9 are then checked one by
        // one, since fewer than 8 remain.
        if (i + 8 <= n && std::memcmp(x + i, y + i, 8) == 0) {
            i += 8;
            continue;
        }
        if (x[i] == y[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < n && x[i] != y[i])
            ++i;
        if (!ranges.empty() && ranges.back().offset + ranges.back().size == start)
            ranges.back().size += i - start;
        else
            ranges.push_back({start, i - start});
    }
    return ranges;
}

} // namespace

std::vector<ByteRange> DifferingRanges(const RadioData &a, const RadioData &b)
{
    return DifferingBytes(BytesOf(a), BytesOf(b), sizeof(RadioData));
}

bool ProjectChange::touches(std::size_t offset, std::size_t size) const
{
    if (whole)
        return true;
    return std::any_of(ranges.begin(), ranges.end(), [offset, size](const ByteRange &r) {
        // This is a half-open overlap test: a range {10, 4} touches (13, 1) but not (14, 2).
        return r.offset < offset + size && offset < r.offset + r.size;
    });
}

Project::Project()
{
    SetDefaultAll(state_);
}

Project::Project(const ProgramState &initial) : state_(initial) {}

// ---- steps -------------------------------------------------------------------

Project::Open::Open(Project &p) : p_(p), before_(p.state_.data) { ++p_.depth_; }

Project::Open::~Open()
{
    // An Open destroyed without close, as when the change throws, still lowers the depth, so later
    // edits and undo are not blocked.
    if (!closed_)
        --p_.depth_;
}

void Project::Open::close(std::string_view name)
{
    closed_ = true;
    --p_.depth_;
    // Only the record is compared. Its offsets equal offsets into the state because data leads it,
    // so apply can copy these pieces into the state as they are.
    std::vector<ByteRange> ranges = DifferingRanges(before_, p_.state_.data);
    if (ranges.empty())
        return;
    Step step;
    step.name = std::string(name);
    step.pieces = PiecesOf(BytesOf(before_), BytesOf(p_.state_.data), ranges);
    p_.record(std::move(step), ranges);
}

std::vector<Project::Piece> Project::PiecesOf(const std::uint8_t *was, const std::uint8_t *now,
                                               const std::vector<ByteRange> &ranges)
{
    std::vector<Piece> pieces;
    pieces.reserve(ranges.size());
    for (const ByteRange &r : ranges)
        pieces.push_back({r.offset, std::vector<std::uint8_t>(was + r.offset, was + r.offset + r.size),
                          std::vector<std::uint8_t>(now + r.offset, now + r.offset + r.size)});
    return pieces;
}

void Project::replace(const ProgramState &next, std::string_view name)
{
    // The next state is copied to the heap and RefreshStores runs on that copy. The step's after
    // bytes therefore already hold what showing the record would store.
    auto after = std::make_unique<ProgramState>(next);
    RefreshStores(after->data);
    // The step keeps only the bytes of the whole state that it changes (a
    // read brings a 64 KiB image, mostly what was there), and a replace that
    // changes nothing is no step.
    const std::vector<ByteRange> changed = DifferingBytes(BytesOf(state_), BytesOf(*after), sizeof(ProgramState));
    if (changed.empty())
        return;
    Step step;
    step.name = std::string(name);
    step.whole = true;
    step.pieces = PiecesOf(BytesOf(state_), BytesOf(*after), changed);
    // Observers get record ranges only, computed before state_ is overwritten. The whole flag
    // still makes them show everything.
    const std::vector<ByteRange> ranges = DifferingRanges(state_.data, after->data);
    state_ = *after;
    record(std::move(step), ranges);
}

void Project::replaceData(const RadioData &next, std::string_view name)
{
    ProgramState s = state_;
    s.data = next;
    replace(s, name);
}

void Project::reset(const ProgramState &state)
{
    // The old history is dropped without any Undo notices. With done_ at 0 there is nothing to
    // undo or redo.
    state_ = state;
    history_.clear();
    done_ = 0;
    notify({"", {}, true, ChangeKind::Start});
}

void Project::record(Step step, const std::vector<ByteRange> &ranges)
{
    // A new step drops the steps that were undone.
    history_.erase(history_.begin() + std::ptrdiff_t(done_), history_.end());
    history_.push_back(std::move(step));
    // At 1001 steps the oldest is dropped. done_ then equals the size, so every kept step can be
    // undone.
    if (history_.size() > kHistoryLimit)
        history_.pop_front();
    done_ = history_.size();
    // notify gets a view of this local copy, so the name stays valid even if an observer's own
    // step reshapes history_.
    const std::string name = history_.back().name;
    notify({name, ranges, history_.back().whole});
}

// ---- history -----------------------------------------------------------------

std::string_view Project::undoName() const { return canUndo() ? std::string_view(history_[done_ - 1].name) : ""; }

std::string_view Project::redoName() const { return canRedo() ? std::string_view(history_[done_].name) : ""; }

void Project::apply(const Step &step, bool forward)
{
    // The record as it was lets observers be told which record bytes moved. A replace step's
    // pieces outside the record are copied too but give no ranges.
    const RadioData before = state_.data;
    const std::string name = step.name;
    std::uint8_t *bytes = BytesOf(state_);
    for (const Piece &p : step.pieces) {
        const std::vector<std::uint8_t> &v = forward ? p.after : p.before;
        std::memcpy(bytes + p.offset, v.data(), v.size());
    }
    notify({name, DifferingRanges(before, state_.data), step.whole, forward ? ChangeKind::Redo : ChangeKind::Undo});
}

std::size_t Project::historyBytes() const
{
    std::size_t bytes = 0;
    for (const Step &step : history_) {
        // An estimate from the capacities plus the fixed sizes; the deque's own blocks are not
        // counted.
        bytes += sizeof(Step) + step.name.capacity() + step.pieces.capacity() * sizeof(Piece);
        for (const Piece &p : step.pieces)
            bytes += p.before.capacity() + p.after.capacity();
    }
    return bytes;
}

bool Project::undo()
{
    // While an edit is open, undo and redo do not move the state, which would otherwise end up
    // inside the open step's snapshot comparison.
    if (!canUndo() || depth_ > 0)
        return false;
    // done_ counts applied steps, so the step to undo is done_ - 1. Redo applies history_[done_]
    // before counting it.
    --done_;
    apply(history_[done_], false);
    return true;
}

bool Project::redo()
{
    if (!canRedo() || depth_ > 0)
        return false;
    apply(history_[done_], true);
    ++done_;
    return true;
}

// ---- observers ---------------------------------------------------------------

int Project::observe(Observer observer)
{
    observers_.emplace_back(nextObserver_, std::move(observer));
    // Ids start at 1 and only increase, so no id is handed out twice.
    return nextObserver_++;
}

void Project::unobserve(int id)
{
    std::erase_if(observers_, [id](const auto &o) { return o.first == id; });
}

void Project::notify(const ProjectChange &change)
{
    // The revision rises before any observer runs, so an observer reading revision() sees the new
    // number.
    ++revision_;
    // An observer may add or drop observers while it is told.
    const auto observers = observers_;
    for (const auto &[id, observer] : observers) {
        const bool still = std::any_of(observers_.begin(), observers_.end(),
                                       [id = id](const auto &o) { return o.first == id; });
        if (still && observer)
            observer(change);
    }
}

} // namespace vkt
