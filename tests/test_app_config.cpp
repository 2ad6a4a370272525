/*
 * Tests how AppConfig and IniFile load, save and round-trip settings, both in a scratch folder on
 * disk and from text parsed in memory. The AppConfigFiles fixture gives each test its own
 * temporary folder and config path. Its write/read helpers move raw bytes, and its load/save
 * helpers check that the call succeeded. Read() parses a string and applies it to a default
 * AppConfig without touching disk. Whole configs are compared with EXPECT_EQ, and PrintTo lets
 * gtest print a failing AppConfig as INI text.
 */
#include "app_config.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace vkt {

// Failures show the values as the file would hold them.
void PrintTo(const AppConfig &c, std::ostream *os)
{
    // gtest finds PrintTo by argument-dependent lookup, so it must sit in vkt beside AppConfig,
    // not in the anonymous namespace below.
    IniFile ini;
    c.writeTo(ini, false);
    *os << "\n" << ini.text();
}

namespace {

#ifdef _WIN32
// The line end expected when a file is created or the text holds no line end of its own; tests
// compare against it for new files and as the fallback case in the round-trip test.
const std::string kEol = "\r\n";
#else
const std::string kEol = "\n";
#endif

class AppConfigFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number in the folder name keeps separate test runs from sharing one folder; the
        // config file itself is not created here, so the first load in a test sees it missing.
        dir_ = fs::temp_directory_path() / ("vkt_app_config_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        path_ = (dir_ / kConfigFileName).string();
    }
    // remove_all also deletes the folders some tests create in place of the file or beside it.
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string &text) const
    {
        // Binary mode writes CR, LF, BOM and NUL bytes exactly as given; the temporary stream
        // closes at the end of the statement, so the bytes are on disk before the next load.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }
    std::string read() const
    {
        std::ifstream in(path_, std::ios::binary);
        // Reads the whole file byte for byte; a missing file yields an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    AppConfig load()
    {
        AppConfig c;
        // Defaults have Port=1, so a load that left any field untouched would show up as a
        // mismatch here.
        c.Port = -99; // load must replace everything
        bool created = true;
        std::string error;
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void; a failed load still returns a config that the caller's checks then
        // reject.
        EXPECT_TRUE(c.load(path_, created, error)) << error;
        // The file exists when this helper is used, so load must not report having created it.
        EXPECT_FALSE(created);
        return c;
    }
    void save(const AppConfig &c)
    {
        std::string error;
        // A fatal assertion here returns from this helper only; the test body keeps running after
        // a failed save.
        ASSERT_TRUE(c.save(path_, error)) << error;
    }

    fs::path dir_;
    std::string path_;
};

// Applies parsed text to a default-constructed config, so every key the text lacks or cannot
// supply keeps its default.
AppConfig Read(const std::string &text)
{
    IniFile ini;
    ini.parse(text);
    AppConfig c;
    c.readFrom(ini);
    return c;
}

TEST_F(AppConfigFiles, FirstLoadCreatesEveryKeyWithItsDefault)
{
    AppConfig c;
    // Set before load so the test shows that creating the file also resets fields to their
    // defaults.
    c.Language = 2;
    bool created = false;
    std::string error;
    ASSERT_TRUE(c.load(path_, created, error)) << error;
    EXPECT_TRUE(created);

    EXPECT_EQ(c.Port, 1);
    EXPECT_EQ(c.Language, 0);
    EXPECT_TRUE(c.AutoSeachPort);
    EXPECT_EQ(c.ComInitMode, 0);
    for (int h : c.channelRowHeights)
        EXPECT_EQ(h, 20);
    for (int h : c.addressRowHeights)
        EXPECT_EQ(h, 20);
    EXPECT_EQ(c.channelColWidths, (std::array<int, 12>{35, 100, 100, 80, 80, 70, 80, 80, 90, 100, 80, 80}));
    EXPECT_EQ(c.addressColWidths, (std::array<int, 3>{30, 70, 130}));
    EXPECT_EQ(c.limits, BandLimits{});
    // Derived as the UHF Tx span: 470000000 − 400000000 = 70000000.
    EXPECT_EQ(c.limits.uhfMaxOffset, 70000000u);

    // A created file must match byte for byte: section order, key order, key spelling and kEol
    // after every line.
    std::string expected = "[config]" + kEol + "Port=1" + kEol + "Language=0" + kEol + "AutoSeachPort=1" + kEol +
                           "ComInitMode=0" + kEol + "[control]" + kEol;
    auto sizes = [&](const std::string &prefix, int count, std::function<int(int)> value) {
        for (int i = 0; i < count; ++i)
            expected += prefix + std::to_string(i) + "=" + std::to_string(value(i)) + kEol;
    };
    const int chCols[] = {35, 100, 100, 80, 80, 70, 80, 80, 90, 100, 80, 80};
    const int abCols[] = {30, 70, 130};
    // Counts fixed by the arrays: 241 channel rows, 12 channel columns, 31 address rows and 3
    // address columns.
    sizes("ChSG_Row", 241, [](int) { return 20; });
    sizes("ChSG_Col", 12, [&](int i) { return chCols[i]; });
    sizes("DtmfAbSG_Row", 31, [](int) { return 20; });
    sizes("DtmfAbSG_Col", 3, [&](int i) { return abCols[i]; });
    expected += "[Band]" + kEol + "U_Tx min=400000000" + kEol + "U_Tx max=470000000" + kEol +
                "U_Rx min=400000000" + kEol + "U_Rx max=470000000" + kEol + "V_Tx min=136000000" + kEol +
                "V_Tx max=174000000" + kEol + "V_Rx min=136000000" + kEol + "V_Rx max=174000000" + kEol;
    // Each language section is written with a value of a single blank.
    for (const char *lang : {"chs", "cht", "eng"})
        expected += std::string("[") + lang + "]" + kEol + "AppName= " + kEol + "Company= " + kEol;
    EXPECT_EQ(read(), expected);

    // The next start reads the file it created.
    EXPECT_EQ(load(), AppConfig{});
}

TEST_F(AppConfigFiles, StoredValuesAreReadAndWrittenBack)
{
    struct Case {
        const char *file;
        // Each case starts from a default AppConfig and changes only the fields the file should
        // set.
        std::function<void(AppConfig &)> expect; // applied to the defaults
        const char *savedLine;                   // a line the saved file must hold
    } cases[] = {
        {"[config]\nComInitMode=5\n", [](AppConfig &c) { c.ComInitMode = 5; }, "ComInitMode=5"},
        {"[config]\nLanguage=7\n", [](AppConfig &c) { c.Language = 7; }, "Language=7"},
        {"[config]\nPort=0\n", [](AppConfig &c) { c.Port = 0; }, "Port=0"},
        {"[config]\nAutoSeachPort=0\n", [](AppConfig &c) { c.AutoSeachPort = false; }, "AutoSeachPort=0"},
        {"[control]\nChSG_Col0=50\nChSG_Col11=7\n",
         [](AppConfig &c) {
             c.channelColWidths[0] = 50;
             c.channelColWidths[11] = 7;
         },
         "ChSG_Col5=70"},
        {"[control]\nChSG_Row240=33\nDtmfAbSG_Row30=0\nDtmfAbSG_Col2=10000\n",
         [](AppConfig &c) {
             c.channelRowHeights[240] = 33;
             c.addressRowHeights[30] = 0;
             // 10000 is accepted while 10001 is not (see the out-of-range case below), so size
             // values run from 0 to 10000 inclusive.
             c.addressColWidths[2] = 10000;
         },
         "DtmfAbSG_Col2=10000"},
    };
    // Each case overwrites the same file, then loads, compares, saves, checks the saved text and
    // loads again, so a value must survive both reading and writing.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.file);
        write(k.file);
        AppConfig expected;
        k.expect(expected);
        AppConfig c = load();
        EXPECT_EQ(c, expected);
        save(c);
        // The surrounding newlines match whole lines only; "Port=0" alone would also match inside
        // "AutoSeachPort=0". "ChSG_Col5=70" was not in the file, so it also shows that missing
        // defaults are added.
        EXPECT_NE(read().find(std::string("\n") + k.savedLine + "\n"), std::string::npos) << read();
        EXPECT_EQ(load(), expected);
    }
}

