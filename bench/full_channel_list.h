// The project the channel-list benchmarks work on: all 240 channels in use,
// names in GBK (Chinese among them), every kind of tone, simplex channels,
// offsets and split channels.
#pragma once

#include "channel_csv_texts.h"
#include "program_state.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vkt::bench {

inline std::unique_ptr<ProgramState> FullChannelList()
{
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    const char *const names[] = {"RPT", "中继台", "GB3X", "天线A", "SIMPLX", "山顶"};
    const Tone tones[] = {{0, kToneOff}, {885, kToneCtcss}, {0x2800 + 023, kToneDcsN}, {0x2800 + 0754, kToneDcsI}};
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        const std::uint32_t rx = (ch % 2 ? 144000000u : 430000000u) + unsigned(ch) * 12500u;
        MakeNewChannel(state->data, ch, rx, state->limits);
        ChannelEntry &e = state->data.channels[ch];
        e.txFreq = ch % 3 == 0 ? rx + 600000u : ch % 3 == 1 ? rx : 446006250u;
        const Tone tx = tones[ch % 4], rxTone = tones[(ch / 4) % 4];
        e.encodeCode = tx.code;
        e.encodeType = tx.type;
        e.decodeCode = rxTone.code;
        e.decodeType = rxTone.type;
        const NameBytes n = GbkNames().encode(names[ch % 6]);
        std::copy(n.bytes.begin(), n.bytes.end(), e.name);
    }
    return state;
}

} // namespace vkt::bench
