// vkt410-cli with several radios at once: write and read through repeated
// --device options, each radio's own values from a units file, as separate
// processes against simulated radios on their own pseudo-terminals.
#include "cli_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

using cli_process::kCli;
using cli_process::Result;
using cli_process::Sh;
using cli_process::SimProcess;

std::vector<char> Bytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The programming date stamp differs when a minute turns between two writes.
constexpr std::size_t kStampAt = 0x1520, kStampEnd = 0x1530;

bool SameMemory(std::vector<char> a, std::vector<char> b)
{
    if (a.size() != 0x10000 || b.size() != 0x10000)
        return false;
    std::fill(a.begin() + kStampAt, a.begin() + kStampEnd, 0);
    std::fill(b.begin() + kStampAt, b.begin() + kStampEnd, 0);
    return a == b;
}

std::size_t Count(const std::string &text, const std::string &what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class CliBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-cli-batch-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        setenv("VKT410_CONFIG_DIR", dir.c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ASSERT_EQ(Sh(kCli + " new -o " + at("base.Dvf")).code, 0);
    }
    void TearDown() override
    {
        unsetenv("VKT410_CONFIG_DIR");
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    std::string at(const std::string &name) const { return (dir / name).string(); }
    void file(const std::string &name, const std::string &text) const { std::ofstream(dir / name) << text; }
    // Simulated radio number n, saving its memory to memN.bin when stopped.
    std::unique_ptr<SimProcess> radio(int n, std::vector<std::string> extra = {}) const
    {
        extra.insert(extra.end(), {"--save", at("mem" + std::to_string(n) + ".bin")});
        return std::make_unique<SimProcess>(dir / ("r" + std::to_string(n)), extra);
    }
    std::string devices(int count) const
    {
        std::string args;
        for (int n = 1; n <= count; ++n)
            args += " --device " + at("r" + std::to_string(n));
        return args;
    }

    fs::path dir;
};

// Each row of the units file, and what `set` types in for it.
struct Unit {
    const char *ani, *logo, *rx, *name;
};
const Unit kUnits[] = {
    {"101", "UNIT1", "145.5", "ALPHA"},
    {"102", "UNIT2", "145.6", "中继台"},
    {"103", "UNIT3", "145.7", "GAMMA"},
    {"104", "UNIT4", "145.8", "DELTA"},
};
constexpr const char *kHeader = "device,eANI,eLogo,StringGrid1[1][1],StringGrid1[1][11]\n";

TEST_F(CliBatchTest, FourRadiosAreWrittenAtOnceEachWithItsOwnRowAndOneFailingFailsAlone)
{
    std::string units = kHeader;
    for (int n = 1; n <= 4; ++n) {
        const Unit &u = kUnits[n - 1];
        units += at("r" + std::to_string(n)) + "," + u.ani + "," + u.logo + "," + u.rx + "," + u.name + "\n";
    }
    file("units.csv", units);

    // Radio 3 hangs up part-way through the write.
    std::vector<std::unique_ptr<SimProcess>> radios;
    for (int n = 1; n <= 4; ++n)
        radios.push_back(radio(n, n == 3 ? std::vector<std::string>{"--hang-up-after", "20"}
                                         : std::vector<std::string>{}));
    const Result w = Sh(kCli + " write " + at("base.Dvf") + devices(4) + " --units " + at("units.csv"));
    EXPECT_EQ(w.code, 1) << "the code of the radio that failed\n" << w.output;
    EXPECT_EQ(Count(w.output, ": SUCCESS "), 3u) << w.output;
    EXPECT_NE(w.output.find(at("r3") + ": Communication False"), std::string::npos) << w.output;
    EXPECT_NE(w.output.find("3 of 4 radios written"), std::string::npos) << w.output;

    // The three radios that succeeded can be read back at once into a
    // folder, each under its device's name; the one that hung up fails
    // alone and leaves no project.
    const Result r = Sh(kCli + " read" + devices(4) + " -o " + at("back"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("3 of 4 radios read"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "back" / "r3.Dvf"));
    for (int n : {1, 2, 4}) {
        const Unit &u = kUnits[n - 1];
        const Result g = Sh(kCli + " get " + at("back/r" + std::to_string(n) + ".Dvf") +
                            " eANI eLogo StringGrid1[1][11]");
        EXPECT_EQ(g.output, std::string("eANI = ") + u.ani + "\neLogo = " + u.logo + "\nStringGrid1[1][11] = " +
                                u.name + "\n");
    }
    for (auto &sim : radios)
        sim->stop();

    // Each radio's memory is what writing the project with its row typed in
    // by `set` gives on a radio of its own.
    for (int n : {1, 2, 4}) {
        const Unit &u = kUnits[n - 1];
        const std::string project = at("unit" + std::to_string(n) + ".Dvf");
        ASSERT_EQ(Sh(kCli + " set " + at("base.Dvf") + " -o " + project + " eANI=" + u.ani + " eLogo=" + u.logo +
                     " StringGrid1[1][1]=" + u.rx + " StringGrid1[1][11]=" + u.name)
                      .code,
                  0);
        const fs::path link = dir / "alone";
        SimProcess alone(link, {"--save", at("alone.bin")});
        ASSERT_EQ(Sh(kCli + " write --device " + link.string() + " " + project).code, 0);
        alone.stop();
        EXPECT_TRUE(SameMemory(Bytes(dir / ("mem" + std::to_string(n) + ".bin")), Bytes(dir / "alone.bin")))
            << "radio " << n;
    }
}

TEST_F(CliBatchTest, EveryRowIsCheckedBeforeAnyRadioIsTouched)
{
    const std::string r1 = at("r1"), r2 = at("r2");
    struct Case {
        const char *why;
        std::string units;
    };
    const Case cases[] = {
        {"a radio without a row", std::string(kHeader) + r1 + ",1,A,145.5,A\n"},
        {"a row without a radio", std::string(kHeader) + r1 + ",1,A,145.5,A\n" + r2 + ",2,B,145.5,B\n" +
                                      at("r9") + ",3,C,145.5,C\n"},
        {"an unknown name", "device,eNoSuchControl\n" + r1 + ",1\n" + r2 + ",2\n"},
        {"a value that cannot be stored", "device,cbFr_Bandwidth_A\n" + r1 + ",Wide\n" + r2 + ",Huge\n"},
        {"a row of another length", "device,eANI\n" + r1 + ",1\n" + r2 + ",2,3\n"},
        {"a header without device", "radio,eANI\n" + r1 + ",1\n" + r2 + ",2\n"},
        {"an empty file", ""},
    };
    {
        auto one = radio(1), two = radio(2);
        for (const Case &c : cases) {
            file("units.csv", c.units);
            const Result w = Sh(kCli + " write " + at("base.Dvf") + devices(2) + " --units " + at("units.csv"));
            EXPECT_EQ(w.code, 64) << c.why << "\n" << w.output;
            EXPECT_EQ(Count(w.output, "\n"), 1u) << c.why << "\n" << w.output;
            EXPECT_NE(w.output.find("nothing was written"), std::string::npos) << c.why << "\n" << w.output;
        }
        EXPECT_EQ(Sh(kCli + " write " + at("base.Dvf") + devices(2) + " --units " + at("missing.csv")).code, 66);
        // The same radio twice, by the same name or by its link and the
        // device the link leads to, is refused before the start.
        EXPECT_EQ(Sh(kCli + " write " + at("base.Dvf") + devices(2) + " --device " + r1).code, 64);
        EXPECT_EQ(Sh(kCli + " write " + at("base.Dvf") + devices(2) + " --device " +
                     fs::read_symlink(dir / "r2").string())
                      .code,
                  64);
    }
    // Neither radio received a block: their memory is that of a radio
    // never written.
    {
        SimProcess untouched(dir / "fresh", {"--save", at("fresh.bin")});
    }
    for (int n : {1, 2})
        EXPECT_EQ(Bytes(dir / ("mem" + std::to_string(n) + ".bin")), Bytes(dir / "fresh.bin")) << "radio " << n;
}

} // namespace
} // namespace vkt
