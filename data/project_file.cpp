/*
 * Reads and writes the project and adjustment records as raw byte images, and loads a
 * configuration that is either a project or a radio memory image. Plain records go through
 * LoadRecord, which overlays a file's prefix on the record. Saving hands the whole record to
 * WriteFileAtomic. LoadConfigurationFile chooses the kind from the file's name and size; for an
 * image it fills state.image and decodes it into the record, limits and identity.
 */
#include "project_file.h"

#include "codeplug.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace vkt {

namespace {

// Copies as much of the file as there is over the start of a record of
// `size` bytes; the rest of the record keeps its values. Nothing in the
// bytes is checked: both files are plain images of their records.
LoadResult LoadRecord(const std::string &path, std::uint8_t *record, std::size_t size)
{
    FileReadResult file = ReadFilePrefix(path, size);
    LoadResult result;
    result.opened = file.opened;
    result.fileSize = file.fileSize;
    result.error = file.error;
    if (!file.opened)
        return result;
    // A file longer than the record is cut to the record's size, so a 100-byte file over the
    // 411-byte adjustment record copies 100 bytes and leaves the other 311 as they were.
    result.bytesLoaded = std::min(file.bytes.size(), size);
    if (result.bytesLoaded > 0) // an empty file has no bytes to copy
        std::memcpy(record, file.bytes.data(), result.bytesLoaded);
    return result;
}

} // namespace

LoadResult LoadProjectFile(const std::string &path, RadioData &data)
{
    return LoadRecord(path, reinterpret_cast<std::uint8_t *>(&data), kRadioDataSize);
}

FileWriteResult SaveProjectFile(const std::string &path, const RadioData &data)
{
    return WriteFileAtomic(path, &data, kRadioDataSize);
}

namespace {

bool EndsWithNoCase(const std::string &text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    // Compares the last end.size() characters without regard to case, so "X.DVF" matches ".dvf".
    // The cast to unsigned char keeps the argument to tolower in range for bytes above 127.
    return std::equal(end.begin(), end.end(), text.end() - std::ptrdiff_t(end.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

ConfigurationLoad LoadConfigurationFile(const std::string &path, ProgramState &state)
{
    ConfigurationLoad result;
    // Here the name alone makes the file a project, whatever its size.
    if (EndsWithNoCase(path, ".dvf")) {
        static_cast<LoadResult &>(result) = LoadProjectFile(path, state.data);
        return result;
    }
    FileReadResult file = ReadFilePrefix(path, kImageSize);
    result.opened = file.opened;
    result.fileSize = file.fileSize;
    result.error = file.error;
    if (!file.opened)
        return result;
    const bool image = file.fileSize == kConfigImageSize || file.fileSize == kImageSize ||
                       EndsWithNoCase(path, ".img") || EndsWithNoCase(path, ".bin");
    // Anything else is overlaid on state.data like a project, and kind stays Project.
    if (!image) {
        result.bytesLoaded = std::min(file.bytes.size(), kRadioDataSize);
        if (result.bytesLoaded > 0)
            std::memcpy(&state.data, file.bytes.data(), result.bytesLoaded);
        return result;
    }
    result.kind = ConfigurationKind::Image;
    result.bytesLoaded = file.bytes.size();
    // Zeroing first means a shorter image, such as one of kConfigImageSize bytes, leaves zeros
    // past its end rather than bytes from an image loaded earlier.
    state.image.bytes.fill(0);
    std::copy(file.bytes.begin(), file.bytes.end(), state.image.bytes.begin());
    SetDataToSoftware(state.image, state.data, state.limits, state.identity);
    return result;
}

LoadResult LoadAdjustmentFile(const std::string &path, AdjustmentData &adj)
{
    return LoadRecord(path, reinterpret_cast<std::uint8_t *>(&adj), kAdjustmentSize);
}

FileWriteResult SaveAdjustmentFile(const std::string &path, const AdjustmentData &adj)
{
    return WriteFileAtomic(path, &adj, kAdjustmentSize);
}

} // namespace vkt
