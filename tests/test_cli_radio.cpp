// vkt410-cli against its own simulated radio, as separate processes on a
// real pseudo-terminal: sim, write, read, ports and their exit codes.
#include "cli_process.h"
#include "codeplug.h"
#include "program_state.h"
#include "project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vkt {
namespace {

using cli_process::kCli;
using cli_process::Result;
using cli_process::Sh;
using cli_process::SimProcess;

// Fixture giving each test its own temporary folder and the path at which each SimProcess puts its
// link to the simulated radio; SetUp points the configuration and backup storage into that folder,
// so no test touches the user's own files.
class CliRadioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps the folders of separately run tests apart, since TearDown
        // removes the whole folder with everything in it.
        dir = fs::temp_directory_path() / ("vkt-cli-radio-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // link is only a path here: each SimProcess makes the symlink there, and as the first test
        // checks, the link is gone again once that simulator stops.
        link = dir / "radio";
        // The configuration file a read stores its band limits in stays here.
        setenv("VKT410_CONFIG_DIR", dir.c_str(), 1);
        // And so do the backups of the reads.
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    }
    // Both variables are cleared before the folder goes, so that later tests in the same process
    // do not find them pointing at a folder that no longer exists.
    void TearDown() override
    {
        unsetenv("VKT410_CONFIG_DIR");
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(dir);
    }
    // Builds the string path of a file in the test folder, for use in the shell command lines that
    // Sh runs.
    std::string at(const char *name) const { return (dir / name).string(); }

    fs::path dir, link;
};

