/*
 * Links changes in the raw radio record to the controls and grid cells that show them. Each
 * control or cell is mapped to the byte ranges of RadioData it is shown from, with member offsets
 * taken from a layout record that is never read. CompareStates marks the bytes that differ between
 * two states and lists each control whose bytes overlap them and whose shown text changed. It then
 * gathers the differing bytes that no listed control covers into runs, which RangeText and
 * RangeBytesText format for output.
 */
#include "record_compare.h"

#include "channel_rows.h"
#include "labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vkt {

namespace {

const std::uint8_t *BytesOf(const RadioData &d) { return reinterpret_cast<const std::uint8_t *>(&d); }

// The range of one member of the record (`d.vfoA`, `d.channels[3].name`).
template <typename T>
ByteRange Member(const RadioData &d, const T &member)
{
    // The offset is the member's address minus the record's address; a member 0x20 bytes in gives
    // {0x20, sizeof(T)}.
    return {std::size_t(reinterpret_cast<const std::uint8_t *>(&member) - BytesOf(d)), sizeof(T)};
}

// A record to take member offsets from; never read.
const RadioData &Layout()
{
    // Static and value-initialised; only addresses inside it are used, so its contents never
    // matter.
    static const RadioData d{};
    return d;
}

// The byte of an in-use bit array that holds entry `n`'s bit.
template <std::size_t N>
ByteRange BitByte(const std::uint8_t (&bits)[N], int n)
{
    const ByteRange all = Member(Layout(), bits);
    // n is clamped to the array's bits, then byte n/8 is taken, so bit 17 lies in byte 2. One byte
    // covers eight entries, so a neighbour's in-use change touches this cell too.
    return {all.offset + std::size_t(std::clamp(n, 0, int(N * 8) - 1) / 8), 1};
}

std::vector<ByteRange> ChannelCellBytes(int ch, int column)
{
    const RadioData &d = Layout();
    // Channels are indexed by their number, clamped to 1..kChannelCount. The in-use byte is always
    // included, so a channel turning on or off touches all its cells.
    const ChannelEntry &e = d.channels[std::clamp(ch, 1, kChannelCount)];
    std::vector<ByteRange> r = {BitByte(d.channelBits, ch)};
    switch (column) {
    case kColRx: r.push_back(Member(d, e.rxFreq)); break;
    case kColTx: r.push_back(Member(d, e.txFreq)); break;
    // Decode and encode codes take three bytes from the start of the member, not the member's own
    // size.
    case kColDecode: r.push_back({Member(d, e.decodeCode).offset, 3}); break;
    case kColEncode: r.push_back({Member(d, e.encodeCode).offset, 3}); break;
    case kColBusy: r.push_back(Member(d, e.flags0)); break;
    // Several columns share one flags byte, so a change to any of its bits touches each of them;
    // CompareStates' shown-text test sorts them out.
    case kColPower:
    case kColBandwidth:
    case kColScan: r.push_back(Member(d, e.flags1)); break;
    case kColSignalSystem:
    case kColSignalNumber: r.push_back(Member(d, e.flags2)); break;
    case kColName: r.push_back(Member(d, e.name)); break;
    default: break;
    }
    return r;
}

template <typename T, std::size_t N>
ByteRange Entry(const T (&array)[N], int row)
{
    return Member(Layout(), array[std::clamp(row, 1, int(N)) - 1]);
}

// AllGrids() holds copies of the grids' tables: a grid is known by its name.
bool Is(const GridCells &g, const GridCells &table) { return g.name == table.name; }

std::vector<ByteRange> GridCellBytes(const GridCells &g, int row, int column)
{
    const RadioData &d = Layout();
    if (Is(g, kChannelGridCells))
        return ChannelCellBytes(row, column);
    if (Is(g, kAddressBookGridCells)) {
        const AddressBookEntry &e = d.addrBook[std::clamp(row, 1, kAddressBookCount)];
        // Column 1 is the name; any other column maps to 18 bytes from the start of the digits.
        return {BitByte(d.addrBookBits, row), column == 1 ? Member(d, e.name) : ByteRange{Member(d, e.digits).offset, 18}};
    }
    if (Is(g, kFmMemoryGridCells))
        return {Entry(d.fmMemories, row)};
    if (Is(g, kAutoOffsetGridCells))
        return {BitByte(d.offsetTableBits, row - 1), Entry(d.offsetTable, row)};
    if (Is(g, kOpenMsgGridCells))
        return {Entry(d.messageLines, row), Member(d, d.displayType)};
    // The signalling grids show the entries their systems name: a system's
    // or a decode entry's cells are taken from its own entry and the lists.
    if (Is(g, kTwoToneSystemGridCells))
        return {Entry(d.twoToneSystems, row), Member(d, d.twoToneEncode), Member(d, d.twoToneDecode)};
    if (Is(g, kTwoToneDecodeGridCells))
        return {Entry(d.twoToneDecode, row)};
    if (Is(g, kTwoToneEncodeGridCells))
        return {Entry(d.twoToneEncode, row)};
    if (Is(g, kFiveToneListGridCells))
        return {Member(d, d.tonePeriods)};
    if (Is(g, kFiveToneSystemGridCells))
        return {Entry(d.fiveToneSystems, row), Member(d, d.fiveToneEncode), Member(d, d.fiveToneDecode)};
    if (Is(g, kFiveToneDecodeGridCells))
        return {Entry(d.fiveToneDecode, row), Member(d, d.fiveToneEncode)};
    if (Is(g, kFiveToneEncodeGridCells))
        return {Entry(d.fiveToneEncode, row)};
    // Returning the whole record means any difference touches such a cell, and the shown-text test
    // then decides.
    return {{0, sizeof(RadioData)}}; // a grid not described here: all of the record
}

// Whether any byte of the range is marked.
bool AnyMarked(const std::vector<bool> &marks, const ByteRange &r)
{
    // The range is cut at the end of the marks, so any part past the record counts as unmarked.
    const std::size_t end = std::min(r.offset + r.size, marks.size());
    for (std::size_t i = r.offset; i < end; ++i)
        if (marks[i])
            return true;
    return false;
}

} // namespace

