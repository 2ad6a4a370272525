// Random sequences of steps (controls, grid cells, batch set, paste, CSV
// import, New, Open, a read), mixed with undo and redo: the project holds
// exactly the states a stack of states predicts, undo of all gives the
// start back byte for byte and redo of all the end.
#include "undo_steps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <random>

namespace vkt {
namespace {

using namespace undo_steps;

class SeededChoices : public Choices {
public:
    explicit SeededChoices(unsigned seed) : random_(seed) {}
    std::uint32_t below(std::uint32_t n) override { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random_); }
    std::string bytes(std::size_t max) override
    {
        std::string s(below(std::uint32_t(max) + 1), '\0');
        for (char &ch : s)
            ch = char(below(256));
        return s;
    }

private:
    std::mt19937 random_;
};

TEST(UndoSequences, UndoOfAllGivesTheStartAndRedoOfAllTheEnd)
{
    std::array<int, kStepKinds> kept{};
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Project project;
        SeededChoices choices(seed);
        const Sources sources(choices);
        UndoModel model(project);
        for (int i = 0; i < 400; ++i) {
            const std::string broken = model.act(choices, sources);
            ASSERT_EQ(broken, "") << "action " << i;
        }
        ASSERT_EQ(model.unwindAndReplay(), "");
        EXPECT_TRUE(SameState(project.state(), model.end()));
        EXPECT_FALSE(SameData(model.start().data, model.end().data)) << "the sequence changed something";
        for (std::size_t k = 0; k < kStepKinds; ++k)
            kept[k] += model.kept[k];
    }
    // Every kind of step stored something somewhere, so each was undone
    // and redone at least once.
    for (std::size_t k = 0; k < kStepKinds; ++k)
        EXPECT_GT(kept[k], 0) << "step kind " << k;
}

// The same run as the fuzzer makes it, from a project that starts with a
// configuration read from a radio instead of the defaults.
TEST(UndoSequences, RunFromAReadProject)
{
    for (unsigned seed = 100; seed < 104; ++seed) {
        SCOPED_TRACE(seed);
        Project project;
        SeededChoices choices(seed);
        ReadStep(project, choices, Sources(choices));
        project.reset(project.state());
        EXPECT_EQ(RunUndoSequence(project, choices, 200), "");
    }
}

} // namespace
} // namespace vkt
