// Backups of radio reads: the folder, the names, the pair of files; and
// which record bytes a block of the image is read into.
#include "backups.h"
#include "codeplug.h"
#include "image_record_map.h"
#include "project_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace vkt {
namespace {

TEST(BackupFolder, FollowsTheXdgRulesElseTheApplicationDataFolder)
{
    struct Case {
        BackupEnvironment env;
        std::string folder;
    };
    // The cases trace the choice: an absolute XDG data home wins ("/data" gives
    // "/data/vkt410/backups"), while an empty or relative one falls back to home's .local/share.
    // When the fourth field is false, the application data folder is used even with XDG set. With
    // nothing set, the result is empty.
    const Case cases[] = {
        {{"/data", "/home/u", "/appdata", true}, "/data/vkt410/backups"},
        {{"", "/home/u", "/appdata", true}, "/home/u/.local/share/vkt410/backups"},
        {{"relative/dir", "/home/u", "", true}, "/home/u/.local/share/vkt410/backups"},
        {{"/data", "/home/u", "/appdata", false}, "/appdata/backups"},
        {{"", "", "/appdata", true}, "/appdata/backups"},
        {{"", "", "", true}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultBackupFolder(c.env), c.folder) << c.env.xdgDataHome << " " << c.env.home;
}

TEST(BackupNames, DateAndTimeThenASuffixForTheSameSecond)
{
    // std::tm counts years from 1900 and months from zero, so these fields give 2026-12-10
    // 15:30:12, written as "20261210-153012".
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 10;
    t.tm_hour = 15;
    t.tm_min = 30;
    t.tm_sec = 12;
    std::set<std::string> taken;
    const auto inUse = [&](const std::string &n) { return taken.count(n) > 0; };
    // Each returned name is added to taken, so the next call in the same second must skip it. The
    // first name carries no suffix, then "-2", then "-3".
    for (const char *expected : {"20261210-153012", "20261210-153012-2", "20261210-153012-3"}) {
        const std::string name = BackupBaseName(t, inUse);
        EXPECT_EQ(name, expected);
        taken.insert(name);
    }
}

class BackupFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A random number keeps separate runs apart. The folder itself is not made here: tests
        // make it or leave it to WriteBackup.
        dir = fs::temp_directory_path() / ("vkt-backups-" + std::to_string(std::random_device{}()));
        image = std::make_unique<CodeplugImage>();
        // Only the first kConfigImageSize bytes get the pattern i*7+3, truncated to a byte, so a
        // shifted or swapped byte in the read-back shows.
        for (std::size_t i = 0; i < kConfigImageSize; ++i)
            image->bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        data = std::make_unique<RadioData>();
        data->squelchLevel = 4;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overloads do not throw, so a folder that was never made is passed over
        // quietly.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::unique_ptr<CodeplugImage> image;
    std::unique_ptr<RadioData> data;
    // Both writes in a test use this one time, which forces the same-second suffix.
    const std::time_t when = 1'800'000'000;
};

TEST_F(BackupFiles, EachReadLeavesAPairThatOpensAndNothingIsOverwritten)
{
    const fs::path folder = dir / "a" / "backups"; // made when missing
    const BackupResult first = WriteBackup(folder.string(), *image, *data, when);
    ASSERT_TRUE(first.ok) << first.error;
    // The record changes between writes, so the two project files can be told apart on load.
    data->squelchLevel = 5;
    const BackupResult second = WriteBackup(folder.string(), *image, *data, when);
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_NE(first.projectPath, second.projectPath);
    EXPECT_EQ(fs::path(second.imagePath).stem().string(), fs::path(first.imagePath).stem().string() + "-2");

    // The read asks for up to kImageSize bytes but expects only kConfigImageSize back, so the
    // image file holds only the configuration part.
    const FileReadResult img = ReadFilePrefix(first.imagePath, kImageSize);
    ASSERT_TRUE(img.opened);
    ASSERT_EQ(img.bytes.size(), kConfigImageSize);
    EXPECT_TRUE(std::equal(img.bytes.begin(), img.bytes.end(), image->bytes.begin()));
    for (const auto &[path, squelch] : {std::pair{first.projectPath, 4}, std::pair{second.projectPath, 5}}) {
        auto back = std::make_unique<RadioData>();
        const LoadResult r = LoadProjectFile(path, *back);
        ASSERT_TRUE(r.opened) << path;
        EXPECT_EQ(r.fileSize, kRadioDataSize);
        EXPECT_EQ(back->squelchLevel, squelch);
    }

    const std::vector<BackupEntry> list = ListBackups(folder.string());
    ASSERT_EQ(list.size(), 2u);
    // Both pairs share a timestamp, so the suffixed second write must still sort first.
    EXPECT_EQ(list[0].projectPath, second.projectPath) << "newest first";
    EXPECT_EQ(LatestBackup(folder.string())->imagePath, second.imagePath);
    // A folder that does not exist yields no latest backup rather than an error.
    EXPECT_FALSE(LatestBackup((dir / "none").string()));
}

TEST_F(BackupFiles, AFolderThatCannotBeMadeIsReportedAndNothingElseHappens)
{
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    // The parent "file" is a regular file, so the folder cannot be created. The error must name
    // the folder, and no image path is reported. An empty folder string fails too.
    const BackupResult r = WriteBackup((dir / "file" / "backups").string(), *image, *data, when);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("backups"), std::string::npos) << r.error;
    EXPECT_TRUE(r.imagePath.empty());
    EXPECT_FALSE(WriteBackup("", *image, *data, when).ok);
}

// The VFO A block holds VFO A's entry, offset, mode and step; a channel
// slot holds its channel while it is in use; the band limits and the date
// stamp go into no record byte.
TEST(ImageRecordMap, FollowsTheConversion)
{
    auto image = std::make_unique<CodeplugImage>();
    // A range matches only if it holds all of [offset, offset+size); a span across two adjacent
    // ranges counts as not within.
    const auto within = [](const std::vector<ByteRange> &ranges, std::size_t offset, std::size_t size) {
        for (const ByteRange &r : ranges)
            if (r.offset <= offset && offset + size <= r.offset + r.size)
                return true;
        return false;
    };
    const std::vector<ByteRange> vfo = RecordBytesOfImage(*image, addr::kVfoA, 16);
    EXPECT_TRUE(within(vfo, offsetof(RadioData, vfoA), 4)) << "receive frequency";
    EXPECT_TRUE(within(vfo, offsetof(RadioData, offsetA), 1));
    EXPECT_FALSE(within(vfo, offsetof(RadioData, vfoB), 1));

    // Slot 7 maps to no record bytes while bit 7 of the byte at kChannelBits is clear. Once that
    // bit is set, the slot maps onto the 6-byte name of channels[7].
    EXPECT_TRUE(RecordBytesOfImage(*image, kChannelSlotSize * 7, kChannelSlotSize).empty()) << "not in use";
    image->bytes[addr::kChannelBits] |= 1u << 7;
    EXPECT_TRUE(within(RecordBytesOfImage(*image, kChannelSlotSize * 7, kChannelSlotSize),
                       offsetof(RadioData, channels) + sizeof(ChannelEntry) * 7 + offsetof(ChannelEntry, name), 6));

    EXPECT_TRUE(RecordBytesOfImage(*image, addr::kBandLimits, 32).empty());
    EXPECT_TRUE(RecordBytesOfImage(*image, addr::kLastProgrammed, 6).empty());
}

} // namespace
} // namespace vkt
