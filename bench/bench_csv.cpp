// Channel lists as CSV: export and import of a full list of 240 channels
// (names in GBK, every kind of tone, offsets and split channels), as the
// File menu and vkt410-cli run them.
#include "channel_csv.h"
#include "channel_csv_texts.h"
#include "codecs.h"
#include "full_channel_list.h"
#include "median_time.h"
#include "program_state.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using vkt::bench::MedianMs;

int main(int argc, char **argv)
{
    using namespace vkt;
    QCoreApplication app(argc, argv);
    const auto state = vkt::bench::FullChannelList();

    std::string csv;
    const double exportMs = MedianMs(51, [&] { csv = ExportChannelsCsv(state->data, GbkNames()); });
    auto target = std::make_unique<ProgramState>();
    CsvImportResult result;
    const double importMs = MedianMs(51, [&] {
        *target = ProgramState{};
        SetDefaultAll(*target);
        result = ImportChannelsCsv(target->data, target->limits, csv, CsvImportMode::Replace, GbkNames());
    });
    std::printf("channel list as CSV, 240 channels (%zu bytes), median of 51 runs:\n", csv.size());
    std::printf("  export                               %8.3f ms (goal: under 5 ms)\n", exportMs);
    std::printf("  import (replace, %3d rows taken)     %8.3f ms (goal: under 5 ms)\n", result.imported, importMs);
    return result.imported == kChannelCount && result.notes.empty() ? 0 : 1;
}