// A project with one channel goes out through one CLI process and back through another, with the
// simulator keeping the radio's memory between them.
TEST_F(CliRadioTest, WriteAndReadBackThroughTheSimulatedRadio)
{
    // SetDefaultAll fills in the state before channel 5 is made at 433500000 Hz, so the channel is
    // checked against the default state->limits.
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    MakeNewChannel(state->data, 5, 433500000, state->limits);
    // Only three bytes are copied and no terminator; the check after the read compares the same
    // three bytes with memcmp.
    std::memcpy(state->data.channels[5].name, "SIM", 3);
    ASSERT_TRUE(SaveProjectFile(at("in.Dvf"), state->data).ok);

    // --save makes the simulator keep its memory in memory.bin, whose size is checked once the
    // simulator has stopped.
    SimProcess sim(link, {"--save", at("memory.bin")});
    ASSERT_TRUE(fs::is_symlink(link));

    // Sh runs the command line through the shell and returns its exit code and its output; a write
    // counts only with exit 0 and SUCCESS printed.
    const Result w = Sh(kCli + " write --device " + link.string() + " " + at("in.Dvf"));
    EXPECT_EQ(w.code, 0) << w.output;
    EXPECT_NE(w.output.find("SUCCESS"), std::string::npos);

    // -o gets the project and --image-out the raw image read from the radio, which must be 0x4520
    // bytes long.
    const Result r = Sh(kCli + " read --device " + link.string() + " -o " + at("out.Dvf") + " --image-out " +
                        at("out.bin"));
    EXPECT_EQ(r.code, 0) << r.output;
    // The project is loaded into a fresh RadioData, so every check sees only what came back
    // through the radio.
    auto back = std::make_unique<RadioData>();
    ASSERT_TRUE(LoadProjectFile(at("out.Dvf"), *back).opened);
    EXPECT_TRUE(IsChannelInUse(*back, 5));
    EXPECT_EQ(back->channels[5].rxFreq.get(), 433500000u);
    EXPECT_EQ(std::memcmp(back->channels[5].name, "SIM", 3), 0);
    EXPECT_EQ(fs::file_size(at("out.bin")), 0x4520u);

    // The port list shows the link among the numbered ports.
    const Result ports = Sh(kCli + " ports --device " + link.string());
    // The port listing must exit 0 and name the link passed with --device.
    EXPECT_EQ(ports.code, 0);
    EXPECT_NE(ports.output.find(link.string()), std::string::npos) << ports.output;

    // The automatic search finds it too when it is named in the environment.
    const Result autoRead = Sh("VKT410_EXTRA_PORTS=" + link.string() + " " + kCli + " read --auto -o " +
                               at("auto.Dvf"));
    // VKT410_EXTRA_PORTS is set only in that one shell command, so it is the automatic search
    // through it that finds the link.
    EXPECT_EQ(autoRead.code, 0) << autoRead.output;

    // stop returns the simulator's exit status; 0 means it ended cleanly, and after it the saved
    // memory is 0x10000 bytes and the link is removed.
    EXPECT_EQ(sim.stop(), 0);
    EXPECT_EQ(fs::file_size(at("memory.bin")), 0x10000u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link goes with the simulated radio";
}

// Each failure must end with its own exit code: 2 for a wrong password, 1 for a radio that does
// not answer, 64 for bad arguments, 66 for an input file that does not exist.
TEST_F(CliRadioTest, FailuresHaveTheirExitCodesAndLeaveNoProject)
{
    {
        // With the simulator asking for 2468, a read without --password exits 2; the same read
        // with it exits 0 and leaves _config.ini in the folder set as VKT410_CONFIG_DIR.
        SimProcess sim(link, {"--password", "2468"});
        const Result r = Sh(kCli + " read --device " + link.string() + " -o " + at("p.Dvf"));
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find("Password Error"), std::string::npos);
        const Result ok = Sh(kCli + " read --device " + link.string() + " --password 2468 -o " + at("p.Dvf"));
        EXPECT_EQ(ok.code, 0) << ok.output;
        EXPECT_TRUE(fs::exists(at("_config.ini"))) << "a read stores the radio's limits where the window finds them";
        // Removing both files here is what lets the checks after the two blocks show that the
        // failed reads wrote none of them.
        fs::remove(at("p.Dvf"));
        fs::remove(at("_config.ini"));
    }
    {
        // A --silent simulator never answers, so both read and adjust-read exit 1, and the read
        // prints Communication False.
        SimProcess sim(link, {"--silent"});
        const Result r = Sh(kCli + " read --device " + link.string() + " -o " + at("p.Dvf"));
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find("Communication False"), std::string::npos);
        const Result a = Sh(kCli + " adjust-read --device " + link.string() + " -o " + at("p.Dvfa"));
        EXPECT_EQ(a.code, 1) << a.output;
    }
    // These run after both simulators have gone out of scope, so only the failed reads could have
    // made the files.
    EXPECT_FALSE(fs::exists(at("p.Dvf"))) << "a failed read writes no project";
    EXPECT_FALSE(fs::exists(at("p.Dvfa"))) << "a failed read writes no adjustment file";
    EXPECT_FALSE(fs::exists(at("_config.ini"))) << "a failed read stores no band limits";

    // Passwords of thirteen characters, characters no password can hold (U+0100, CJK), a delay
    // that is not a number, a second way of naming the port and a missing required argument all
    // count as usage errors.
    const std::vector<std::string> badArguments = {
        "read -o x.Dvf",                              // no port given
        "read --port 3 --auto -o x.Dvf",              // two given
        "read --port 31 -o x.Dvf",                    // out of range
        "read --port 1 --password 1234567890123 -o x.Dvf",
        "write --port 1",                             // no project
        "sim --reply-delay soon",
        "set-password --port 1",                      // no new password
        "set-password --port 1 --new 1234567890123",  // too long
        "set-password --port 1 --new 中文",           // no password can hold it
        "read --port 1 --password Ā -o x.Dvf",        // U+0100
        "adjust-read --port 1",                       // no -o
        "adjust-write-all --port 1 a.Dvfa",           // no project
        "status",                                     // no port
        "status --port 1 --password 1",               // status takes no password
    };
    // Each entry is split into arguments by the shell and must exit 64.
    for (const auto &args : badArguments)
        EXPECT_EQ(Sh(kCli + " " + args).code, 64) << args;
    // A simulated radio that took it would run until stopped.
    EXPECT_EQ(Sh("timeout 10 " + kCli + " sim --password 中文").code, 64);
    // With the arguments in order, an input file that does not exist exits 66 rather than 64.
    EXPECT_EQ(Sh(kCli + " write --port 1 " + at("missing.Dvf")).code, 66);
    EXPECT_EQ(Sh(kCli + " adjust-write --port 1 " + at("missing.Dvfa")).code, 66);
}

