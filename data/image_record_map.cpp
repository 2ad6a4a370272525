#include "image_record_map.h"

#include <memory>

namespace vkt {

namespace {

// The record a read of `image` gives, starting from an empty record.
void Convert(const CodeplugImage &image, CodeplugImage &scratch, RadioData &data)
{
    scratch = image; // the conversion adjusts DCS bytes of the image it reads
    data = RadioData{};
    BandLimits limits{};
    IdentityValues identity{};
    SetDataToSoftware(scratch, data, limits, identity);
}

} // namespace

std::vector<ByteRange> RecordBytesOfImage(const CodeplugImage &image, std::size_t address, std::size_t length)
{
    auto scratch = std::make_unique<CodeplugImage>();
    auto changed = std::make_unique<CodeplugImage>();
    auto base = std::make_unique<RadioData>();
    auto probe = std::make_unique<RadioData>();
    Convert(image, *scratch, *base);

    std::vector<bool> held(kRadioDataSize, false);
    const auto *baseBytes = reinterpret_cast<const std::uint8_t *>(base.get());
    const auto *probeBytes = reinterpret_cast<const std::uint8_t *>(probe.get());
    const std::size_t end = std::min(address + length, kImageSize);
    *changed = image;
    // Several changes per byte, so that a field reading only some bits of
    // it (a flag, a BCD digit) shows up whichever bits it reads.
    for (std::size_t a = address; a < end; ++a) {
        for (std::uint8_t mask : {std::uint8_t{0xFF}, std::uint8_t{0x01}, std::uint8_t{0x10}, std::uint8_t{0x80}}) {
            changed->bytes[a] = static_cast<std::uint8_t>(image.bytes[a] ^ mask);
            Convert(*changed, *scratch, *probe);
            for (std::size_t i = 0; i < kRadioDataSize; ++i)
                if (baseBytes[i] != probeBytes[i])
                    held[i] = true;
        }
        changed->bytes[a] = image.bytes[a];
    }

    std::vector<ByteRange> ranges;
    for (std::size_t i = 0; i < kRadioDataSize;) {
        if (!held[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < kRadioDataSize && held[j])
            ++j;
        ranges.push_back({i, j - i});
        i = j;
    }
    return ranges;
}

} // namespace vkt
