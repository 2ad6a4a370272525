// Speed of the data core: image conversions of a full project, a project
// file load + save, and the project's history: undo and redo of a step
// that changes all 240 channels, and the memory 500 steps hold. Prints
// time per operation and bytes.
#include "codeplug.h"
#include "program_state.h"
#include "project.h"
#include "project_file.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double MicrosPerOp(int iterations, F &&op)
{
    op(); // warm up
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i)
        op();
    const std::chrono::duration<double, std::micro> took = Clock::now() - start;
    return took.count() / iterations;
}

} // namespace

int main()
{
    using namespace vkt;
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        MakeNewChannel(state->data, ch, 144000000 + 12500u * ch, state->limits);
        state->data.channels[ch].decodeType = kToneCtcss;
        state->data.channels[ch].decodeCode = 885;
        std::memcpy(state->data.channels[ch].name, "CH", 2);
    }
    std::mt19937 gen(1);
    RandomByteSource random = [&] { return static_cast<std::uint8_t>(gen()); };
    const ClockTime clock{2026, 12, 9, 12, 0};

    auto readBack = std::make_unique<ProgramState>();
    SetDefaultAll(*readBack);
    const double convert = MicrosPerOp(2000, [&] {
        GetDataForWrite(state->data, state->limits, state->image, clock, random);
        SetDataToSoftware(state->image, readBack->data, readBack->limits, readBack->identity);
    });

    const auto dir = std::filesystem::temp_directory_path() / ("vkt-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "bench.Dvf").string();
    SaveProjectFile(file, state->data);
    const double load = MicrosPerOp(500, [&] { LoadProjectFile(file, readBack->data); });
    const double save = MicrosPerOp(200, [&] { SaveProjectFile(file, state->data); });
    std::filesystem::remove_all(dir);

    std::printf("data core, full 240-channel project:\n");
    std::printf("  GetDataForWrite + SetDataToSoftware  %8.1f us/op\n", convert);
    std::printf("  project load (19815 bytes)           %8.1f us/op\n", load);
    std::printf("  project save (atomic, with fsync)    %8.1f us/op\n", save);

    // ---- the history ----
    // A step that changes every channel (as a 240-row paste does), taken
    // back and done again.
    Project project(*state);
    project.edit("all channels", [](ProgramState &s) {
        for (int ch = 1; ch <= kChannelCount; ++ch) {
            s.data.channels[ch].rxFreq = s.data.channels[ch].rxFreq + 25000;
            std::memcpy(s.data.channels[ch].name, "PASTED", 6);
        }
    });
    const std::size_t pasteBytes = project.historyBytes();
    const double undoRedo = MicrosPerOp(2000, [&] {
        project.undo();
        project.redo();
    });

    // 500 steps: cell edits (a channel's frequency and name), whole
    // replaces (New, Open, a read), and a mix of nine edits to one replace.
    auto historyOf = [&](int replaceEvery) {
        Project p(*state);
        auto next = std::make_unique<ProgramState>(*state);
        for (int i = 0; i < 500; ++i) {
            if (replaceEvery > 0 && i % replaceEvery == 0) {
                next->data.squelchLevel = std::uint8_t(i);
                p.replace(*next, "Open");
            } else {
                const int ch = 1 + i % kChannelCount;
                p.edit("channel", [&](ProgramState &s) {
                    s.data.channels[ch].rxFreq = s.data.channels[ch].rxFreq + 12500;
                    s.data.channels[ch].name[0] = std::uint8_t('A' + i % 26);
                });
            }
        }
        return p.historyBytes();
    };
    const std::size_t edits = historyOf(0), mixed = historyOf(10), replaces = historyOf(1);
    auto mib = [](std::size_t bytes) { return double(bytes) / (1024.0 * 1024.0); };
    std::printf("project history:\n");
    std::printf("  undo + redo of a 240-channel step    %8.1f us/pair (the step holds %zu bytes)\n", undoRedo,
                pasteBytes);
    std::printf("  500 steps, cell edits only           %8.2f MiB (%zu bytes per step)\n", mib(edits), edits / 500);
    std::printf("  500 steps, 9 edits : 1 replace       %8.2f MiB\n", mib(mixed));
    std::printf("  500 steps, whole replaces only       %8.2f MiB (%zu bytes per step)\n", mib(replaces),
                replaces / 500);
    return 0;
}
