// Comparing two configurations of 240 channels control by control, as
// vkt410-cli diff and the window's compare do: nearly equal, a tenth of the
// channels changed, and every channel changed.
#include "codecs.h"
#include "channel_csv.h"
#include "channel_csv_texts.h"
#include "median_time.h"
#include "program_state.h"
#include "record_compare.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using vkt::bench::MedianMs;

int main(int argc, char **argv)
{
    using namespace vkt;
    QCoreApplication app(argc, argv);
    auto a = std::make_unique<ProgramState>();
    SetDefaultAll(*a);
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        const std::uint32_t rx = (ch % 2 ? 144000000u : 430000000u) + unsigned(ch) * 12500u;
        MakeNewChannel(a->data, ch, rx, a->limits);
        ChannelEntry &e = a->data.channels[ch];
        e.encodeCode = 885;
        e.encodeType = kToneCtcss;
        const NameBytes n = GbkNames().encode(ch % 2 ? "RPT" : "中继台");
        std::copy(n.bytes.begin(), n.bytes.end(), e.name);
    }
    // Every `every`-th channel with another transmit tone, name and power.
    const auto changed = [&](int every) {
        auto b = std::make_unique<ProgramState>(*a);
        for (int ch = 1; ch <= kChannelCount; ch += every) {
            ChannelEntry &e = b->data.channels[ch];
            e.encodeCode = 1000;
            e.name[0] = 'X';
            SetPowerOf(e, kPowerLow);
        }
        b->data.squelchLevel = 7;
        return b;
    };
    std::printf("compare two projects of 240 channels (controls and cells: %zu), median of 21 runs:\n",
                AllControls().size());
    const struct {
        const char *what;
        int every;
    } cases[] = {{"one channel and one option differ", kChannelCount + 1}, {"every tenth channel differs", 10},
                 {"every channel differs", 1}};
    for (const auto &c : cases) {
        const auto b = changed(c.every);
        std::size_t lines = 0;
        const double ms = MedianMs(21, [&] {
            const RecordComparison r = CompareStates(*a, *b);
            lines = r.shown.size() + r.unshown.size();
        });
        std::printf("  %-36s %8.3f ms, %4zu lines (goal: under 10 ms)\n", c.what, ms, lines);
    }
    return 0;
}