TEST_F(AppConfigFiles, SaveKeepsTheFilesOwnLines)
{
    // Mixes a BOM, comment lines, CRLF, section and key names in other cases, blanks around a
    // value, unknown keys and an unparseable line; none of these may be lost on save.
    const std::string original = "\xEF\xBB\xBF; settings\r\n"
                                 "[Config]\r\n"
                                 "port = 3 \r\n"
                                 "Theme=dark\r\n"
                                 "\r\n"
                                 "# notes\r\n"
                                 "[extra]\r\n"
                                 "x=1\r\n"
                                 "garbage line\r\n"
                                 "[BAND]\r\n"
                                 "U_Tx min=410000000\r\n";
    write(original);
    AppConfig c = load();
    EXPECT_EQ(c.Port, 3);
    EXPECT_EQ(c.limits.uhfTxMin, 410000000u);

    // Saving what was read changes no line; the missing keys go after the
    // last key of their section, missing sections to the end.
    save(c);
    const std::string saved = read();
    // The missing [config] keys land after "Theme=dark", the section's last key, so they appear
    // before the blank line and the comment; "U_Tx max" follows "U_Tx min" the same way.
    const std::string head = "\xEF\xBB\xBF; settings\r\n[Config]\r\nport = 3 \r\nTheme=dark\r\nLanguage=0\r\n"
                             "AutoSeachPort=1\r\nComInitMode=0\r\n\r\n# notes\r\n[extra]\r\nx=1\r\ngarbage line\r\n"
                             "[BAND]\r\nU_Tx min=410000000\r\nU_Tx max=470000000\r\n";
    EXPECT_EQ(saved.substr(0, head.size()), head);
    // [control] is absent from the file, so it is appended after the last line of [BAND].
    EXPECT_NE(saved.find("V_Rx max=174000000\r\n[control]\r\nChSG_Row0=20\r\n"), std::string::npos);
    EXPECT_TRUE(saved.ends_with("DtmfAbSG_Col2=130\r\n"));
    // Saving over an existing file adds no language sections, unlike the first creation.
    EXPECT_EQ(saved.find("AppName"), std::string::npos);
    // Equal counts of LF and CR mean every added line took the file's own CRLF ending.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), std::count(saved.begin(), saved.end(), '\r'));

    // A changed value rewrites its own line only; a second save changes nothing.
    c.Port = 4;
    save(c);
    std::string changed = saved;
    // The nine characters "port = 3 " become "port=4": a rewritten line keeps the file's spelling
    // of the key but drops its blanks.
    changed.replace(changed.find("port = 3 "), 9, "port=4");
    EXPECT_EQ(read(), changed);
    save(c);
    EXPECT_EQ(read(), changed);
}

