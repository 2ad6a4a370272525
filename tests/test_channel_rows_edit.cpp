// Row operations of the channel table on the record: insert, delete, move
// and sort, checked against a table of channel layouts, each applied as a
// step of the project and taken back byte for byte.
#include "channel_rows_edit.h"
#include "program_state.h"
#include "project.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vkt {
namespace {

// A channel marked by the row it was made in: its receive frequency and
// name say which, so the test can tell where every channel went.
std::uint32_t MarkFreq(int ch) { return 144000000u + std::uint32_t(ch) * 12500u; }

void MakeMarked(RadioData &d, int ch)
{
    MakeNewChannel(d, ch, MarkFreq(ch), BandLimits{});
    const std::string name = "C" + std::to_string(ch);
    std::memset(d.channels[ch].name, 0, sizeof d.channels[ch].name);
    std::memcpy(d.channels[ch].name, name.data(), name.size());
}

// For rows 1..240: the row a channel in use was made in, 0 for an unused
// row.
std::vector<int> Origins(const RadioData &d)
{
    std::vector<int> out(kChannelCount + 1, 0);
    for (int row = 1; row <= kChannelCount; ++row)
        if (IsChannelInUse(d, row))
            out[row] = int((d.channels[row].rxFreq.get() - 144000000u) / 12500u);
    return out;
}

bool Same(const RadioData &a, const RadioData &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool EmptyRow(const RadioData &d, int row)
{
    static const ChannelEntry zero{};
    return !IsChannelInUse(d, row) && std::memcmp(&d.channels[row], &zero, sizeof zero) == 0;
}

class ChannelRowsEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = std::make_unique<ProgramState>();
        SetDefaultAll(*state);
    }
    RadioData &d() { return state->data; }
    void mark(std::initializer_list<int> rows)
    {
        for (int r : rows)
            MakeMarked(d(), r);
    }
    std::unique_ptr<ProgramState> state;
};

