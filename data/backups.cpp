/*
 * Works out where backups go, writes each backup as a pair of files sharing a time-stamped name
 * (the raw image as .img and the project as .Dvf), and lists the pairs found in a folder, newest
 * first. CurrentBackupEnvironment gathers the environment that DefaultBackupFolder turns into a
 * folder. WriteBackup asks BackupBaseName for a name through a callback that says whether a
 * candidate is taken, claiming the image file as it checks. ListBackups accepts only names of the
 * shape SuffixNumber recognises, and LatestBackup takes its first entry.
 */
#include "backups.h"

#include "file_io.h"
#include "project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace vkt {

namespace fs = std::filesystem;

namespace {

std::string EnvText(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string &path) { return !path.empty() && fs::path(path).is_absolute(); }

// "20261210-153012" -> 1, "20261210-153012-7" -> 7; 0 for a name that is
// not a backup's.
int SuffixNumber(const std::string &base)
{
    constexpr std::size_t kStampLength = 15; // YYYYMMDD-HHMMSS
    if (base.size() < kStampLength || base[8] != '-')
        return 0;
    for (std::size_t i = 0; i < kStampLength; ++i)
        if (i != 8 && (base[i] < '0' || base[i] > '9'))
            return 0;
    if (base.size() == kStampLength)
        return 1;
    // The suffix must be a dash and one to five digits, so n never overflows an int.
    if (base[kStampLength] != '-' || base.size() == kStampLength + 1 || base.size() > kStampLength + 6)
        return 0;
    int n = 0;
    for (std::size_t i = kStampLength + 1; i < base.size(); ++i) {
        if (base[i] < '0' || base[i] > '9')
            return 0;
        n = n * 10 + (base[i] - '0');
    }
    // "-0" and "-1" give 0, because the bare stamp already stands for number 1.
    return n >= 2 ? n : 0;
}

} // namespace

BackupEnvironment CurrentBackupEnvironment(std::string appDataFolder)
{
    BackupEnvironment env;
    env.xdgDataHome = EnvText("XDG_DATA_HOME");
    env.home = EnvText("HOME");
    env.appDataFolder = std::move(appDataFolder);
#if defined(_WIN32) || defined(__APPLE__)
    // On these platforms the XDG paths are skipped and only appDataFolder can give a folder.
    env.freedesktop = false;
#endif
    return env;
}

std::string DefaultBackupFolder(const BackupEnvironment &env)
{
    if (env.freedesktop) {
        // The XDG rules take a relative $XDG_DATA_HOME as unset.
        if (IsAbsolute(env.xdgDataHome))
            return (fs::path(env.xdgDataHome) / "vkt410" / "backups").string();
        if (!env.home.empty())
            return (fs::path(env.home) / ".local" / "share" / "vkt410" / "backups").string();
    }
    if (!env.appDataFolder.empty())
        return (fs::path(env.appDataFolder) / "backups").string();
    // An empty result means no folder is known; WriteBackup turns it into an error.
    return {};
}

std::string BackupStampText(const std::tm &when)
{
    char text[32];
    // Each field is reduced modulo its width, so the text is always 15 characters; 9 December 2026
    // with tm_year 126 and tm_mon 11 prints "20261209".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", (when.tm_year + 1900) % 10000,
                  (when.tm_mon + 1) % 100, when.tm_mday % 100, when.tm_hour % 100, when.tm_min % 100,
                  when.tm_sec % 100);
    return text;
}

BackupResult WriteBackup(const std::string &folder, const CodeplugImage &image, const RadioData &data,
                         std::time_t when)
{
    BackupResult r;
    if (folder.empty()) {
        r.error = "no backups folder is known (neither XDG_DATA_HOME nor HOME is set)";
        return r;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories does not fail when the path exists, so is_directory catches a plain file
    // of that name.
    if (ec || !fs::is_directory(folder, ec)) {
        r.error = "cannot make the backups folder " + folder + (ec ? ": " + ec.message() : std::string());
        return r;
    }
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &when);
#else
    localtime_r(&when, &local);
#endif
    const fs::path dir(folder);
    // A name is taken when either file of its pair exists. The image's
    // name is claimed by creating it exclusively, so that two programs
    // reading in the same second never write over each other's backup; the
    // atomic write then replaces the empty file.
    std::error_code e;
    int claimError = 0;
    const std::string base = BackupBaseName(local, [&](const std::string &name) {
        if (fs::exists(dir / (name + ".Dvf"), e))
            return true;
        errno = 0;
        // The "x" mode fails with EEXIST if the file exists, making the check and the claim one
        // step.
        std::FILE *claim = std::fopen((dir / (name + ".img")).string().c_str(), "wbx");
        if (claim) {
            std::fclose(claim);
            return false;
        }
        if (errno == EEXIST)
            return true;
        claimError = errno ? errno : EIO; // the folder cannot take the file: no other name will do
        return false;
    });
    const std::string imagePath = (dir / (base + ".img")).string();
    const std::string projectPath = (dir / (base + ".Dvf")).string();
    if (claimError) {
        r.error = "cannot write " + imagePath + ": " + std::strerror(claimError);
        return r;
    }

    const FileWriteResult img = WriteFileAtomic(imagePath, image.bytes.data(), kConfigImageSize);
    if (!img.ok) {
        fs::remove(imagePath, e); // the empty file that claimed the name
        r.error = "cannot write " + imagePath + ": " + img.error;
        return r;
    }
    r.imagePath = imagePath;
    const FileWriteResult dvf = SaveProjectFile(projectPath, data);
    if (!dvf.ok) {
        // The image alone still holds everything the radio gave; it stays.
        r.error = "cannot write " + projectPath + ": " + dvf.error;
        return r;
    }
    r.projectPath = projectPath;
    r.ok = true;
    return r;
}

std::vector<BackupEntry> ListBackups(const std::string &folder)
{
    std::map<std::string, BackupEntry> found;
    std::error_code ec;
    // A missing or unreadable folder yields an empty list, and iteration stops at the first error.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path &p = it->path();
        const std::string ext = p.extension().string();
        if (ext != ".img" && ext != ".Dvf")
            continue;
        const std::string base = p.stem().string();
        if (SuffixNumber(base) == 0)
            continue;
        // The map joins a name's .img and .Dvf into one entry; if only one file exists, the other
        // path stays empty.
        BackupEntry &e = found[base];
        e.baseName = base;
        (ext == ".img" ? e.imagePath : e.projectPath) = p.string();
    }
    std::vector<BackupEntry> list;
    for (auto &[name, entry] : found)
        list.push_back(std::move(entry));
    // The stamps are fixed-width digits, so comparing them as strings orders them by time; within
    // one second the higher suffix comes first, e.g. "20261209-153012-3", then "-2", then the bare
    // stamp.
    std::sort(list.begin(), list.end(), [](const BackupEntry &a, const BackupEntry &b) {
        const std::string sa = a.baseName.substr(0, 15), sb = b.baseName.substr(0, 15);
        if (sa != sb)
            return sa > sb;
        return SuffixNumber(a.baseName) > SuffixNumber(b.baseName);
    });
    return list;
}

std::optional<BackupEntry> LatestBackup(const std::string &folder)
{
    std::vector<BackupEntry> list = ListBackups(folder);
    if (list.empty())
        return std::nullopt;
    // The list is sorted newest first, so the front entry is the latest backup.
    return std::move(list.front());
}

} // namespace vkt