TEST(AppConfigRead, DamagedOrOddFilesGiveDefaultsForWhatIsUnusable)
{
    using namespace std::string_literals;
    struct Case {
        const char *name;
        std::string text;
        // Applied to the defaults; an empty function means the whole text must give exactly the
        // defaults.
        std::function<void(AppConfig &)> expect; // applied to the defaults
    } cases[] = {
        {"empty file", "", [](AppConfig &) {}},
        {"only line ends", "\n\r\n\r\r", [](AppConfig &) {}},
        {"keys outside their section", "Port=5\n[control]\nPort=6\n[Band]\nLanguage=2\n", [](AppConfig &) {}},
        {"garbage lines", "garbage\n[config\nPort=5\n==\n=3\n[config]\n\x01\xff\nLanguage=2\n]\n[\n",
         [](AppConfig &c) { c.Language = 2; }},
        {"duplicate key: first counts", "[config]\nPort=3\nPort=9\n", [](AppConfig &c) { c.Port = 3; }},
        {"duplicate section: first key counts", "[config]\nPort=3\n[Band]\n[config]\nPort=9\nLanguage=2\n",
         [](AppConfig &c) {
             // Only the first [config] section's Port counts, yet its later Language still
             // applies, so duplicate sections merge with first-key-wins.
             c.Port = 3;
             c.Language = 2;
         }},
        {"damaged first key, then a good one", "[config]\nPort=x\nPort=4\n", [](AppConfig &) {}},
        {"CRLF", "[config]\r\nPort=3\r\nLanguage=2\r\n", [](AppConfig &c) {
             c.Port = 3;
             c.Language = 2;
         }},
        {"CR only, no final line end", "[config]\rPort=3\rLanguage=2", [](AppConfig &c) {
             c.Port = 3;
             c.Language = 2;
         }},
        {"BOM", "\xEF\xBB\xBF[config]\nPort=3\n", [](AppConfig &c) { c.Port = 3; }},
        {"NUL bytes", "[config]\nPort=3\0\nLanguage=2\n[con\0trol]\nChSG_Row0=5\n[Band]\nU_Tx\0min=1\n"s,
         [](AppConfig &c) { c.Language = 2; }},
        {"names without regard to case", "[CONFIG]\nport=4\nAUTOSEACHPORT=0\n[band]\nu_tx MIN=410000000\n",
         [](AppConfig &c) {
             c.Port = 4;
             c.AutoSeachPort = false;
             c.limits.uhfTxMin = 410000000;
             // Follows the Tx span: 470000000 − 410000000 = 60000000.
             c.limits.uhfMaxOffset = 60000000;
         }},
        {"blanks around names and values", " [ config ] \n\tPort =  12 \t\n[Band]\n  V_Tx max  = 180000000 \n"
                                           "V_Rx  min=1\nV_Rxmax=1\n",
         [](AppConfig &c) {
             c.Port = 12;
             c.limits.vhfTxMax = 180000000;
             // 180000000 − 136000000 = 44000000; "V_Rx  min" with two blanks and "V_Rxmax" match
             // no key, so only inner spacing that is exact counts.
             c.limits.vhfMaxOffset = 44000000;
         }},
        {"numbers and no numbers",
         "[config]\nPort=+7\nLanguage=3x\nComInitMode=-2\n[control]\nChSG_Row0=0x10\nChSG_Row1=\nChSG_Row2=+\n"
         "ChSG_Row3=+-1\nChSG_Row4=1 2\nChSG_Row5=1.5\nChSG_Row6=--1\nChSG_Row7=0009\n",
         [](AppConfig &c) {
             // "+7" is read and "3x" is not. Of the sizes, only "0009" is read (as 9); hex, empty,
             // lone or double signs, two numbers and decimals all keep defaults.
             c.Port = 7;
             c.ComInitMode = -2;
             c.channelRowHeights[7] = 9;
         }},
        {"huge and out-of-range values",
         "[config]\nPort=99999999999999999999999999\nLanguage=2147483648\nComInitMode=-2147483649\n"
         "[control]\nChSG_Row0=10001\nChSG_Row1=-1\nChSG_Col0=9223372036854775807\n"
         "[Band]\nU_Tx min=4294967296\nU_Tx max=4294967295\nV_Tx min=-1\nV_Rx max=0\n",
         [](AppConfig &c) {
             // 4294967295 fits an unsigned 32-bit field while 4294967296 and -1 do not; 0 is
             // accepted as a band edge.
             c.limits.uhfTxMax = 4294967295u;
             c.limits.vhfRxMax = 0;
             // 4294967295 − 400000000 is far above 99987500, so the offset is capped at that
             // value.
             c.limits.uhfMaxOffset = 99987500;
         }},
        {"boolean spellings", "[config]\nAutoSeachPort= FALSE \n", [](AppConfig &c) { c.AutoSeachPort = false; }},
        {"no boolean", "[config]\nAutoSeachPort=2\n", [](AppConfig &) {}},
        {"no boolean either", "[config]\nAutoSeachPort=no\n", [](AppConfig &) {}},
    };
    // Each case compares the whole config, so a stray change to any field fails it too.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        AppConfig expected;
        k.expect(expected);
        EXPECT_EQ(Read(k.text), expected);
    }
}

