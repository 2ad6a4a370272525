// Comparing two configurations: every control's shown text is taken from
// the bytes it names, a comparison lists exactly the controls that show
// differently and every other differing byte as a range, and vkt410-cli
// diff prints them with its exit codes.
#include "cli.h"
#include "codeplug.h"
#include "field_texts.h"
#include "project_file.h"
#include "record_compare.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

std::unique_ptr<ProgramState> DefaultState()
{
    auto s = std::make_unique<ProgramState>();
    SetDefaultAll(*s);
    return s;
}

// Types each NAME=TEXT into its control or cell, as set does.
void Apply(ProgramState &s, const std::vector<std::pair<std::string, QString>> &edits)
{
    for (const auto &[name, text] : edits) {
        const ControlRef *c = nullptr;
        for (const ControlRef &r : AllControls())
            if (r.name() == name)
                c = &r;
        ASSERT_NE(c, nullptr) << name;
        const AssignResult r = c->field ? AssignText(*c->field, s, text) : c->grid->assign(s, c->row, c->column, text);
        ASSERT_TRUE(r.ok) << name << ": " << r.error.toStdString();
    }
}

// A configuration with something in every grid: channels, the address
// book, FM memories, offsets, message lines and signalling entries that
// systems name.
std::unique_ptr<ProgramState> BusyState()
{
    auto s = DefaultState();
    Apply(*s, {{"StringGrid1[1][1]", "145.5"},      {"StringGrid1[1][4]", "88.5"},
               {"StringGrid1[1][9]", "2-TONE"},     {"StringGrid1[1][11]", "HOME"},
               {"StringGrid1[17][1]", "438.5"},     {"StringGrid1[17][3]", "D023N"},
               {"StringGrid1[240][1]", "150"},      {"sgD_AddrBook[1][1]", "BASE"},
               {"sgD_AddrBook[1][2]", "123"},       {"sgFmMemory[3][1]", "100.5"},
               {"sgAutoOffset[1][1]", "145.6"},     {"sgOpenMsgDefine[1][4]", "HELLO"},
               {"cbFr_SignalSys_A", "DTMF"},        {"cbFr_SignalNo_A", "3"}});
    return s;
}

std::vector<QString> AllShown(const ProgramState &s)
{
    std::vector<QString> texts;
    for (const ControlRef &c : AllControls())
        texts.push_back(c.shown(s));
    return texts;
}

bool Holds(const std::vector<ByteRange> &ranges, std::size_t offset)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const ByteRange &r) { return offset >= r.offset && offset < r.offset + r.size; });
}

// The rule the comparison rests on: a control's shown text changes only
// when one of the bytes it names changes. Bytes are changed one at a time
// in three records (new, busy, random) and every control is looked at.
TEST(RecordCompare, AControlShowsOnlyTheBytesItNames)
{
    std::mt19937 random(410);
    auto noise = DefaultState();
    for (std::size_t i = 0; i < sizeof noise->data; ++i)
        reinterpret_cast<std::uint8_t *>(&noise->data)[i] = std::uint8_t(random());
    std::vector<std::unique_ptr<ProgramState>> bases;
    bases.push_back(DefaultState());
    bases.push_back(BusyState());
    bases.push_back(std::move(noise));

    std::vector<std::string> faults;
    for (const auto &base : bases) {
        const std::vector<QString> before = AllShown(*base);
        // Most of the record is channels: half the probes go to the rest.
        const std::size_t channels = offsetof(RadioData, channels), vfo = offsetof(RadioData, vfoA);
        for (int probe = 0; probe < 300; ++probe) {
            std::size_t offset = random() % sizeof(RadioData);
            if (probe % 2)
                offset = offset % (channels + sizeof(RadioData) - vfo);
            if (offset >= channels && probe % 2)
                offset += vfo - channels;
            auto changed = std::make_unique<ProgramState>(*base);
            reinterpret_cast<std::uint8_t *>(&changed->data)[offset] ^= std::uint8_t(1 + random() % 255);
            const std::vector<QString> after = AllShown(*changed);
            for (std::size_t i = 0; i < before.size(); ++i)
                if (before[i] != after[i] && !Holds(ShownBytes(AllControls()[i]), offset) && faults.size() < 20)
                    faults.push_back(AllControls()[i].name() + " changed with byte " + RangeText({offset, 1}));
        }
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const std::string &f : faults)
            all += f + "\n";
        return all;
    }();
}

