// Row operations of the channel table, as plain functions over the record:
// inserting an empty row, deleting rows, moving a run of rows up or down
// and sorting the channels in use.
//
// A channel is its 72-byte entry (frequencies, tones, flags, name) and its
// in-use bit; both always move together. The record keeps nothing else per
// channel index, but two options name a channel by its number: the
// priority channel and the priority scan channel. They follow the channel
// they name wherever it moves. When that channel is deleted, the priority
// scan is switched off; the priority channel, which has no "off", keeps
// its number. A number that names a channel not in use is left as it is.
//
// Each function changes nothing and returns false when the operation does
// not apply (a full table for an insert, a run already at the table's edge
// for a move, rows outside 1..240).
#pragma once

#include "radio_data.h"

#include <array>

namespace vkt {

// For every row of the table after an operation, the row whose channel it
// holds now; 0 for a row that is emptied. Row 0 is unused.
using ChannelOrder = std::array<int, kChannelCount + 1>;

// Puts every channel in the row `order` gives it, in-use bit included;
// rows given 0 become empty, unused channels (all bytes zero). The two
// channel numbers of the options follow their channels as described above.
void ApplyChannelOrder(RadioData &d, const ChannelOrder &order);

// An empty row at `row`: channels row..239 move down one. Refused when
// channel 240 is in use (there is no room for it).
bool InsertChannelRow(RadioData &d, int row);
// Whether a row can be inserted at all: channel 240 is not in use.
bool CanInsertChannelRow(const RadioData &d);

// Deletes rows first..last (kept inside 1..240); the channels below move
// up and the freed rows at the end become empty, unused channels.
bool DeleteChannelRows(RadioData &d, int first, int last);

// Moves the run first..last one row up (by = -1) or down (by = +1); the
// channel it passes goes to the other end of the run. Refused at the
// table's top or bottom.
bool MoveChannelRows(RadioData &d, int first, int last, int by);

enum class ChannelSortKey {
    RxFrequency, // lowest receive frequency first
    Name,        // by name, letters without regard to case; unnamed channels last
};
// Sorts the channels in use (stable: equal keys keep their order) into
// rows 1, 2, ...; the rows not in use follow in their old order, bytes
// unchanged. Returns false when the order is already so.
bool SortChannels(RadioData &d, ChannelSortKey key);

} // namespace vkt
