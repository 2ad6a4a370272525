/*
 * Resolves the names that `get` and `set` use to controls or grid cells, and applies a units file
 * that gives each radio of a batch its own values. FindNamedTarget turns a name into a
 * NamedTarget, and ShownNamed and AssignNamed route that target to its field or its grid.
 * ParseUnits checks a units file's header against those names. ApplyUnits pairs the file's rows
 * with the given radio keys and edits a fresh project for each radio, with the language switched
 * by EnglishScope and put back afterwards.
 */
#include "named_values.h"

#include "channel_csv.h"
#include "localisation.h"
#include "project.h"

#include <charconv>
#include <map>
#include <set>

namespace vkt {

namespace {

bool ParseDecimal(std::string_view s, int &v)
{
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Accepts only a non-empty run of digits that fills the whole text and gives zero or more.
    // "-3" parses but fails the sign test, and "12a" fails on its leftover character.
    return ec == std::errc{} && ptr == s.data() + s.size() && !s.empty() && v >= 0;
}

// "[ROW][COLUMN]" in decimal.
bool ParseCell(std::string_view rest, int &row, int &column)
{
    int *const parts[] = {&row, &column};
    for (int *part : parts) {
        const std::size_t close = rest.find(']');
        // Each index must start with '[' and have its ']' within the first eight characters, so it
        // holds at most six digits; "[17][4]" gives row 17 and column 4.
        if (rest.empty() || rest.front() != '[' || close == std::string_view::npos || close > 7)
            return false;
        if (!ParseDecimal(rest.substr(1, close - 1), *part))
            return false;
        // Drops the bracketed index, so the next pass sees the column part.
        rest.remove_prefix(close + 1);
    }
    // Text after the column index, such as a third index, rejects the name.
    return rest.empty();
}

// The list items of `set` are the English interface's; the language in use
// is put back afterwards.
class EnglishScope {
public:
    // Saves a copy of the language object and then switches it. The destructor assigns the copy
    // back, so every way out of the scope, early or not, restores the language. Copying is
    // deleted, so the restore happens only once.
    EnglishScope() : saved_(TAppLang::instance()) { TAppLang::instance().follow(0); }
    ~EnglishScope() { TAppLang::instance() = saved_; }
    EnglishScope(const EnglishScope &) = delete;
    EnglishScope &operator=(const EnglishScope &) = delete;

private:
    TAppLang saved_;
};

std::string Trimmed(const std::string &s)
{
    // Only spaces and tabs are trimmed; a field made only of blanks gives an empty string.
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

std::string CellName(const GridCells &g, int row, int column)
{
    // Example: grid "sgFmMemory", row 2, column 1 gives "sgFmMemory[2][1]", the form that
    // FindNamedTarget parses.
    return std::string(g.name) + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

std::optional<NamedTarget> FindNamedTarget(const std::string &name, std::string &error)
{
    // Field names are tried first. Otherwise the text before '[', or all of it when there is no
    // '[', must name a grid.
    if (const Field *f = FindField(name))
        return NamedTarget{name, f};
    const std::size_t open = name.find('[');
    const GridCells *grid = FindGrid(std::string_view(name).substr(0, open));
    if (!grid) {
        error = "unknown name '" + name + "' (--help lists the names)";
        return std::nullopt;
    }
    int row = 0, column = 0;
    // A bare grid name finds its grid but has no indices, so the error shows the form to write.
    if (open == std::string::npos || !ParseCell(std::string_view(name).substr(open), row, column)) {
        error = "'" + name + "' does not name a cell; write " + std::string(grid->name) + "[ROW][COLUMN]";
        return std::nullopt;
    }
    // Valid indices run from 1 to rows − 1 and from 1 to columns − 1, because index 0 lies outside
    // the body.
    if (row < 1 || row >= grid->rows || column < 1 || column >= grid->columns) {
        error = name + " is outside the grid (rows 1 to " + std::to_string(grid->rows - 1) + ", columns 1 to " +
                std::to_string(grid->columns - 1) + ")";
        return std::nullopt;
    }
    return NamedTarget{name, nullptr, grid, row, column};
}

QString ShownNamed(const NamedTarget &t, const ProgramState &s)
{
    return t.field ? ShownText(*t.field, s) : t.grid->shown(s, t.row, t.column);
}

AssignResult AssignNamed(const NamedTarget &t, ProgramState &s, const QString &text)
{
    return t.field ? AssignText(*t.field, s, text) : t.grid->assign(s, t.row, t.column, text);
}

std::vector<NamedTarget> AllNamedTargets()
{
    std::vector<NamedTarget> all;
    // Fields come first, in AllFields order, then each grid's cells row by row, with each row's
    // columns from left to right.
    for (const Field &f : AllFields())
        all.push_back({std::string(f.name), &f});
    for (const GridCells &g : AllGrids())
        for (int row = 1; row < g.rows; ++row)
            for (int column = 1; column < g.columns; ++column)
                all.push_back({CellName(g, row, column), nullptr, &g, row, column});
    return all;
}

bool ParseUnits(std::string_view text, UnitsTable &table, std::string &error)
{
    // Reset first, so the result never mixes with content the caller passed in.
    table = UnitsTable{};
    const std::vector<TextRecord> records = SplitDelimited(text, ',');
    if (records.empty()) {
        error = "the units file is empty; it starts with a header line 'device,NAME,...'";
        return false;
    }
    const TextRecord &header = records.front();
    if (Trimmed(header.fields.front()) != "device") {
        error = "line " + std::to_string(header.line) + ": the header starts with 'device', not '" +
                header.fields.front() + "'";
        return false;
    }
    std::set<std::string> seen;
    // Header fields after "device" are resolved in turn; their order sets the order of
    // table.columns, and so of every row's values.
    for (std::size_t i = 1; i < header.fields.size(); ++i) {
        const std::string name = Trimmed(header.fields[i]);
        std::string why;
        std::optional<NamedTarget> t = FindNamedTarget(name, why);
        if (!t) {
            error = "line " + std::to_string(header.line) + ": " + why;
            return false;
        }
        // Duplicates are compared after trimming, so " cbSQL" and "cbSQL" count as the same
        // column.
        if (!seen.insert(name).second) {
            error = "line " + std::to_string(header.line) + ": the column " + name + " is given twice";
            return false;
        }
        table.columns.push_back(std::move(*t));
    }
    std::set<std::string> keys;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const TextRecord &rec = records[r];
        const std::string where = "line " + std::to_string(rec.line) + ": ";
        // Equal field counts make values[i] line up with columns[i] in ApplyUnits.
        if (rec.fields.size() != header.fields.size()) {
            error = where + "the row has " + std::to_string(rec.fields.size()) + " fields, the header " +
                    std::to_string(header.fields.size());
            return false;
        }
        // Only the key is trimmed; values keep any blanks as written. Keys that repeat after
        // trimming are rejected.
        UnitRow row{Trimmed(rec.fields.front()), rec.line, {}};
        if (row.key.empty()) {
            error = where + "the row names no device";
            return false;
        }
        if (!keys.insert(row.key).second) {
            error = where + "the device " + row.key + " has a row already";
            return false;
        }
        for (std::size_t i = 1; i < rec.fields.size(); ++i)
            row.values.push_back(QString::fromStdString(rec.fields[i]));
        table.rows.push_back(std::move(row));
    }
    return true;
}

bool ApplyUnits(const UnitsTable &table, const std::vector<std::string> &keys, const ProgramState &base,
                std::vector<std::unique_ptr<ProgramState>> &states, std::string &error)
{
    // `states` is cleared first and filled only at the end, so it is left empty on any failure.
    states.clear();
    std::map<std::string, const UnitRow *> byKey;
    for (const UnitRow &row : table.rows)
        byKey[row.key] = &row;
    // Both directions are checked before any edit: each key needs a row and each row a key. Keys
    // {"1","2"} against rows for 1, 2 and 3 fail on row 3's line.
    std::set<std::string> used;
    for (const std::string &key : keys) {
        if (!byKey.count(key)) {
            error = "the units file has no row for " + key;
            return false;
        }
        used.insert(key);
    }
    for (const UnitRow &row : table.rows)
        if (!used.count(row.key)) {
            error = "line " + std::to_string(row.line) + ": the units file has a row for " + row.key +
                    ", which is not among the radios";
            return false;
        }

    // One scope covers every assignment, so list values are matched as English items throughout.
    const EnglishScope english;
    std::vector<std::unique_ptr<ProgramState>> made;
    for (const std::string &key : keys) {
        const UnitRow &row = *byKey.at(key);
        // Each radio starts from its own project built from `base`, so one radio's values never
        // carry into the next; the columns are applied in header order, one edit each.
        Project project(base);
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const NamedTarget &t = table.columns[i];
            const AssignResult r =
                project.edit(t.name, [&](ProgramState &s) { return AssignNamed(t, s, row.values[i]); });
            if (!r.ok) {
                error = "line " + std::to_string(row.line) + ": " + key + ": " + t.name + ": " +
                        r.error.toStdString();
                return false;
            }
        }
        // A radio's state is kept only after all its columns succeed; any failure returns before
        // `made` reaches `states`.
        made.push_back(std::make_unique<ProgramState>(project.state()));
    }
    states = std::move(made);
    return true;
}

} // namespace vkt