// The limits a read takes from one radio go into the configuration file and
// from there into the next radio written.
TEST_F(CliRadioTest, BandLimitsGoFromOneRadioThroughTheConfigurationFileToTheNext)
{
    // A radio programmed with other limits than the defaults.
    auto state = std::make_unique<ProgramState>();
    // The limits below differ from the defaults on every bound, so each stored and printed value
    // shows where it came from.
    SetDefaultAll(*state);
    BandLimits other;
    other.uhfTxMin = 410000000;
    other.uhfTxMax = 450000000;
    other.uhfRxMin = 405000000;
    other.uhfRxMax = 460000000;
    other.vhfTxMin = 140000000;
    other.vhfTxMax = 160000000;
    other.vhfRxMin = 137000000;
    other.vhfRxMax = 170000000;
    // The maximum offsets are recomputed from the eight bounds just set, before the image is built
    // from them.
    RecomputeMaxOffsets(other);
    std::uint8_t n = 1;
    // GetDataForWrite builds state->image from the data and the other limits; the lambda returns
    // 1, 2, 3 and so on for each call it gets.
    GetDataForWrite(state->data, other, state->image, {2026, 3, 4, 5, 6}, [&n] { return n++; });
    {
        // The first kConfigImageSize bytes of the image are the memory the simulator starts with
        // through --image.
        std::ofstream f(at("other.bin"), std::ios::binary);
        f.write(reinterpret_cast<const char *>(state->image.bytes.data()), kConfigImageSize);
    }
    // The configuration file is named with --config rather than taken from VKT410_CONFIG_DIR.
    const std::string config = at("vkt.ini");
    {
        SimProcess sim(link, {"--image", at("other.bin")});
        const Result r = Sh(kCli + " read --device " + link.string() + " --config " + config + " -o " + at("a.Dvf"));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(sim.stop(), 0);
    }
    // limits prints each bound in MHz with five decimals: 410000000 Hz is shown as 410.00000.
    const Result shown = Sh(kCli + " limits --config " + config);
    const std::vector<std::string> stored = {"U_Tx_min = 410.00000", "U_Tx_max = 450.00000", "U_Rx_min = 405.00000",
                                             "U_Rx_max = 460.00000", "V_Tx_min = 140.00000", "V_Tx_max = 160.00000",
                                             "V_Rx_min = 137.00000", "V_Rx_max = 170.00000"};
    for (const std::string &line : stored)
        EXPECT_NE(shown.output.find(line), std::string::npos) << line << "\n" << shown.output;
    // The file made by the read holds every key, not only the limits.
    std::ifstream file(config);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The keys are searched as the file spells them, AutoSeachPort included.
    for (const char *key : {"[config]", "[control]", "[Band]", "AutoSeachPort"})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // One case per configuration source: the option that names it, a line write must print, and
    // lines decode must print for the radio written.
    struct Case {
        const char *name;
        std::string configOption;
        std::string printed;              // a line write prints
        std::vector<std::string> decoded; // lines decode prints for the written radio
    };
    // The second case names none.ini, which does not exist, so write falls back to the defaults
    // (UHF transmit 400 to 470, VHF receive 136 to 174) and, as the final check shows, does not
    // create the file.
    const Case cases[] = {
        {"the limits of the configuration file", " --config " + config, "U_Tx_min = 410.00000",
         {"UHF transmit 410.00000 - 450.00000", "UHF receive  405.00000 - 460.00000",
          "VHF transmit 140.00000 - 160.00000", "VHF receive  137.00000 - 170.00000"}},
        {"the defaults without one", " --config " + at("none.ini"), "U_Tx_min = 400.00000",
         {"UHF transmit 400.00000 - 470.00000", "VHF receive  136.00000 - 174.00000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // blank.bin is removed before each case, so decode sees only what this case's write left
        // in it.
        fs::remove(at("blank.bin"));
        SimProcess sim(link, {"--save", at("blank.bin")});
        const Result w = Sh(kCli + " write --device " + link.string() + c.configOption + " " + at("a.Dvf"));
        EXPECT_EQ(w.code, 0) << w.output;
        EXPECT_NE(w.output.find(c.printed), std::string::npos) << "write prints the limits it sends\n" << w.output;
        // The simulator must have stopped cleanly before its saved memory is decoded.
        ASSERT_EQ(sim.stop(), 0);
        // decode turns the saved memory into a project and prints the band limits it holds.
        const Result d = Sh(kCli + " decode " + at("blank.bin") + " -o " + at("d.Dvf"));
        ASSERT_EQ(d.code, 0) << d.output;
        for (const std::string &line : c.decoded)
            EXPECT_NE(d.output.find(line), std::string::npos) << line << "\n" << d.output;
    }
    EXPECT_FALSE(fs::exists(at("none.ini"))) << "a write never creates the configuration file";
}

TEST_F(CliRadioTest, AdjustmentVerbsAndStatus)
{
    // Byte i is i*7+3 taken mod 256 (3, 10, 17 and on; byte 40 is 283, stored as 27), so a byte
    // shifted or dropped on the way shows in the comparison.
    std::string adjustment(411, '\0');
    for (std::size_t i = 0; i < adjustment.size(); ++i)
        adjustment[i] = char(i * 7 + 3);
    {
        std::ofstream f(at("cal.Dvfa"), std::ios::binary);
        f.write(adjustment.data(), std::streamsize(adjustment.size()));
    }
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    MakeNewChannel(state->data, 7, 145250000, state->limits);
    ASSERT_TRUE(SaveProjectFile(at("in.Dvf"), state->data).ok);

    // The simulator asks for cal; port carries it for adjust-write, adjust-read and read, and the
    // adjust-read without it must exit 2.
    SimProcess sim(link, {"--password", "cal"});
    const std::string port = " --device " + link.string() + " --password cal ";
    const Result w = Sh(kCli + " adjust-write" + port + at("cal.Dvfa"));
    EXPECT_EQ(w.code, 0) << w.output;
    const Result r = Sh(kCli + " adjust-read" + port + "-o " + at("back.Dvfa"));
    EXPECT_EQ(r.code, 0) << r.output;
    std::ifstream f(at("back.Dvfa"), std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The file read back is 411 bytes long, but only its first 409 bytes must match what was
    // written.
    ASSERT_EQ(back.size(), 411u);
    EXPECT_EQ(back.substr(0, 409), adjustment.substr(0, 409)) << "the 409 bytes the radio keeps come back";

    // adjust-write-all writes the adjustment and the project together; with no configuration file
    // in the folder it prints the default limit 400.00000.
    const Result all = Sh(kCli + " adjust-write-all" + port + at("cal.Dvfa") + " " + at("in.Dvf"));
    EXPECT_EQ(all.code, 0) << all.output;
    EXPECT_NE(all.output.find("U_Tx_min = 400.00000"), std::string::npos) << all.output;
    const Result readBack = Sh(kCli + " read" + port + "-o " + at("out.Dvf"));
    ASSERT_EQ(readBack.code, 0) << readBack.output;
    auto data = std::make_unique<RadioData>();
    ASSERT_TRUE(LoadProjectFile(at("out.Dvf"), *data).opened);
    EXPECT_TRUE(IsChannelInUse(*data, 7));
    // Without the password the read is refused with exit 2 and leaves no file behind.
    EXPECT_EQ(Sh(kCli + " adjust-read --device " + link.string() + " -o " + at("no.Dvfa")).code, 2);
    EXPECT_FALSE(fs::exists(at("no.Dvfa")));

    // The status request needs no password.
    const Result status = Sh(kCli + " status --device " + link.string());
    EXPECT_EQ(status.code, 0) << status.output;
    // battery 120 and VOX 7 are what this simulator reports, printed by status as they come.
    EXPECT_NE(status.output.find("battery 120"), std::string::npos) << status.output;
    EXPECT_NE(status.output.find("VOX 7"), std::string::npos) << status.output;
}

// A new password, set on its own or with a full write, is the one the radio
// asks for from then on.
TEST_F(CliRadioTest, NewPasswordIsTheOneTheRadioAsksForAfterwards)
{
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    // A project whose password is fourth and whose writeNewPassword is 1, so a full write of it
    // also changes the radio's password.
    std::memcpy(state->data.radioPassword, "fourth", 6);
    state->data.writeNewPassword = 1;
    ASSERT_TRUE(SaveProjectFile(at("flag.Dvf"), state->data).ok);

    SimProcess sim(link, {"--password", "old"});
    const std::string port = " --device " + link.string();
    // A command line and the exit code it must end with.
    struct Step {
        std::string args;
        int code;
    };
    // The order matters, since each step meets the password the steps before left: set-password
    // makes it n3w, the write of flag.Dvf makes it fourth, and a set-password given the wrong
    // current one exits 2 and leaves fourth, as the next read shows.
    const Step steps[] = {
        {"set-password" + port + " --password old --new n3w", 0},
        {"read" + port + " --password old -o " + at("x.Dvf"), 2},
        {"read" + port + " --password n3w -o " + at("x.Dvf"), 0},
        {"write" + port + " --password n3w " + at("flag.Dvf"), 0},
        {"read" + port + " --password n3w -o " + at("x.Dvf"), 2},
        {"read" + port + " --password fourth -o " + at("x.Dvf"), 0},
        {"set-password" + port + " --password wrong --new zzz", 2},
        {"read" + port + " --password fourth -o " + at("x.Dvf"), 0},
        // Twelve characters, each one byte in the radio (24 bytes of UTF-8).
        {"set-password" + port + " --password fourth --new ÿéÿéÿéÿéÿéÿé", 0},
        {"read" + port + " --password ÿéÿéÿéÿéÿéÿé -o " + at("x.Dvf"), 0},
    };
    // Every step that must exit 2 must also print Password Error.
    for (const Step &s : steps) {
        const Result r = Sh(kCli + " " + s.args);
        EXPECT_EQ(r.code, s.code) << s.args << "\n" << r.output;
        if (s.code == 2) {
            EXPECT_NE(r.output.find("Password Error"), std::string::npos) << r.output;
        }
    }
    // The first simulator is stopped before the second is started at the same link.
    sim.stop();

    // The simulated radio takes its --password as the programmer sends it.
    SimProcess latin(link, {"--password", "Größe"});
    const Result r = Sh(kCli + " read" + port + " --password Größe -o " + at("x.Dvf"));
    EXPECT_EQ(r.code, 0) << r.output;
}

// A read fetches the block of the firmware version text, as the window
// shows it from a real radio.
TEST_F(CliRadioTest, AReadBringsTheRadiosFirmwareVersion)
{
    {
        // A simulator with no options is enough: the read stores the radio's firmware version in
        // the project, and info prints it from there.
        SimProcess sim(link, {});
        const Result r = Sh(kCli + " read --device " + link.string() + " -o " + at("fw.Dvf"));
        ASSERT_EQ(r.code, 0) << r.output;
    }
    const Result info = Sh(kCli + " info " + at("fw.Dvf"));
    EXPECT_NE(info.output.find("radio firmware VKT410-V2.07"), std::string::npos) << info.output;
}

} // namespace
} // namespace vkt

namespace vkt {
namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> FileBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lists the files in folder with the exact extension ext, sorted by path; the error_code form
// gives an empty list for a folder that does not exist instead of throwing.
std::vector<fs::path> FilesIn(const fs::path &folder, const std::string &ext)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ext)
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Two reads leave two pairs in the backups folder, each image the radio's
// memory byte for byte, each project one that opens; a folder that cannot
// be made leaves the read a success and says so; a dry run then lists the
// one change and writes nothing.
TEST_F(CliRadioTest, ReadsKeepBackupsAndADryRunWritesNothing)
{
    // A new project is written first, so both reads that follow find the same known memory.
    SimProcess sim(link, {"--save", at("memory.bin")});
    const std::string device = " --device " + link.string();
    ASSERT_EQ(Sh(kCli + " new -o " + at("new.Dvf")).code, 0);
    ASSERT_EQ(Sh(kCli + " write" + device + " " + at("new.Dvf")).code, 0);
    for (const char *out : {"a.Dvf", "b.Dvf"}) {
        const Result r = Sh(kCli + " read" + device + " -o " + at(out));
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("backup kept: "), std::string::npos) << r.output;
    }
    // The backups folder follows from XDG_DATA_HOME as SetUp set it.
    const fs::path backups = dir / "data" / "vkt410" / "backups";
    const std::vector<fs::path> images = FilesIn(backups, ".img"), projects = FilesIn(backups, ".Dvf");
    ASSERT_EQ(images.size(), 2u);
    ASSERT_EQ(projects.size(), 2u);

    // --backup-dir names a regular file, under which no folder can be made; the read must still
    // exit 0, write c.Dvf and print that no backup was kept.
    fs::create_directories(dir / "blocked");
    std::ofstream(dir / "blocked" / "file") << "x";
    const Result blocked =
        Sh(kCli + " read" + device + " -o " + at("c.Dvf") + " --backup-dir " + (dir / "blocked" / "file").string());
    EXPECT_EQ(blocked.code, 0) << blocked.output;
    EXPECT_NE(blocked.output.find("no backup kept: "), std::string::npos) << blocked.output;
    EXPECT_TRUE(fs::exists(at("c.Dvf")));

    // set changes cbTOT in a copy of a.Dvf; the dry run of writing it must show that change as 60
    // -> 90.
    ASSERT_EQ(Sh(kCli + " set " + at("a.Dvf") + " -o " + at("changed.Dvf") + " cbTOT=#3").code, 0);
    const Result dry = Sh(kCli + " write" + device + " --dry-run --no-backup " + at("changed.Dvf"));
    EXPECT_EQ(dry.code, 0) << dry.output;
    EXPECT_NE(dry.output.find("cbTOT: 60 -> 90\n"), std::string::npos) << dry.output;
    // Each change line holds one "->", so a single '>' in the whole output means one change and
    // nothing else.
    EXPECT_EQ(std::count(dry.output.begin(), dry.output.end(), '>'), 1) << "exactly one change: " << dry.output;
    // Still two images: neither --no-backup nor the dry run added one.
    EXPECT_EQ(FilesIn(backups, ".img").size(), 2u) << "--no-backup";
    EXPECT_EQ(sim.stop(), 0);

    const std::vector<std::uint8_t> memory = FileBytes(at("memory.bin"));
    // Since the dry run wrote nothing, the memory at the end is what both reads saw, and each
    // image kept must equal its first kConfigImageSize bytes.
    ASSERT_GE(memory.size(), kConfigImageSize);
    for (const fs::path &img : images) {
        const std::vector<std::uint8_t> kept = FileBytes(img);
        ASSERT_EQ(kept.size(), kConfigImageSize) << img;
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), memory.begin())) << img << " is the radio's memory";
    }
    for (const fs::path &project : projects) {
        auto data = std::make_unique<RadioData>();
        EXPECT_TRUE(LoadProjectFile(project.string(), *data).opened) << project;
        // Both reads got the same memory, so each backup project must equal a.Dvf byte for byte.
        EXPECT_EQ(FileBytes(project), FileBytes(at("a.Dvf"))) << project;
    }
}

