// What a radio holds after a write, worked out before writing.
#pragma once

#include "program_state.h"

#include <memory>

namespace vkt {

// The state a read right after writing `project` (with the band limits
// `limits`) into a radio that holds `radio` would give: the project's
// record through the image the write sends, over what was read, so that
// channels not in use keep the radio's entries as a read keeps them. The
// firmware version and the radio password are the radio's own: a write
// sends neither in a form a read gives back.
std::unique_ptr<ProgramState> StateAfterWrite(const ProgramState &radio, const RadioData &project,
                                              const BandLimits &limits, const ClockTime &clock,
                                              const RandomByteSource &random);

} // namespace vkt
