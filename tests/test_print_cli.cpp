// vkt410-cli print as a separate process: the PDF it writes read back with
// pdftotext and pdffonts (poppler-utils), its exit codes, and that a
// failure writes nothing.
#include "cli_process.h"
#include "channel_list_print.h"
#include "field_texts.h"
#include "localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

using cli_process::kCli;
using cli_process::Result;
// The tests read standard output alone: the PDF tools and the CLI say
// their warnings on standard error.
Result Sh(const std::string &command) { return cli_process::ShOut(command); }

std::string Quoted(const std::string &s) { return "'" + s + "'"; }

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A line of the table: a channel's number, then its receive frequency.
const std::regex kChannelLine(R"(^\s*(\d+)\s+(\d{3}\.\d{5})\s)");

// The channels of the table rows of a text, in order, with their receive
// frequencies.
std::vector<std::pair<int, std::string>> ChannelRows(const std::string &text)
{
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string &line : Lines(text)) {
        std::smatch m;
        if (std::regex_search(line, m, kChannelLine))
            rows.emplace_back(std::stoi(m[1]), m[2]);
    }
    return rows;
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", std::localtime(&now));
    return day;
}

class PrintCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vkt-print-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // No configuration file of the user's.
        setenv("VKT410_CONFIG_DIR", dir.c_str(), 1);
        ASSERT_EQ(Sh(kCli + " new -o " + at("new.Dvf")).code, 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string &name) const { return (dir / name).string(); }

    // A project of the new one with the cells typed in, as `set` types them.
    std::string project(const std::string &name, const std::vector<std::string> &cells)
    {
        std::string command = kCli + " set " + at("new.Dvf") + " -o " + at(name);
        for (const std::string &c : cells)
            command += " " + Quoted(c);
        EXPECT_EQ(Sh(command).code, 0) << command;
        return at(name);
    }
    // `print`, then the PDF's text as pdftotext lays it out (pages first to
    // last, or one page).
    std::string printed(const std::string &project, const std::string &pdf, int language, int page = 0)
    {
        const Result r = Sh(kCli + " print " + project + " -o " + at(pdf) + " --language " + std::to_string(language));
        EXPECT_EQ(r.code, 0) << r.output;
        return text(pdf, page);
    }
    std::string text(const std::string &pdf, int page = 0)
    {
        std::string pages = page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return Sh("pdftotext -layout" + pages + " " + at(pdf) + " -").output;
    }

    fs::path dir;
};

// Channels 1, 3 and 17 in use (1 named in Chinese, 17 with tones and low
// power), channel 5 made and deleted again.
TEST_F(PrintCliTest, OneLinePerChannelInUseWithTheHeadingAndTheChineseName)
{
    const std::string file = project("list.Dvf", {"StringGrid1[1][1]=145.5", "StringGrid1[1][11]=中继台",
                                                  "StringGrid1[3][1]=439.125", "StringGrid1[5][1]=146",
                                                  "StringGrid1[5][1]=", "StringGrid1[17][1]=430.0125",
                                                  "StringGrid1[17][3]=D023N", "StringGrid1[17][4]=88.5",
                                                  "StringGrid1[17][5]=Low", "StringGrid1[17][11]=RPT"});
    const std::map<int, std::string> expected = {{1, "145.50000"}, {3, "439.12500"}, {17, "430.01250"}};
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        const std::string text = printed(file, "list.pdf", language);
        const auto rows = ChannelRows(text);
        EXPECT_EQ((std::map<int, std::string>(rows.begin(), rows.end())), expected);
        EXPECT_EQ(rows.size(), expected.size());
        EXPECT_NE(text.find("Brelmoran VKT410"), std::string::npos);
        EXPECT_NE(text.find("list.Dvf"), std::string::npos);
        EXPECT_NE(text.find(Today()), std::string::npos);
        // Each row as `get` shows its cells.
        for (const std::string &line : Lines(text)) {
            if (line.find("430.01250") == std::string::npos)
                continue;
            for (const char *cell : {"D023N", "88.5", "RPT"})
                EXPECT_NE(line.find(cell), std::string::npos) << line;
        }
        bool named = false;
        for (const std::string &line : Lines(text))
            named |= line.find("145.50000") != std::string::npos && line.find("中继台") != std::string::npos;
        EXPECT_TRUE(named) << text;
    }
    // Every font is embedded, one that fontconfig lists for Chinese among
    // them (the PDF names a font without blanks, after a subset tag).
    std::string chineseFamilies = Sh("fc-list :lang=zh family").output;
    std::erase(chineseFamilies, ' ');
    const std::vector<std::string> fonts = Lines(Sh("pdffonts " + at("list.pdf")).output);
    ASSERT_GT(fonts.size(), 2u);
    bool chinese = false;
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        std::istringstream columns(fonts[i]);
        const std::vector<std::string> words{std::istream_iterator<std::string>(columns), {}};
        ASSERT_GE(words.size(), 7u) << fonts[i];
        EXPECT_EQ(words[words.size() - 5], "yes") << fonts[i]; // emb
        const std::string name = words[0].substr(words[0].find('+') + 1);
        chinese |= chineseFamilies.find(name) != std::string::npos;
    }
    EXPECT_TRUE(chinese) << Sh("pdffonts " + at("list.pdf")).output;
}

