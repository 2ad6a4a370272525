// Several radios at once: vkt410-cli writing one project of 100 channels
// into one simulated radio, then into four at the same time, each radio a
// separate process pacing every byte at 9600 baud on its own
// pseudo-terminal. Prints the wall time of each (goal: four at once take at
// most 1.05 times as long as one) and the CPU time of the vkt410-cli process.
//
//   vkt410-bench-batch [--radios N]   (4 by default)
#include "cli_process.h"
#include "codeplug.h"
#include "program_state.h"
#include "project_file.h"
#include "simplex_channels.h"

#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vkt::cli_process::kCli;
using vkt::cli_process::SimProcess;

namespace {

struct Figures {
    int code = -1;
    double wall = 0, cpu = 0;
};

// Runs vkt410-cli with `args`, its output thrown away; times it.
Figures RunCli(std::vector<std::string> args)
{
    args.insert(args.begin(), kCli);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (auto &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Figures f;
    f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    int count = 4;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--radios") == 0 && i + 1 < argc) {
            count = std::clamp(std::atoi(argv[++i]), 1, 30);
        } else {
            std::fprintf(stderr, "usage: vkt410-bench-batch [--radios N]\n");
            return 64;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path dir = fs::temp_directory_path() / ("vkt-bench-batch-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    setenv("VKT410_CONFIG_DIR", dir.c_str(), 1);

    constexpr int kChannels = 100;
    const auto project = vkt::bench::SimplexChannels(kChannels);
    const std::string file = (dir / "project.Dvf").string();
    if (!vkt::SaveProjectFile(file, project->data).ok) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return 1;
    }

    std::vector<std::unique_ptr<SimProcess>> radios;
    std::vector<std::string> devices;
    for (int n = 1; n <= count; ++n) {
        const fs::path link = dir / ("radio" + std::to_string(n));
        radios.push_back(std::make_unique<SimProcess>(link, std::vector<std::string>{"--wire"}));
        devices.push_back(link.string());
    }

    std::printf("vkt410-cli write of %d channels, simulated radios at 9600 baud on pseudo-terminals:\n", kChannels);
    const Figures one = RunCli({"write", file, "--device", devices[0]});
    std::vector<std::string> args = {"write", file};
    for (const std::string &d : devices)
        args.insert(args.end(), {"--device", d});
    const Figures all = RunCli(args);
    std::printf("  one radio        %s %7.3f s wall, %6.3f s CPU\n", one.code == 0 ? "ok  " : "FAIL", one.wall,
                one.cpu);
    std::printf("  %d radios at once %s %7.3f s wall, %6.3f s CPU\n", count, all.code == 0 ? "ok  " : "FAIL",
                all.wall, all.cpu);
    std::printf("  ratio %.3f (goal at most 1.05)\n", all.wall / one.wall);
    radios.clear();
    fs::remove_all(dir);
    return one.code == 0 && all.code == 0 ? 0 : 1;
}