// A verify passes on a sound radio and catches a block the radio did not
// keep: exit 3, its address and the controls it holds named.
TEST_F(CliRadioTest, VerifyPassesAndCatchesADroppedWrite)
{
    ASSERT_EQ(Sh(kCli + " new -o " + at("new.Dvf")).code, 0);
    {
        SimProcess sim(link, {});
        // --verify reads the radio back after the write and prints its time beside the write's.
        const Result r = Sh(kCli + " write --verify --device " + link.string() + " " + at("new.Dvf"));
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("verified"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(", verify "), std::string::npos) << "the verify's time beside the write's";
    }
    // The two dropped blocks must each be named, with exit 3; 0x1500, written as usual, must not
    // be.
    SimProcess sim(link, {"--drop-write", "0x14E0", "--drop-write", "0x4100"});
    const Result r = Sh(kCli + " write --verify --device " + link.string() + " " + at("new.Dvf"));
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("block 0x14E0 (16 bytes) holds: eFr_Freq_A (Optional Features · VFO A · Frequency)"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("block 0x4100"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("block 0x1500"), std::string::npos) << r.output;
    // An address that is not hexadecimal is a usage error, exit 64.
    EXPECT_EQ(Sh(kCli + " sim --drop-write 14G0").code, 64);
}

// A write the radio hangs up on part-way says what that means and names
// the backup of the last read.
TEST_F(CliRadioTest, AWriteBrokenOffPartWayNamesTheBackup)
{
    ASSERT_EQ(Sh(kCli + " new -o " + at("new.Dvf")).code, 0);
    // The backup's path is taken from the read, to be looked for in the message of the broken
    // write.
    std::string backup;
    {
        SimProcess sim(link, {});
        const Result r = Sh(kCli + " read --device " + link.string() + " -o " + at("read.Dvf"));
        ASSERT_EQ(r.code, 0) << r.output;
        const std::vector<fs::path> kept = FilesIn(dir / "data" / "vkt410" / "backups", ".Dvf");
        ASSERT_EQ(kept.size(), 1u);
        backup = kept[0].string();
    }
    // --hang-up-after 20 makes the simulator break off part-way through the write, which must exit
    // 1 and tell the user what to do next.
    SimProcess sim(link, {"--hang-up-after", "20"});
    const Result r = Sh(kCli + " write --device " + link.string() + " " + at("new.Dvf"));
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("may now hold part of the new configuration"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(backup), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Write the project again"), std::string::npos) << r.output;
}

} // namespace
} // namespace vkt
