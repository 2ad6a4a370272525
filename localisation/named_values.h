// The controls and grid cells by the names `vkt410-cli get` and `set` take,
// and the units file that gives each radio of a batch its own values
// through the same rules.
#pragma once

#include "field_texts.h"
#include "program_state.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vkt {

// A control of the table of fields or one cell of a grid.
struct NamedTarget {
    std::string name;
    const Field *field = nullptr;
    const GridCells *grid = nullptr;
    int row = 0;
    int column = 0;
};

// "GRID[ROW][COLUMN]".
std::string CellName(const GridCells &g, int row, int column);
// A control's name or a cell's "GRID[ROW][COLUMN]"; nullopt with a line
// in `error`.
std::optional<NamedTarget> FindNamedTarget(const std::string &name, std::string &error);
// What the window shows in the control or cell.
QString ShownNamed(const NamedTarget &t, const ProgramState &s);
// As typing `text` into the control or cell and leaving it.
AssignResult AssignNamed(const NamedTarget &t, ProgramState &s, const QString &text);
// Every control of every page, then every cell of every grid, in page order.
std::vector<NamedTarget> AllNamedTargets();

// A units file: a CSV header "device,NAME,NAME,..." and one row per radio,
// keyed by its device path or port number as the radios are named.
struct UnitRow {
    std::string key;
    int line = 0;                // where the row stands in the file
    std::vector<QString> values; // one per name column
};
struct UnitsTable {
    std::vector<NamedTarget> columns;
    std::vector<UnitRow> rows;
};

// Reads the text of a units file. Refuses, with one line in `error`: a file
// without a header, a header that does not start with "device", an unknown
// or repeated name, a row with another number of fields, an empty or
// repeated key.
bool ParseUnits(std::string_view text, UnitsTable &table, std::string &error);

// The project for each radio: `base` with that radio's row applied, each
// value one edit of the project document in the column order, taken as
// `set` takes it (list items in English). `keys` name the radios; every
// key must have a row and every row a key. Nothing is returned, with one
// line in `error`, when a row is missing or left over or a value cannot
// be stored.
bool ApplyUnits(const UnitsTable &table, const std::vector<std::string> &keys, const ProgramState &base,
                std::vector<std::unique_ptr<ProgramState>> &states, std::string &error);

} // namespace vkt
