/*
 * Each row operation builds a ChannelOrder, which gives for every new row the old row it takes,
 * and hands it to ApplyChannelOrder. ApplyChannelOrder moves each entry together with its in-use
 * bit and carries the two channel-number options along. Insert, delete and move build their order
 * by changing the identity order. The sort builds it from the used channels, ordered by a key,
 * followed by the unused ones.
 */
#include "channel_rows_edit.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace vkt {

namespace {

// The row that now holds old row `channel`, or 0 when it was deleted.
int NewRowOf(const ChannelOrder &order, int channel)
{
    // A linear search over all 240 rows; when no row names `channel`, the result is 0.
    for (int row = 1; row <= kChannelCount; ++row)
        if (order[row] == channel)
            return row;
    return 0;
}

ChannelOrder Identity()
{
    ChannelOrder order{};
    // Row 0 stays 0 and every row r holds r, so applying this order changes nothing.
    std::iota(order.begin() + 1, order.end(), 1);
    return order;
}

bool ValidRun(int first, int last) { return first >= 1 && first <= last && last <= kChannelCount; }

// The name bytes up to the first zero.
std::size_t NameLength(const ChannelEntry &e) { return FieldTextLength(e.name, sizeof e.name); }

// Only ASCII lowercase letters are raised; bytes 0x80 and above pass unchanged, so GBK names order
// by their codes.
unsigned char Folded(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// Names in byte order with ASCII letters compared without case (GBK
// characters then sort by their codes); an unnamed channel after every
// named one.
bool NameBefore(const ChannelEntry &a, const ChannelEntry &b)
{
    const std::size_t la = NameLength(a), lb = NameLength(b);
    // Two unnamed channels compare equal, so the stable sort keeps them in their old order.
    if (la == 0 || lb == 0)
        return la != 0 && lb == 0;
    for (std::size_t i = 0; i < std::min(la, lb); ++i)
        if (Folded(a.name[i]) != Folded(b.name[i]))
            return Folded(a.name[i]) < Folded(b.name[i]);
    // When one name is a prefix of the other, the shorter comes first: "AB" before "ABC".
    return la < lb;
}

} // namespace

void ApplyChannelOrder(RadioData &d, const ChannelOrder &order)
{
    // Rows are read from a full copy, because a row of d may be overwritten before a later row
    // copies it. For example, when rows 3..5 move down, row 3 is written with old 6 before row 4
    // reads old 3.
    const RadioData before = d;
    for (int row = 1; row <= kChannelCount; ++row) {
        const int from = order[row];
        if (from >= 1 && from <= kChannelCount) {
            d.channels[row] = before.channels[from];
            IsChannelInUse(before, from) ? SetChannelInUse(d, row) : ClearChannelInUse(d, row);
        } else {
            std::memset(&d.channels[row], 0, sizeof(ChannelEntry));
            ClearChannelInUse(d, row);
        }
    }
    // The options that name a channel by number follow it.
    if (const int scan = before.priorityScan; IsChannelInUse(before, scan))
        d.priorityScan = static_cast<std::uint16_t>(NewRowOf(order, scan));
    // The scan number above becomes 0 when its channel was deleted, since NewRowOf gives 0. The
    // priority channel changes only when its channel still has a row.
    if (const int priority = before.priorityChannel; IsChannelInUse(before, priority))
        if (const int row = NewRowOf(order, priority); row != 0)
            d.priorityChannel = static_cast<std::uint16_t>(row);
}

bool CanInsertChannelRow(const RadioData &d) { return !IsChannelInUse(d, kChannelCount); }

bool InsertChannelRow(RadioData &d, int row)
{
    if (row < 1 || row > kChannelCount || !CanInsertChannelRow(d))
        return false;
    ChannelOrder order = Identity();
    // Example, row 5: order[5] = 0 empties it, and rows 6..240 take old 5..239. Old 240, checked
    // not in use, is dropped.
    order[row] = 0;
    for (int r = row + 1; r <= kChannelCount; ++r)
        order[r] = r - 1;
    ApplyChannelOrder(d, order);
    return true;
}

bool DeleteChannelRows(RadioData &d, int first, int last)
{
    // Clamping lets a run that reaches past either end delete only its part inside the table. A
    // run lying wholly outside still fails ValidRun, as first ends above last.
    first = std::max(first, 1);
    last = std::min(last, kChannelCount);
    if (!ValidRun(first, last))
        return false;
    const int count = last - first + 1;
    ChannelOrder order = Identity();
    for (int r = first; r <= kChannelCount; ++r)
        order[r] = r + count <= kChannelCount ? r + count : 0;
    ApplyChannelOrder(d, order);
    return true;
}

bool MoveChannelRows(RadioData &d, int first, int last, int by)
{
    if (!ValidRun(first, last) || (by != -1 && by != 1))
        return false;
    // These checks keep r + by and the row passed over inside 1..240.
    if ((by < 0 && first == 1) || (by > 0 && last == kChannelCount))
        return false;
    ChannelOrder order = Identity();
    // Example, rows 3..5 up: rows 2, 3 and 4 take old 3, 4 and 5, and row 5 takes old 2.
    for (int r = first; r <= last; ++r)
        order[r + by] = r;
    // The row passed over takes the place the run left.
    if (by < 0)
        order[last] = first - 1;
    else
        order[first] = last + 1;
    ApplyChannelOrder(d, order);
    return true;
}

bool SortChannels(RadioData &d, ChannelSortKey key)
{
    std::vector<int> used, unused;
    for (int ch = 1; ch <= kChannelCount; ++ch)
        (IsChannelInUse(d, ch) ? used : unused).push_back(ch);
    // The comparator reads d through old row numbers before ApplyChannelOrder changes anything.
    // Ties keep their ascending row order.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) {
        const ChannelEntry &ea = d.channels[a], &eb = d.channels[b];
        if (key == ChannelSortKey::RxFrequency)
            return ea.rxFreq.get() < eb.rxFreq.get();
        return NameBefore(ea, eb);
    });
    ChannelOrder order{};
    int row = 1;
    for (int ch : used)
        order[row++] = ch;
    for (int ch : unused)
        order[row++] = ch;
    // Row 0 is 0 in both orders, so equality means every row keeps its channel and nothing is
    // applied.
    if (order == Identity())
        return false;
    ApplyChannelOrder(d, order);
    return true;
}

} // namespace vkt
