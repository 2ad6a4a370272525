/*
 * Predicts what a read would return after a write. It copies the radio's state, turns the project
 * into the image a write would send with GetDataForWrite, and decodes that image back over the
 * copy with SetDataToSoftware. The radio's firmware version and password are then put back.
 */
#include "write_preview.h"

#include <cstring>

namespace vkt {

std::unique_ptr<ProgramState> StateAfterWrite(const ProgramState &radio, const RadioData &project,
                                              const BandLimits &limits, const ClockTime &clock,
                                              const RandomByteSource &random)
{
    auto after = std::make_unique<ProgramState>(radio);
    auto sent = std::make_unique<CodeplugImage>();
    auto written = std::make_unique<RadioData>(project);
    GetDataForWrite(*written, limits, *sent, clock, random);
    SetDataToSoftware(*sent, after->data, after->limits, after->identity);
    std::memcpy(after->data.firmwareVersion, radio.data.firmwareVersion, sizeof after->data.firmwareVersion);
    std::memcpy(after->data.radioPassword, radio.data.radioPassword, sizeof after->data.radioPassword);
    return after;
}

} // namespace vkt