std::string ControlRef::name() const
{
    if (field)
        return std::string(field->name);
    // Uses the same "GRID[ROW][COLUMN]" form as CellName.
    return std::string(grid->name) + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

QString ControlRef::shown(const ProgramState &s) const
{
    return field ? ShownText(*field, s) : grid->shown(s, row, column);
}

QString ControlLabelText(const ControlRef &c)
{
    return c.field ? ControlLabel(*c.field) : CellLabel(*c.grid, c.row, c.column);
}

const std::vector<ControlRef> &AllControls()
{
    // Built once on the first call and reused; it holds the same controls in the same order as
    // AllNamedTargets.
    static const std::vector<ControlRef> all = [] {
        std::vector<ControlRef> v;
        for (const Field &f : AllFields())
            v.push_back({&f});
        for (const GridCells &g : AllGrids())
            for (int row = 1; row < g.rows; ++row)
                for (int column = 1; column < g.columns; ++column)
                    v.push_back({nullptr, &g, row, column});
        return v;
    }();
    return all;
}

std::vector<ByteRange> ShownBytes(const ControlRef &c)
{
    if (c.field)
        return {{c.field->offset, c.field->width}};
    return GridCellBytes(*c.grid, c.row, c.column);
}

RecordComparison CompareStates(const ProgramState &before, const ProgramState &after)
{
    RecordComparison result;
    const std::vector<ByteRange> differing = DifferingRanges(before.data, after.data);
    // No differing bytes gives a result with both lists empty.
    if (differing.empty())
        return result;

    // Which bytes differ, and which of them a listed control is taken from.
    std::vector<bool> differs(sizeof(RadioData), false), explained(sizeof(RadioData), false);
    for (const ByteRange &r : differing)
        std::fill_n(differs.begin() + std::ptrdiff_t(r.offset), r.size, true);
    for (const ControlRef &c : AllControls()) {
        const std::vector<ByteRange> bytes = ShownBytes(c);
        const bool touched =
            std::any_of(bytes.begin(), bytes.end(), [&](const ByteRange &b) { return AnyMarked(differs, b); });
        if (!touched)
            continue;
        // Overlap alone is not enough; a control is listed only when its shown text changed. A
        // changed byte whose text stays the same ends up in `unshown` unless another listed
        // control covers it.
        QString a = c.shown(before), b = c.shown(after);
        if (a == b)
            continue;
        // All of a listed control's bytes are marked explained, clamped at the end of the record.
        for (const ByteRange &r : bytes)
            std::fill_n(explained.begin() + std::ptrdiff_t(r.offset),
                        std::min(r.size, sizeof(RadioData) - r.offset), true);
        result.shown.push_back({c, std::move(a), std::move(b)});
    }
    for (const ByteRange &r : differing) {
        for (std::size_t i = r.offset; i < r.offset + r.size; ++i) {
            if (explained[i])
                continue;
            // Unexplained bytes are merged into runs: with 0x10–0x13 differing and only 0x11
            // explained, `unshown` gets {0x10,1} and {0x12,2}.
            if (!result.unshown.empty() && result.unshown.back().offset + result.unshown.back().size == i)
                ++result.unshown.back().size;
            else
                result.unshown.push_back({i, 1});
        }
    }
    return result;
}

std::string RangeText(const ByteRange &r)
{
    char text[32];
    // A range of one byte or none prints a single offset such as "0x0010"; a longer one prints its
    // first and last bytes, "0x0010-0x0013".
    if (r.size <= 1)
        std::snprintf(text, sizeof text, "0x%04zX", r.offset);
    else
        std::snprintf(text, sizeof text, "0x%04zX-0x%04zX", r.offset, r.offset + r.size - 1);
    return text;
}

std::string RangeBytesText(const RadioData &d, const ByteRange &r)
{
    constexpr std::size_t kShown = 16;
    const std::uint8_t *bytes = BytesOf(d);
    std::string text;
    // At most 16 bytes are printed, never past the record, as hex pairs separated by spaces; a
    // 20-byte range adds " ... (20 bytes)".
    for (std::size_t i = 0; i < std::min(r.size, kShown) && r.offset + i < sizeof d; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", unsigned(bytes[r.offset + i]));
        if (!text.empty())
            text += ' ';
        text += hex;
    }
    if (r.size > kShown)
        text += " ... (" + std::to_string(r.size) + " bytes)";
    return text;
}

} // namespace vkt