std::set<std::string> ShownNames(const RecordComparison &c)
{
    std::set<std::string> names;
    for (const ShownDifference &d : c.shown)
        names.insert(d.control.name());
    return names;
}

// One edit at a time on the busy configuration: exactly the edited control
// (and what storing it changes besides, by its own rule) is listed, with
// both texts, and no byte is left over.
TEST(RecordCompare, ListsExactlyTheEditedControlsAndCells)
{
    struct Case {
        std::vector<std::pair<std::string, QString>> edits;
        std::set<std::string> listed;
    };
    const Case cases[] = {
        {{{"cbSQL", "7"}}, {"cbSQL"}},
        {{{"eLogo", "ABC"}}, {"eLogo"}},
        {{{"StringGrid1[1][4]", "67.0"}}, {"StringGrid1[1][4]"}},
        {{{"StringGrid1[17][11]", "NEW"}, {"StringGrid1[1][5]", "Low"}}, {"StringGrid1[17][11]", "StringGrid1[1][5]"}},
        {{{"sgD_AddrBook[1][2]", "456"}}, {"sgD_AddrBook[1][2]"}},
        {{{"sgFmMemory[3][1]", "101"}}, {"sgFmMemory[3][1]"}},
        {{{"sgOpenMsgDefine[1][4]", "BYE"}}, {"sgOpenMsgDefine[1][4]"}},
        // A new channel shows in every column of its row.
        {{{"StringGrid1[2][1]", "146"}},
         {"StringGrid1[2][1]", "StringGrid1[2][2]", "StringGrid1[2][3]", "StringGrid1[2][4]", "StringGrid1[2][5]",
          "StringGrid1[2][6]", "StringGrid1[2][7]", "StringGrid1[2][8]", "StringGrid1[2][9]"}},
    };
    const auto base = BusyState();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.edits.front().first);
        auto edited = std::make_unique<ProgramState>(*base);
        Apply(*edited, c.edits);
        const RecordComparison r = CompareStates(*base, *edited);
        EXPECT_EQ(ShownNames(r), c.listed);
        EXPECT_TRUE(r.unshown.empty()) << RangeText(r.unshown.front());
        for (const ShownDifference &d : r.shown) {
            EXPECT_EQ(d.before, d.control.shown(*base));
            EXPECT_EQ(d.after, d.control.shown(*edited));
        }
        EXPECT_FALSE(CompareStates(*edited, *base).equal());
        EXPECT_TRUE(CompareStates(*edited, *edited).equal());
    }
}

// Bytes no control shows: spare bytes, a channel that is not in use and a
// mix of both with a shown edit. Two different records never compare equal.
TEST(RecordCompare, BytesNoControlShowsAreListedAsRanges)
{
    const auto base = BusyState();
    const RadioData &d = base->data;
    const auto at = [&](const auto &member) {
        return std::size_t(reinterpret_cast<const std::uint8_t *>(&member) - reinterpret_cast<const std::uint8_t *>(&d));
    };
    struct Case {
        std::size_t offset, size;
    };
    const Case cases[] = {
        {at(d.spare4939), 3},            // spare bytes of the DTMF area
        {at(d.channels[5].rxFreq), 4},   // a channel that is not in use
        {at(d.channels[1].spare67), 5},  // spare bytes of a channel in use
        {sizeof(RadioData) - 1, 1},      // the last byte of the record
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(RangeText({c.offset, c.size}));
        auto changed = std::make_unique<ProgramState>(*base);
        for (std::size_t i = 0; i < c.size; ++i)
            reinterpret_cast<std::uint8_t *>(&changed->data)[c.offset + i] ^= 0x5A;
        const RecordComparison r = CompareStates(*base, *changed);
        if (r.shown.empty())
            EXPECT_EQ(r.unshown, (std::vector<ByteRange>{{c.offset, c.size}}));
        else // the byte is shown after all (the last byte): then it is listed by its control
            EXPECT_TRUE(r.unshown.empty());
        EXPECT_FALSE(r.equal());
    }
    // A random record against the busy one: every differing byte is either
    // named by a listed control or listed itself.
    std::mt19937 random(7);
    auto noise = std::make_unique<ProgramState>(*base);
    for (int i = 0; i < 500; ++i)
        reinterpret_cast<std::uint8_t *>(&noise->data)[random() % sizeof(RadioData)] = std::uint8_t(random());
    const RecordComparison r = CompareStates(*base, *noise);
    for (const ByteRange &range : DifferingRanges(base->data, noise->data))
        for (std::size_t i = range.offset; i < range.offset + range.size; ++i) {
            const bool named = std::any_of(r.shown.begin(), r.shown.end(),
                                           [&](const ShownDifference &s) { return Holds(ShownBytes(s.control), i); });
            EXPECT_TRUE(named || Holds(r.unshown, i)) << RangeText({i, 1});
        }
}

