// A sequence of project steps taken from the input (controls, grid cells,
// batch set, paste, CSV import, New, Open, a read), mixed with undo and
// redo: after every action the project holds exactly the state a stack of
// states predicts, and undo of all gives the start back byte for byte, redo
// of all the end. A broken rule aborts with its description.
#include "undo_steps.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace vkt::undo_steps;

class FuzzedChoices : public Choices {
public:
    explicit FuzzedChoices(FuzzedDataProvider &input) : input_(input) {}
    std::uint32_t below(std::uint32_t n) override { return input_.ConsumeIntegralInRange<std::uint32_t>(0, n - 1); }
    std::string bytes(std::size_t max) override { return input_.ConsumeRandomLengthString(max); }
    bool exhausted() const override { return input_.remaining_bytes() == 0; }

private:
    FuzzedDataProvider &input_;
};

// The configurations texts are taken from, made once: a fixed shake of the
// image, so every input sees the same ones.
const Sources &FixedSources()
{
    static const Sources *const sources = [] {
        static const std::uint8_t fixed[] = {4, 1, 0, 26, 7, 5, 3, 2, 9, 8, 6, 11};
        FuzzedDataProvider input(fixed, sizeof fixed);
        FuzzedChoices choices(input);
        return new Sources(choices);
    }();
    return *sources;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider input(bytes, size);
    FuzzedChoices choices(input);
    auto project = std::make_unique<vkt::Project>();
    // More actions than the longest input can choose; the input ends the run.
    const std::string broken = RunUndoSequence(*project, choices, FixedSources(), 400);
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz_undo: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