// All 240 channels: several pages, each starting with the columns'
// headings above its rows, the rows in order and none left out.
TEST_F(PrintCliTest, TheHeadingRowRepeatsOnEveryPage)
{
    std::vector<std::string> cells;
    for (int ch = 1; ch <= 240; ++ch)
        cells.push_back("StringGrid1[" + std::to_string(ch) + "][1]=" + (ch % 2 ? "145." : "438.") +
                        std::to_string(100 + ch * 3));
    const std::string file = project("full.Dvf", cells);
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        printed(file, "full.pdf", language);
        const std::string info = Sh("pdfinfo " + at("full.pdf")).output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) << info;
        const int pages = std::stoi(m[1]);
        EXPECT_GT(pages, 1);
        std::vector<int> channels;
        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string text = this->text("full.pdf", page);
            const auto rows = ChannelRows(text);
            ASSERT_FALSE(rows.empty());
            // Above the page's first row: every word of every heading.
            std::string above;
            for (const std::string &line : Lines(text)) {
                if (std::regex_search(line, kChannelLine))
                    break;
                above += line + "\n";
            }
            for (int column : kPrintedChannelColumns) {
                const QString heading =
                    TextIn(TextTable::Main, Column(kChannelGridCells, column).heading, std::uint8_t(language + 1));
                for (const QString &word : heading.split(QLatin1Char(' ')))
                    EXPECT_NE(above.find(word.toStdString()), std::string::npos) << word.toStdString() << "\n"
                                                                                 << above;
            }
            for (const auto &row : rows)
                channels.push_back(row.first);
        }
        ASSERT_EQ(channels.size(), 240u);
        for (int i = 0; i < 240; ++i)
            EXPECT_EQ(channels[std::size_t(i)], i + 1);
    }
}

// A project without channels in use: the heading and a line that says so.
TEST_F(PrintCliTest, AProjectWithoutChannelsSaysSo)
{
    const std::string text = printed(at("new.Dvf"), "empty.pdf", 0);
    EXPECT_TRUE(ChannelRows(text).empty());
    EXPECT_NE(text.find("new.Dvf"), std::string::npos);
    EXPECT_NE(text.find(TextIn(TextTable::Main, kTextPrintNoChannel, 1).toStdString()), std::string::npos) << text;
}

// Bad arguments give 64, an input that cannot be read 66, an output that
// cannot be written 73; none writes anything, and a file already at the
// output stays as it was.
TEST_F(PrintCliTest, FailuresHaveTheirExitCodesAndWriteNothing)
{
    {
        std::ofstream(at("kept.pdf")) << "old";
    }
    const std::string in = at("new.Dvf");
    const struct {
        std::string arguments;
        int code;
    } cases[] = {
        {in, 64},                                          // no -o
        {"-o " + at("out.pdf"), 64},                       // no project
        {in + " " + in + " -o " + at("out.pdf"), 64},      // two projects
        {in + " -o " + at("out.pdf") + " --language 3", 64},
        {in + " -o " + at("out.pdf") + " --language", 64},
        {in + " -o " + at("out.pdf") + " --landscape", 64},
        {at("missing.Dvf") + " -o " + at("out.pdf"), 66},
        {at("missing.Dvf") + " -o " + at("kept.pdf"), 66},
        {in + " -o " + at("no-such-folder/out.pdf"), 73},
        {in + " -o " + dir.string(), 73},                  // a folder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Sh(kCli + " print " + c.arguments).code, c.code);
        EXPECT_FALSE(fs::exists(at("out.pdf")));
        EXPECT_FALSE(fs::exists(at("no-such-folder")));
        std::ifstream kept(at("kept.pdf"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    }
    // Nothing else was left in the folder (no temporary file).
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"kept.pdf", "new.Dvf"}));
}

} // namespace
} // namespace vkt