// ---- vkt410-cli diff ----------------------------------------------------

class DiffCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-diff-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        qputenv("VKT410_CONFIG_DIR", QByteArray::fromStdString((dir / "config").string()));
    }
    void TearDown() override
    {
        qunsetenv("VKT410_CONFIG_DIR");
        fs::remove_all(dir);
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    int run(std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        return cli::Run(args, out, err);
    }
    void save(const std::string &name, const RadioData &d) { ASSERT_TRUE(SaveProjectFile(path(name), d).ok); }

    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(DiffCommandTest, PrintsEachDifferenceAndExitsByTheOutcome)
{
    const auto a = BusyState();
    auto b = std::make_unique<ProgramState>(*a);
    Apply(*b, {{"cbSQL", "7"}, {"StringGrid1[17][11]", "NEW"}});
    b->data.spare4939[0] ^= 0xFF;
    save("a.Dvf", a->data);
    save("b.Dvf", b->data);

    EXPECT_EQ(run({"diff", path("a.Dvf"), path("a.Dvf")}), cli::kExitOk) << err.str();
    EXPECT_EQ(out.str(), "");

    EXPECT_EQ(run({"diff", path("a.Dvf"), path("b.Dvf")}), cli::kExitDiffers) << err.str();
    const std::string expected = "cbSQL: " + ShownText(*FindField("cbSQL"), *a).toStdString() +
                                 " -> 7\n"
                                 "StringGrid1[17][11]:  -> NEW\n"
                                 "record 0x4939: 00 -> FF\n";
    EXPECT_EQ(out.str(), expected) << RangeText(DifferingRanges(a->data, b->data).back());

    EXPECT_EQ(run({"diff", path("a.Dvf"), path("b.Dvf"), "--labels"}), cli::kExitDiffers);
    EXPECT_NE(out.str().find("cbSQL ("), std::string::npos) << out.str();
}

TEST_F(DiffCommandTest, TakesRadioImagesInAnyPairing)
{
    const auto a = BusyState();
    auto b = std::make_unique<ProgramState>(*a);
    Apply(*b, {{"StringGrid1[1][1]", "146.5"}});
    save("a.Dvf", a->data);
    save("b.Dvf", b->data);
    ASSERT_EQ(run({"image", path("a.Dvf"), "-o", path("a.img"), "--seed", "1"}), cli::kExitOk) << err.str();
    ASSERT_EQ(run({"image", path("b.Dvf"), "-o", path("b.bin"), "--seed", "1"}), cli::kExitOk) << err.str();

    EXPECT_EQ(run({"diff", path("a.img"), path("a.img")}), cli::kExitOk) << out.str();
    EXPECT_EQ(run({"diff", path("a.img"), path("b.bin")}), cli::kExitDiffers);
    EXPECT_NE(out.str().find("StringGrid1[1][1]: 145.50000 -> 146.50000\n"), std::string::npos) << out.str();
    // An image against a project: the channel's difference is there too.
    EXPECT_EQ(run({"diff", path("a.img"), path("b.Dvf")}), cli::kExitDiffers);
    EXPECT_NE(out.str().find("StringGrid1[1][1]: 145.50000 -> 146.50000\n"), std::string::npos) << out.str();
}

TEST_F(DiffCommandTest, BadArgumentsAndUnreadableFiles)
{
    save("a.Dvf", DefaultState()->data);
    EXPECT_EQ(run({"diff", path("a.Dvf")}), cli::kExitUsage);
    EXPECT_EQ(run({"diff", path("a.Dvf"), path("a.Dvf"), "--language", "7"}), cli::kExitUsage);
    EXPECT_EQ(run({"diff", path("a.Dvf"), path("missing.Dvf")}), cli::kExitNoInput);
    EXPECT_NE(err.str().find("missing.Dvf"), std::string::npos);
    EXPECT_EQ(run({"diff", path("missing.img"), path("a.Dvf")}), cli::kExitNoInput);
}

} // namespace
} // namespace vkt
