// Which record bytes a stretch of the radio's memory image is read into.
#pragma once

#include "codeplug.h"
#include "project.h"

#include <cstddef>
#include <vector>

namespace vkt {

// The record bytes that SetDataToSoftware takes from the image bytes
// [address, address + length) of `image`, found by changing each of those
// bytes in turn and seeing which record bytes the conversion then gives
// differently. So it follows the conversion exactly, structured fields
// (channels, VFOs, signalling systems) included; bytes no record field
// comes from (the band limits, the date stamp) give none. A channel slot
// counts only while its in-use bit in `image` is set, as a read takes it.
std::vector<ByteRange> RecordBytesOfImage(const CodeplugImage &image, std::size_t address, std::size_t length);

} // namespace vkt