TEST(AppConfigRead, TextComesBackAsItWasUntilAValueChanges)
{
    using namespace std::string_literals;
    // The texts cover empty input, no final line end, a BOM with CRLF and blanks, CR-only ends,
    // and NUL bytes.
    const std::string texts[] = {
        "",
        "[config]\nPort=3",
        "\xEF\xBB\xBF[config]\r\nPort = 3 \r\n\r\n; c\r\n",
        "a\rb\r\r[x]\r",
        "x\0y\n[\0]\n=\n"s,
    };
    for (const std::string &t : texts) {
        SCOPED_TRACE(t);
        IniFile ini;
        ini.parse(t);
        // Parsing then printing without a change must give back the exact input bytes.
        EXPECT_EQ(ini.text(), t);
        // "Port" either keeps its value of 3 or is added as a new key when the text lacks it.
        ini.set("config", "Port", "3"); // the value it has or a new key
        ini.set("config", "Language", "1");
        const std::string out = ini.text();
        // Picks the line end that set() must use: CRLF if present, else CR, else LF, else kEol.
        // For "[config]\nPort=3" that is "\n", and the output must then end with it even though
        // the input did not.
        const std::string eol = t.find("\r\n") != std::string::npos ? "\r\n"
                                : t.find('\r') != std::string::npos ? "\r"
                                : t.find('\n') != std::string::npos ? "\n"
                                                                    : kEol;
        EXPECT_NE(out.find("Language=1" + eol), std::string::npos) << out;
        EXPECT_TRUE(out.ends_with(eol)) << out;
        std::string bare = out; // every line end the file's own
        // Removing every expected line end leaves no CR or LF only if no line used a different
        // ending.
        for (std::size_t at; (at = bare.find(eol)) != std::string::npos;)
            bare.erase(at, eol.size());
        EXPECT_EQ(bare.find_first_of("\r\n"), std::string::npos) << out;
        // A BOM is kept exactly when the input had one and never added.
        EXPECT_EQ(out.starts_with("\xEF\xBB\xBF"), t.starts_with("\xEF\xBB\xBF"));
        IniFile again;
        again.parse(out);
        // Lookups ignore case in both section and key names.
        EXPECT_EQ(again.get("CONFIG", "port", "-"), "3");
        EXPECT_EQ(again.getInt("config", "language", -1), 1);
    }

    // Mixed line ends all become the first one.
    IniFile ini;
    // The first line end seen, CRLF here, is used for every line, while the last line keeps its
    // lack of an ending.
    ini.parse("a\r\nb\nc\rd");
    EXPECT_EQ(ini.text(), "a\r\nb\r\nc\r\nd");
}

