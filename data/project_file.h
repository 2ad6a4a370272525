// Project files (.Dvf) and adjustment files (.Dvfa).
//
// A project file is the RadioData record byte for byte, 19815 bytes, no
// header. Loading copies as many bytes as the file holds over the record
// (a short file replaces only its own bytes; bytes past the record are
// ignored). An adjustment file is the 411-byte AdjustmentData record in
// the same way.
#pragma once

#include "adjustment.h"
#include "file_io.h"
#include "program_state.h"
#include "radio_data.h"

#include <cstdint>
#include <string>

namespace vkt {

inline constexpr const char *kProjectExtension = "Dvf";
inline constexpr const char *kAdjustmentExtension = "Dvfa";

struct LoadResult {
    bool opened = false;          // false: nothing was changed
    std::uintmax_t fileSize = 0;  // size of the file on disk
    std::size_t bytesLoaded = 0;  // bytes copied over the record
    std::string error;
};

LoadResult LoadProjectFile(const std::string &path, RadioData &data);
FileWriteResult SaveProjectFile(const std::string &path, const RadioData &data);

// A configuration to compare or open: a project file, or a radio memory
// image as `vkt410-cli image` writes it and a read keeps it. A file whose
// name ends in .Dvf is a project; one of an image's size (0x4520 bytes, or
// the radio's whole 64 KiB) or named .img or .bin is an image; anything
// else is read as a project.
enum class ConfigurationKind : std::uint8_t { Project, Image };
struct ConfigurationLoad : LoadResult {
    ConfigurationKind kind = ConfigurationKind::Project;
};
// Loads a project over `state.data`, or an image into `state.image`,
// converted into the record, band limits and identity as a read does.
ConfigurationLoad LoadConfigurationFile(const std::string &path, ProgramState &state);

LoadResult LoadAdjustmentFile(const std::string &path, AdjustmentData &adj);
FileWriteResult SaveAdjustmentFile(const std::string &path, const AdjustmentData &adj);

} // namespace vkt
