// vkt410-cli's help when the radio does not answer: the second line under
// "Communication False" for each case, and the port details, as separate
// processes against the simulated radio on a pseudo-terminal.
#include "cli_process.h"
#include "localisation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

using cli_process::kCli;

struct Result {
    int code;
    std::string out; // standard output
    std::string err; // standard error
};

std::string Slurp(const fs::path &path)
{
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "r")) {
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

using cli_process::SimProcess;

class CliDiagnosis : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-cli-diag-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        link = dir / "radio";
        setenv("VKT410_CONFIG_DIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("VKT410_CONFIG_DIR");
        fs::remove_all(dir);
    }
    // Runs the tool with `args`, standard output and error apart.
    Result cli(const std::string &args) const
    {
        const fs::path out = dir / "stdout", err = dir / "stderr";
        const int status = std::system((kCli + " " + args + " >" + out.string() + " 2>" + err.string()).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
    static std::string Says(int text)
    {
        return "Communication False\n" + TextIn(TextTable::Main, text, TAppLang::English).toStdString() + "\n";
    }

    fs::path dir, link;
};

// Each case has its own second line on standard error; the exit code stays 1.
TEST_F(CliDiagnosis, CommunicationFalseSaysWhatWasSeen)
{
    const std::string missing = (dir / "no-such-device").string();
    struct Case {
        const char *name;
        std::vector<std::string> sim; // empty: no simulated radio
        std::string args;
        int text;
    };
    const std::string dvf = (dir / "p.Dvf").string();
    const Case cases[] = {
        {"missing device", {}, "read --device " + missing + " -o " + dvf, 591},
        {"missing device, adjust", {}, "adjust-read --device " + missing + " -o " + dvf + "a", 591},
        {"nothing answers", {"--silent"}, "read --device " + link.string() + " -o " + dvf, 596},
        {"another protocol", {"--other-protocol"}, "read --device " + link.string() + " -o " + dvf, 597},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SimProcess> sim;
        if (!c.sim.empty()) {
            sim = std::make_unique<SimProcess>(link, c.sim);
            ASSERT_TRUE(fs::is_symlink(link));
        }
        const Result r = cli(c.args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.err, Says(c.text));
        EXPECT_FALSE(fs::exists(dvf));
    }
    // A write is told the same.
    ASSERT_EQ(cli("new -o " + dvf).code, 0);
    const Result w = cli("write --device " + missing + " " + dvf);
    EXPECT_EQ(w.code, 1);
    EXPECT_EQ(w.err, Says(591));
}

// --details names the device a pseudo-terminal's link stands for; without
// it the list keeps its one line a port.
TEST_F(CliDiagnosis, PortDetailsOfAPseudoTerminal)
{
    SimProcess sim(link, {});
    ASSERT_TRUE(fs::is_symlink(link));
    const std::string target = fs::read_symlink(link).string();

    const Result plain = cli("ports --device " + link.string());
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(plain.out.find("system name:"), std::string::npos) << plain.out;

    const Result r = cli("ports --details --device " + link.string());
    EXPECT_EQ(r.code, 0) << r.err;
    const std::size_t at = r.out.find("  " + link.string() + "\n");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("      system name: " + target + "\n", at), r.out.find('\n', at) + 1) << r.out;
}

} // namespace
} // namespace vkt
