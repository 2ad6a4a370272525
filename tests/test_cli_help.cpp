// The listings of vkt410-cli's verbs and options that the shell completion
// and the manual page are made from, held against the help the user reads.
#include "cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace vkt::cli {
namespace {

struct Output {
    int code;
    std::string out, err;
};

Output RunCli(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    const int code = Run(args, out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Verbs()
{
    const Output listed = RunCli({"help", "--verbs"});
    EXPECT_EQ(listed.code, kExitOk);
    return Lines(listed.out);
}

// The first word of every line of the command list of --help.
TEST(CliHelp, VerbListingIsTheCommandListOfHelp)
{
    const Output help = RunCli({"--help"});
    ASSERT_EQ(help.code, kExitOk);
    std::vector<std::string> listed;
    bool inList = false;
    for (const std::string &line : Lines(help.out)) {
        if (line == "Commands:") {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0) {
            listed.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else if (inList) {
            break;
        }
    }
    EXPECT_GT(listed.size(), 10u);
    EXPECT_EQ(Verbs(), listed);
}

// For every verb: "help VERB" is "VERB --help", and every option listed is
// one the verb takes (a value option refuses to stand without its value, a
// flag is accepted alone) and is named in the verb's help.
TEST(CliHelp, EveryVerbsOptionsAreTakenAndDocumented)
{
    for (const std::string &verb : Verbs()) {
        SCOPED_TRACE(verb);
        const Output help = RunCli({verb, "--help"});
        ASSERT_EQ(help.code, kExitOk);
        EXPECT_EQ(RunCli({"help", verb}).out, help.out);

        const Output options = RunCli({"help", "--options", verb});
        ASSERT_EQ(options.code, kExitOk);
        const std::vector<std::string> lines = Lines(options.out);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "--help"), lines.end());
        for (const std::string &line : lines) {
            if (line == "--help")
                continue;
            const bool takesValue = line.size() > 6 && line.compare(line.size() - 6, 6, " VALUE") == 0;
            const std::string option = takesValue ? line.substr(0, line.size() - 6) : line;
            ASSERT_EQ(option.rfind('-', 0), 0u) << line;
            EXPECT_NE(help.out.find(option), std::string::npos) << option << " is not in the help";
            // Last on the line, a value option lacks its value; a flag the
            // verb knows lets the --help after it through (an unknown one
            // stops the line first), so nothing runs.
            if (takesValue) {
                const Output alone = RunCli({verb, option});
                EXPECT_NE(alone.err.find("needs a value"), std::string::npos) << option << ": " << alone.err;
            } else {
                const Output flag = RunCli({verb, option, "--help"});
                EXPECT_EQ(flag.code, kExitOk) << option << ": " << flag.err;
            }
        }
    }
}

TEST(CliHelp, BadHelpRequestsAreUsageErrors)
{
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"help", "nosuchverb"},
                                               {"help", "--options"},
                                               {"help", "--options", "nosuchverb"},
                                               {"help", "--verbs", "new"},
                                               {"help", "new", "image"}}) {
        const Output r = RunCli(args);
        EXPECT_EQ(r.code, kExitUsage) << ::testing::PrintToString(args);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: vkt410-cli help"), std::string::npos);
    }
    EXPECT_EQ(RunCli({"help"}).out, RunCli({"--help"}).out);
}

} // namespace
} // namespace vkt::cli
