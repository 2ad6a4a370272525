// vkt410-cli as a separate process in tests: a shell command's exit code
// and output, and a simulated radio in a child process on a pseudo-terminal.
// VKT_CLI_PATH names the program.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vkt::cli_process {

inline const std::string kCli = VKT_CLI_PATH;

struct Result {
    int code;
    std::string output; // standard output, and error unless left out
};

// Runs `command` in the shell; its output is standard output followed by
// what `errors` redirects (standard error by default).
inline Result Sh(const std::string &command, const char *errors = " 2>&1")
{
    Result r{-1, {}};
    FILE *p = popen((command + errors).c_str(), "r");
    if (!p)
        return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        r.output += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs `command` in the shell; its output is standard output alone.
inline Result ShOut(const std::string &command) { return Sh(command, " 2>/dev/null"); }

// A simulated radio in a child process, published at a symbolic link.
class SimProcess {
public:
    SimProcess(const std::filesystem::path &link, std::vector<std::string> extra)
    {
        std::vector<std::string> args = {kCli, "sim", "--link", link.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            execv(argv[0], argv.data());
            _exit(127);
        }
        for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;
    // Stops it with SIGTERM (it saves its memory if asked to); returns its
    // exit code.
    int stop()
    {
        if (pid_ <= 0)
            return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~SimProcess() { stop(); }

private:
    pid_t pid_ = -1;
};

} // namespace vkt::cli_process
