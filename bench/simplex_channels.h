// The project the exchange benchmarks send: the first `count` channels in
// use, simplex, from 144 MHz up in 12.5 kHz steps, over the defaults.
#pragma once

#include "program_state.h"

#include <cstdint>
#include <memory>

namespace vkt::bench {

inline std::unique_ptr<ProgramState> SimplexChannels(int count)
{
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    RecomputeMaxOffsets(state->limits);
    for (int ch = 1; ch <= count; ++ch)
        MakeNewChannel(state->data, ch, 144000000 + 12500u * std::uint32_t(ch), state->limits);
    return state;
}

} // namespace vkt::bench