TEST_F(AppConfigFiles, BandLimitsRoundTrip)
{
    write("");
    AppConfig c = load();
    // Values for the eight band edges in order: uhfTxMin, uhfTxMax, uhfRxMin, uhfRxMax, vhfTxMin,
    // vhfTxMax, vhfRxMin, vhfRxMax; the offsets are left at zero.
    c.limits = {350000000, 480000000, 0, 4294967295u, 100000000, 99999999, 1, 2};
    // A negative language number is stored and read back as it is.
    c.Language = -3;
    save(c);
    AppConfig back = load();
    EXPECT_EQ(back.limits.uhfTxMin, 350000000u);
    EXPECT_EQ(back.limits.uhfRxMax, 4294967295u);
    EXPECT_EQ(back.limits.vhfRxMax, 2u);
    EXPECT_EQ(back.limits.uhfMaxOffset, 99987500u); // 130 MHz is more than an offset can be
    EXPECT_EQ(back.limits.vhfMaxOffset, 99987500u); // maximum below minimum: the difference wraps
    // Gives c the offsets that load derives, so the whole configs can be compared.
    RecomputeMaxOffsets(c.limits);
    EXPECT_EQ(back, c);
}

// The recent projects and the window's place go through the file as they
// were; a list that shrinks empties the entries it no longer has, and the
// section's other lines stay.
TEST_F(AppConfigFiles, RecentFilesAndWindowPlaceRoundTrip)
{
    // File9 lies outside File1 to File8, so it loads as nothing yet must survive saves with the
    // comment above it.
    write("[recent]\n; mine\nFile9=/kept/as/is.Dvf\n");
    AppConfig c = load();
    EXPECT_TRUE(c.recentFiles.empty());
    // Paths with '=', ';', '#' and non-ASCII bytes must come back unchanged, since the value is
    // everything after the first '='.
    c.recentFiles = {"/home/a/new.Dvf", "C:\\Radio\\x=y; #1.Dvf", "/home/\xE4\xBF\xA1\xE9\x81\x93.Dvf"};
    // A negative left edge is kept; the window may start on a screen left of the main one.
    c.windowPlace = AppConfig::WindowPlace{-1900, 40, 1100, 700, true};
    save(c);
    // The new [window] section uses LF because the file did.
    EXPECT_NE(read().find("[window]\nLeft=-1900\nTop=40\nWidth=1100\nHeight=700\nMaximized=1\n"), std::string::npos)
        << read();
    EXPECT_EQ(load(), c);

    c.recentFiles.pop_back();
    c.windowPlace->maximized = false;
    save(c);
    const std::string saved = read();
    // The list shrank from three to two, so File3 is written empty rather than left holding an old
    // path.
    EXPECT_NE(saved.find("\nFile3=\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nMaximized=0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("; mine\nFile9=/kept/as/is.Dvf\n"), std::string::npos) << saved;
    EXPECT_EQ(load(), c);
}

// Keeping the list at once writes its lines and no other value.
TEST_F(AppConfigFiles, RecentFilesAloneAreWrittenAtOnce)
{
    const std::string original = "[config]\r\nPort=3\r\n[recent]\r\nFile1=/old.Dvf\r\nFile2=/older.Dvf\r\n";
    write(original);
    AppConfig c = load();
    // Changed but not saved: saveRecentFiles must leave Port=3 in the file.
    c.Port = 9;
    c.noteRecentFile("/new.Dvf");
    // noteRecentFile puts /new.Dvf first and forgetRecentFile removes /older.Dvf, giving
    // [/new.Dvf, /old.Dvf].
    c.forgetRecentFile("/older.Dvf");
    std::string error;
    ASSERT_TRUE(c.saveRecentFiles(path_, error)) << error;
    // Existing File1 and File2 lines are rewritten in place with the file's CRLF.
    EXPECT_EQ(read(), "[config]\r\nPort=3\r\n[recent]\r\nFile1=/new.Dvf\r\nFile2=/old.Dvf\r\n");

    fs::remove(path_);
    ASSERT_TRUE(c.saveRecentFiles(path_, error)) << error;
    // With the file gone, it is recreated holding only the recent section, ended with kEol.
    EXPECT_EQ(read(), "[recent]" + kEol + "File1=/new.Dvf" + kEol + "File2=/old.Dvf" + kEol);
    fs::create_directory(dir_ / "folder");
    // A folder at the path cannot be written as a file, so the call fails and fills in error.
    EXPECT_FALSE(c.saveRecentFiles((dir_ / "folder").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST(AppConfigRead, RecentFilesTakeOnlyWhatALineHoldsWhole)
{
    struct Case {
        const char *name;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"in order, gaps closed", "[recent]\nFile2=/b\nFile1=/a\nFile4=/d\n", {"/a", "/b", "/d"}},
        {"repeats once, the newest place", "[recent]\nFile1=/a\nFile2=/b\nFile3=/a\n", {"/a", "/b"}},
        {"only File1 to File8",
         "[recent]\nFile0=/z\nFile1=/1\nFile2=/2\nFile3=/3\nFile4=/4\nFile5=/5\nFile6=/6\nFile7=/7\nFile8=/8\n"
         "File9=/9\n",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
        {"names without regard to case", "[RECENT]\nfile1=/a\n", {"/a"}},
        {"outside the section", "File1=/a\n[config]\nFile1=/b\n", {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Reading keeps File1 to File8 in number order, closes gaps, and keeps each path once at
        // its first, newest place.
        EXPECT_EQ(Read(k.text).recentFiles, k.expected);
    }
}

// A window place is taken whole or not at all: one number missing or out
// of reason and the window starts as on a first start.
TEST(AppConfigRead, WindowPlaceTakenWholeOrNotAtAll)
{
    using Place = AppConfig::WindowPlace;
    const std::string good = "[window]\nLeft=10\nTop=-20\nWidth=900\nHeight=600\n";
    struct Case {
        const char *name;
        std::string text;
        std::optional<Place> expected;
    } cases[] = {
        {"whole", good, Place{10, -20, 900, 600, false}},
        {"maximised", good + "Maximized=1\n", Place{10, -20, 900, 600, true}},
        {"maximised unreadable", good + "Maximized=yes\n", Place{10, -20, 900, 600, false}},
        {"far out, but within reason", "[window]\nLeft=-100000\nTop=100000\nWidth=100000\nHeight=1\n",
         Place{-100000, 100000, 100000, 1, false}},
        {"nothing", "", std::nullopt},
        {"a number missing", "[window]\nLeft=10\nTop=20\nWidth=900\n", std::nullopt},
        {"not a number", "[window]\nLeft=10\nTop=20\nWidth=9OO\nHeight=600\n", std::nullopt},
        {"empty", "[window]\nLeft=\nTop=20\nWidth=900\nHeight=600\n", std::nullopt},
        {"no width", "[window]\nLeft=10\nTop=20\nWidth=0\nHeight=600\n", std::nullopt},
        {"negative height", "[window]\nLeft=10\nTop=20\nWidth=900\nHeight=-600\n", std::nullopt},
        {"far beyond any screen", "[window]\nLeft=100001\nTop=20\nWidth=900\nHeight=600\n", std::nullopt},
        {"huge", "[window]\nLeft=10\nTop=20\nWidth=99999999999999999999\nHeight=600\n", std::nullopt},
        {"another section", "[config]\nLeft=10\nTop=20\nWidth=900\nHeight=600\n", std::nullopt},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Any missing, unreadable, non-positive or beyond-100000 number gives nullopt; only
        // Maximized may be unreadable, and then it counts as false.
        EXPECT_EQ(Read(k.text).windowPlace, k.expected);
    }
}

// The list holds the newest eight, each once; a path a line could not give
// back as it is stays out.
TEST(AppConfigRecent, NewestFirstCappedAndWithoutRepeats)
{
    AppConfig c;
    // Ten notes with newest first: /p/1 and /p/2 fall off, leaving /p/10 down to /p/3.
    for (int i = 1; i <= 10; ++i)
        c.noteRecentFile("/p/" + std::to_string(i) + ".Dvf");
    ASSERT_EQ(c.recentFiles.size(), kRecentFileCount);
    EXPECT_EQ(c.recentFiles.front(), "/p/10.Dvf");
    EXPECT_EQ(c.recentFiles.back(), "/p/3.Dvf");

    // A repeat moves to the front instead of being added again, so the size stays at the cap.
    c.noteRecentFile("/p/5.Dvf");
    EXPECT_EQ(c.recentFiles.size(), kRecentFileCount);
    EXPECT_EQ(c.recentFiles[0], "/p/5.Dvf");
    EXPECT_EQ(std::count(c.recentFiles.begin(), c.recentFiles.end(), "/p/5.Dvf"), 1);
    EXPECT_EQ(c.recentFiles.back(), "/p/3.Dvf") << "a repeat pushes nothing out";

    const auto before = c.recentFiles;
    // Reading trims blanks and splits lines, so empty paths, paths with edge blanks and paths with
    // CR or LF are refused and the list stays unchanged.
    for (const std::string bad : {"", " /p/lead.Dvf", "/p/trail.Dvf\t", "/p/a\nb.Dvf", "/p/a\rb.Dvf"})
        c.noteRecentFile(bad);
    EXPECT_EQ(c.recentFiles, before);

    c.forgetRecentFile("/p/9.Dvf");
    EXPECT_EQ(c.recentFiles.size(), kRecentFileCount - 1);
    EXPECT_EQ(std::count(c.recentFiles.begin(), c.recentFiles.end(), "/p/9.Dvf"), 0);
}

// The backup keys: absent from a file of the defaults, written once the
// choice differs from them and kept from then on; the folder follows the
// configured one, else the XDG data folder.
TEST_F(AppConfigFiles, BackupChoiceIsWrittenOnceChanged)
{
    write("");
    AppConfig c = load();
    EXPECT_TRUE(c.backupsOn);
    EXPECT_TRUE(c.backupFolder.empty());
    save(c);
    // A file of defaults gets no [backups] section at all.
    EXPECT_EQ(read().find("[backups]"), std::string::npos);

    c.backupsOn = false;
    c.backupFolder = "/mnt/radio backups";
    save(c);
    EXPECT_NE(read().find("[backups]"), std::string::npos);
    AppConfig back = load();
    EXPECT_FALSE(back.backupsOn);
    EXPECT_EQ(back.backupFolder, "/mnt/radio backups");
    // A configured folder is returned as it is.
    EXPECT_EQ(AppConfig::BackupFolder(back.backupFolder), "/mnt/radio backups");

    back.backupsOn = true;
    back.backupFolder.clear();
    save(back);
    // The values are back at their defaults, yet the keys already in the file stay and are
    // rewritten.
    EXPECT_NE(read().find("Enabled=1"), std::string::npos) << "a key once written stays";
    EXPECT_EQ(load(), back);

#if !defined(_WIN32) && !defined(__APPLE__)
    // The variable is saved and later restored or unset, so other tests see the environment they
    // started with.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir_.string()));
    // With XDG_DATA_HOME set, the backup folder is vkt410/backups inside it.
    EXPECT_EQ(AppConfig::BackupFolder(), (dir_ / "vkt410" / "backups").string());
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
#endif
}

TEST_F(AppConfigFiles, UnusualFilesOnDisk)
{
    // Only the first MiB is read.
    std::string big = "[config]\nPort=3\n";
    // Filler comment lines push the file past kConfigReadLimit, so Port=3 lies within the read
    // part and the appended Language=2 lies beyond it.
    while (big.size() <= kConfigReadLimit)
        big += "; " + std::string(1000, 'x') + "\n";
    write(big + "Language=2\n");
    AppConfig c = load();
    EXPECT_EQ(c.Port, 3);
    EXPECT_EQ(c.Language, 0);

    // A folder in the file's place: defaults, and saving reports an error.
    fs::remove(path_);
    // A folder in the file's place still loads successfully, with defaults and without reporting a
    // file created.
    fs::create_directory(path_);
    c = load();
    EXPECT_EQ(c, AppConfig{});
    std::string error;
    EXPECT_FALSE(c.save(path_, error));
    EXPECT_FALSE(error.empty());

    // A file that cannot be created is reported.
    bool created = true;
    // The parent folder does not exist, so the file cannot be created; load fails, reports no
    // creation and leaves the config at defaults.
    EXPECT_FALSE(c.load((dir_ / "no such folder" / kConfigFileName).string(), created, error));
    EXPECT_FALSE(created);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(c, AppConfig{});
}

TEST_F(AppConfigFiles, DefaultPath)
{
    const fs::path chosen = dir_ / "sub folder";
    // VKT410_CONFIG_DIR chooses the folder, and DefaultPath creates it when missing; the variable
    // is unset afterwards so the next check reaches the executable's folder.
    qputenv("VKT410_CONFIG_DIR", QByteArray::fromStdString(chosen.string()));
    EXPECT_EQ(fs::path(AppConfig::DefaultPath()), chosen / kConfigFileName);
    EXPECT_TRUE(fs::is_directory(chosen));
    qunsetenv("VKT410_CONFIG_DIR");

    // Beside the executable when that folder can be written, leaving no trace of the test.
    int argc = 1;
    char name[] = "vkt_app_config_tests";
    char *argv[] = {name, nullptr};
    // applicationDirPath needs a QCoreApplication; argc and argv are locals that outlive app, as
    // Qt requires.
    QCoreApplication app(argc, argv);
    const QString appDir = QCoreApplication::applicationDirPath();
    // Comparing the folder listing, hidden entries included, before and after shows that
    // DefaultPath's check left nothing behind.
    const auto before = QDir(appDir).entryList(QDir::AllEntries | QDir::Hidden);
    EXPECT_EQ(AppConfig::DefaultPath(), QDir(appDir).filePath(kConfigFileName).toStdString());
    EXPECT_EQ(QDir(appDir).entryList(QDir::AllEntries | QDir::Hidden), before);
}

} // namespace
} // namespace vkt