// Every operation on every layout, as one step of the project: the rows
// end as expected, every channel in use that was not deleted is still
// there byte for byte, undo gives the record back byte for byte and redo
// does the step again.
TEST_F(ChannelRowsEditTest, OperationsOverLayoutsAreStepsThatUndoByteForByte)
{
    using Op = std::function<bool(RadioData &)>;
    struct Case {
        const char *what;
        std::vector<int> inUse;
        Op op;
        bool applies;
        // Expected origins of rows 1.. (further rows: the rest of the
        // layout as described by `tail`).
        std::vector<std::pair<int, int>> rows; // {row, origin}; origin 0: an empty row
    };
    auto insert = [](int row) { return Op([row](RadioData &d) { return InsertChannelRow(d, row); }); };
    auto erase = [](int first, int last) {
        return Op([=](RadioData &d) { return DeleteChannelRows(d, first, last); });
    };
    auto move = [](int first, int last, int by) {
        return Op([=](RadioData &d) { return MoveChannelRows(d, first, last, by); });
    };
    auto sortRx = Op([](RadioData &d) { return SortChannels(d, ChannelSortKey::RxFrequency); });
    const Case cases[] = {
        {"empty table: insert", {}, insert(1), true, {{1, 0}, {240, 0}}},
        {"empty table: delete", {}, erase(1, 5), true, {{1, 0}}},
        {"empty table: move down", {}, move(1, 1, 1), true, {{1, 0}, {2, 0}}},
        {"empty table: sort", {}, sortRx, false, {}},
        {"240 in use: insert refused", {1, 240}, insert(1), false, {{1, 1}, {240, 240}}},
        {"240 in use: delete it", {1, 240}, erase(240, 240), true, {{1, 1}, {240, 0}}},
        {"240 in use: move down refused", {239, 240}, move(240, 240, 1), false, {{239, 239}, {240, 240}}},
        {"240 in use: move up", {238, 240}, move(240, 240, -1), true, {{238, 238}, {239, 240}, {240, 0}}},
        {"across the end: delete", {10, 238, 240}, erase(237, 240), true, {{10, 10}, {237, 0}, {238, 0}, {240, 0}}},
        {"across the end: delete past 240", {239, 240}, erase(239, 400), true, {{239, 0}, {240, 0}}},
        {"across the end: move down refused", {238, 239, 240}, move(238, 240, 1), false, {{238, 238}, {240, 240}}},
        {"across the end: move up", {238, 239, 240}, move(238, 240, -1), true,
         {{237, 238}, {238, 239}, {239, 240}, {240, 0}}},
        {"single row: insert above it", {5}, insert(5), true, {{5, 0}, {6, 5}}},
        {"single row: insert below it", {5}, insert(6), true, {{5, 5}, {6, 0}}},
        {"single row: delete", {5, 6}, erase(5, 5), true, {{5, 6}, {6, 0}}},
        {"single row: move down", {5, 6}, move(5, 5, 1), true, {{5, 6}, {6, 5}}},
        {"single row: move up", {5, 6}, move(6, 6, -1), true, {{5, 6}, {6, 5}}},
        {"top rows: insert at 1", {1, 2, 3}, insert(1), true, {{1, 0}, {2, 1}, {3, 2}, {4, 3}}},
        {"top rows: delete", {1, 2, 3, 7}, erase(1, 2), true, {{1, 3}, {5, 7}, {239, 0}, {240, 0}}},
        {"top rows: move up refused", {1, 2, 3}, move(1, 2, -1), false, {{1, 1}, {2, 2}}},
        {"top rows: move down", {1, 2, 4}, move(1, 2, 1), true, {{1, 0}, {2, 1}, {3, 2}, {4, 4}}},
        {"sort by frequency", {9, 3, 7}, sortRx, true, {{1, 3}, {2, 7}, {3, 9}, {4, 0}}},
        {"bad run", {1}, move(0, 1, 1), false, {{1, 1}}},
        {"bad step", {1}, move(1, 1, 2), false, {{1, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int r : c.inUse)
            MakeMarked(d(), r);
        Project project(*state);
        const RadioData before = project.data();
        const bool applied = project.edit("row step", [&](ProgramState &s) { return c.op(s.data); });
        EXPECT_EQ(applied, c.applies);
        const RadioData after = project.data();
        if (!c.applies) {
            EXPECT_TRUE(Same(before, after)) << "a refused operation changed the record";
        }
        const std::vector<int> origins = Origins(after);
        for (auto [row, origin] : c.rows) {
            EXPECT_EQ(origins[row], origin) << "row " << row;
            if (origin == 0) {
                EXPECT_TRUE(EmptyRow(after, row)) << "row " << row << " is not an empty row";
            }
        }
        // Every channel kept is the same 72 bytes in its new row.
        for (int row = 1; row <= kChannelCount; ++row) {
            if (const int from = origins[row]; from != 0) {
                EXPECT_EQ(std::memcmp(&after.channels[row], &before.channels[from], sizeof(ChannelEntry)), 0)
                    << "row " << row;
            }
        }
        // Only channel rows, their bits and the two channel numbers change.
        RadioData outside = after;
        std::memcpy(outside.channels, before.channels, sizeof before.channels);
        std::memcpy(outside.channelBits, before.channelBits, sizeof before.channelBits);
        outside.priorityChannel = before.priorityChannel;
        outside.priorityScan = before.priorityScan;
        EXPECT_TRUE(Same(outside, before));

        if (Same(before, after)) {
            EXPECT_FALSE(project.canUndo()) << "a step that changed nothing was kept";
            continue;
        }
        ASSERT_TRUE(project.undo());
        EXPECT_TRUE(Same(project.data(), before)) << "undo did not give the record back";
        ASSERT_TRUE(project.redo());
        EXPECT_TRUE(Same(project.data(), after));
    }
}

TEST_F(ChannelRowsEditTest, InsertKeepsEveryByteOfTheChannelsItMoves)
{
    mark({1, 2, 239});
    d().channels[2].spare67[0] = 0x5A;       // spare bytes travel with the channel
    d().channels[2].flags3 = 0xE3;           // reserved bits too
    d().channels[100].name[0] = 'X';         // an unused row's leftover name moves too
    const RadioData before = d();
    ASSERT_TRUE(InsertChannelRow(d(), 2));
    EXPECT_TRUE(EmptyRow(d(), 2));
    EXPECT_EQ(std::memcmp(&d().channels[3], &before.channels[2], sizeof(ChannelEntry)), 0);
    EXPECT_EQ(d().channels[101].name[0], 'X');
    EXPECT_FALSE(IsChannelInUse(d(), 101));
    EXPECT_TRUE(IsChannelInUse(d(), 240));
    EXPECT_FALSE(CanInsertChannelRow(d()));
    EXPECT_FALSE(InsertChannelRow(d(), 1)) << "channel 240 would be pushed off the table";
}

// The priority channel and the priority scan name channels by number: they
// follow the channel; a deleted channel turns the priority scan off and
// leaves the priority channel's number; a number naming an unused row
// stays.
TEST_F(ChannelRowsEditTest, ChannelNumbersOfTheOptionsFollowTheirChannel)
{
    struct Case {
        const char *what;
        int priority, scan;
        std::function<bool(RadioData &)> op;
        int priorityAfter, scanAfter;
    };
    const Case cases[] = {
        {"insert above", 5, 7, [](RadioData &d) { return InsertChannelRow(d, 1); }, 6, 8},
        {"insert below", 5, 7, [](RadioData &d) { return InsertChannelRow(d, 6); }, 5, 8},
        {"delete above", 5, 7, [](RadioData &d) { return DeleteChannelRows(d, 1, 2); }, 3, 5},
        {"delete the channels", 5, 7, [](RadioData &d) { return DeleteChannelRows(d, 5, 7); }, 5, 0},
        {"move down", 5, 7, [](RadioData &d) { return MoveChannelRows(d, 5, 5, 1); }, 6, 7},
        {"move passes over", 5, 7, [](RadioData &d) { return MoveChannelRows(d, 6, 7, -1); }, 7, 6},
        {"sort", 5, 7, [](RadioData &d) { return SortChannels(d, ChannelSortKey::RxFrequency); }, 3, 5},
        {"unused rows named", 100, 101, [](RadioData &d) { return InsertChannelRow(d, 1); }, 100, 101},
        {"scan off stays off", 5, 0, [](RadioData &d) { return InsertChannelRow(d, 1); }, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        mark({1, 2, 5, 6, 7});
        d().priorityChannel = std::uint16_t(c.priority);
        d().priorityScan = std::uint16_t(c.scan);
        ASSERT_TRUE(c.op(d()));
        EXPECT_EQ(d().priorityChannel.get(), c.priorityAfter);
        EXPECT_EQ(d().priorityScan.get(), c.scanAfter);
    }
}

TEST_F(ChannelRowsEditTest, SortIsStableAndPacksTheChannelsFromRowOne)
{
    auto name = [&](int row, const char *text) {
        std::memset(d().channels[row].name, 0, 6);
        std::memcpy(d().channels[row].name, text, std::strlen(text));
    };
    mark({3, 8, 20, 40, 41});
    name(3, "bravo");
    name(8, "");
    name(20, "ALPHA");
    name(40, "Bravo");   // equal to "bravo" but for case: stays after it
    name(41, "alpha2");
    d().channels[20].rxFreq = MarkFreq(3); // the same frequency as row 3, after it
    d().channels[5].name[0] = 'Z';         // an unused row's leftover bytes are kept
    const RadioData before = d();

    ASSERT_TRUE(SortChannels(d(), ChannelSortKey::Name));
    auto nameAt = [&](int row) { return std::string(reinterpret_cast<const char *>(d().channels[row].name), FieldTextLength(d().channels[row].name, 6)); };
    EXPECT_EQ(nameAt(1), "ALPHA");
    EXPECT_EQ(nameAt(2), "alpha2");
    EXPECT_EQ(nameAt(3), "bravo");
    EXPECT_EQ(nameAt(4), "Bravo");
    EXPECT_EQ(nameAt(5), "");  // unnamed last
    EXPECT_TRUE(IsChannelInUse(d(), 5));
    EXPECT_FALSE(IsChannelInUse(d(), 6));
    // The unused rows follow in their old order: row 5's leftover name is
    // now in the fourth unused row (old rows 1, 2, 4, 5, ...).
    EXPECT_EQ(d().channels[9].name[0], 'Z');
    EXPECT_FALSE(SortChannels(d(), ChannelSortKey::Name)) << "sorted twice";

    d() = before;
    ASSERT_TRUE(SortChannels(d(), ChannelSortKey::RxFrequency));
    EXPECT_EQ(nameAt(1), "bravo"); // row 3 and row 20 share the lowest frequency: stable
    EXPECT_EQ(nameAt(2), "ALPHA");
    EXPECT_EQ(nameAt(3), "");
    EXPECT_EQ(nameAt(4), "Bravo");
    EXPECT_EQ(nameAt(5), "alpha2");
}

} // namespace
} // namespace vkt
