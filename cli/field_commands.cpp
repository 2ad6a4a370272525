// vkt410-cli get and set: the controls of the pages and the cells of their
// grids by name, shown and typed exactly as the window shows and takes them.
#include "cli_internal.h"
#include "project.h"

#include "app_config.h"
#include "field_texts.h"
#include "fields.h"
#include "labels.h"
#include "localisation.h"
#include "named_values.h"
#include "project_file.h"

#include <QString>

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vkt::cli {

// One positional argument at least (the project); any more are names, each either a control, a
// cell or a whole grid.
const Verb kGetVerb = {
    "get",
    "usage: vkt410-cli get FILE.Dvf [NAME...] [--labels] [--language 0|1|2] [--config FILE]\n"
    "Opens the project as the window does and prints 'NAME = TEXT' for each named\n"
    "control or grid cell, TEXT being what the window shows there: a list's item\n"
    "(empty without a selection), 1 or 0 for a check box or radio button, an edit\n"
    "field's or a cell's text. A grid's name alone stands for all its cells. Without\n"
    "NAME: every control of every page, then every cell of every grid, in page\n"
    "order, so that two projects can be compared with diff.\n"
    "  --labels    prints 'NAME (label) = TEXT', the label naming the control or cell\n"
    "              as the window does ('StringGrid1[17][4] (channel 17 · QT/DQT Enc)')\n"
    "  --language  0 English (the default), 1 Simplified Chinese, 2 Traditional Chinese,\n"
    "              for the texts and the labels\n"
    "  --config    the configuration file whose band limits are in use; by default\n"
    "              the one the window uses (VKT410_CONFIG_DIR names its folder).\n"
    "              A missing file means the default limits; it is never created.\n",
    {"--language", "--config"},
    {"--labels"},
    1,
    true};

// Needs the project and at least one NAME=TEXT; -o names the output file.
const Verb kSetVerb = {
    "set",
    "usage: vkt410-cli set FILE.Dvf -o OUT.Dvf NAME=TEXT [NAME=TEXT ...] [--config FILE]\n"
    "Opens the project as the window does, types each TEXT into its control or grid\n"
    "cell in turn and leaves it, as in the window (key filters, band limits, raster,\n"
    "corrections), then saves the project as OUT.Dvf. A list takes an item text as\n"
    "the English interface shows it, #N for position N (from 0), or an empty text\n"
    "for leaving it without a choice; a check box 1 or 0; a radio button 1 (it was\n"
    "chosen and left). A cell is GRID[ROW][COLUMN], e.g. StringGrid1[17][1]=145.5.\n"
    "An unknown name, an item a list does not have, a cell outside its grid or a\n"
    "frequency that cannot be read stops with exit code 64 and nothing is written.\n"
    "  --config    as for get\n",
    {"-o", "--config"},
    {},
    2,
    true};

namespace {

using Target = NamedTarget;

// Thin local names for the shared named-target functions, so get and set read the same names the
// same way.
std::optional<Target> FindTarget(const std::string &name, std::string &error) { return FindNamedTarget(name, error); }
QString Shown(const Target &t, const ProgramState &s) { return ShownNamed(t, s); }
AssignResult Assign(const Target &t, ProgramState &s, const QString &text) { return AssignNamed(t, s, text); }
std::vector<Target> AllTargets() { return AllNamedTargets(); }

// Prints nothing at all, not even the heading, for an empty list. Names are indented by four and
// separated by one space, wrapping before a line would pass 78 columns. For example, at column 70
// a name of 8 characters gives 70 + 1 + 8 = 79, so it starts a new line.
void PrintWrapped(std::ostream &out, const char *heading, const std::vector<std::string_view> &names)
{
    if (names.empty())
        return;
    out << "  " << heading << ":\n";
    std::size_t column = 0;
    for (std::string_view n : names) {
        // The check on column keeps the first name of a line from wrapping, so a name longer than
        // 74 characters stands alone rather than looping.
        if (column && column + 1 + n.size() > 78) {
            out << "\n";
            column = 0;
        }
        out << (column ? " " : "    ") << n;
        // Adds the four-space indent at the start of a line, otherwise the single separating
        // space.
        column += (column ? 1 : 4) + n.size();
    }
    out << "\n";
}

} // namespace

// Copies the whole current language object before switching, so the destructor restores
// everything, not only the language id.
LanguageScope::LanguageScope(LangId id) : saved_(std::make_unique<TAppLang>(TAppLang::instance()))
{
    TAppLang::instance().follow(id);
}

LanguageScope::~LanguageScope() { TAppLang::instance() = *saved_; }

// Accepts only the exact texts 0, 1 and 2, so values like "01" or " 1" get 64; the single digit
// minus '0' gives the id.
int ParseLanguage(const Parsed &p, const char *verb, LangId &language, std::ostream &err)
{
    language = 0;
    if (const auto l = p.options.find("--language"); l != p.options.end()) {
        if (l->second != "0" && l->second != "1" && l->second != "2") {
            err << "vkt410-cli " << verb << ": --language wants 0, 1 or 2, not '" << l->second << "'\n";
            return kExitUsage;
        }
        language = l->second[0] - '0';
    }
    return kExitOk;
}

// The project as the window holds it between Open and Save: the defaults,
// the band limits of the configuration file in use (read, never created),
// and the file loaded over the record as Open loads it.
int OpenProject(const Parsed &p, ProgramState &state, std::ostream &err)
{
    // The one-path form opens the first positional argument, the project that get and set work on.
    return OpenProject(p, p.positionals[0], state, err);
}

int OpenProject(const Parsed &p, const std::string &path, ProgramState &state, std::ostream &err)
{
    const auto config = p.options.find("--config");
    AppConfig settings;
    settings.read(AppConfig::FindPath(config == p.options.end() ? std::string() : config->second,
                                      AppConfig::Folders::Leave));
    // The limits are set before the file is loaded, so the loaded state carries the
    // configuration's limits and not those of NewState.
    state.limits = settings.limits;
    // A radio image (as `image` and `read --image-out` write it) is taken
    // in as a read takes it.
    const ConfigurationLoad r = LoadConfigurationFile(path, state);
    if (!r.opened) {
        err << "vkt410-cli: cannot read " << path << ": " << r.error << "\n";
        return kExitNoInput;
    }
    // Only a project of another size draws a warning, and it does not change the exit code; a
    // radio image is never warned about here.
    if (r.kind == ConfigurationKind::Project && r.fileSize != kRadioDataSize)
        err << "warning: " << path << " is " << r.fileSize << " bytes, not " << kRadioDataSize
            << "; read as the program reads it (" << r.bytesLoaded << " bytes over the record)\n";
    // What the window's refresh itself stores (an unknown group code
    // becomes 0), so a script sees the record as the window has it.
    RefreshStores(state.data);
    // Returning 0 is kExitOk.
    return 0;
}

// The four kinds are printed in a fixed order, each from its own pass over AllFields; a field of
// any other kind is not listed.
void PrintFieldNames(std::ostream &out)
{
    out << "\nControls, in page order:\n";
    const std::pair<FieldKind, const char *> kinds[] = {
        {FieldKind::List, "lists (an item text, #N or empty)"},
        {FieldKind::Check, "check boxes (1 or 0)"},
        {FieldKind::Radio, "radio buttons (1)"},
        {FieldKind::Edit, "edit fields and tone lists (a typed text)"},
    };
    for (const auto &[kind, heading] : kinds) {
        std::vector<std::string_view> names;
        for (const Field &f : AllFields())
            if (f.kind == kind)
                names.push_back(f.name);
        PrintWrapped(out, heading, names);
    }
    out << "Grids, a cell written GRID[ROW][COLUMN]:\n";
    std::size_t width = 0;
    // A first pass finds the longest grid name so that the row and column ranges line up in one
    // column.
    for (const GridCells &g : AllGrids())
        width = std::max(width, g.name.size());
    for (const GridCells &g : AllGrids())
        out << "    " << std::left << std::setw(int(width)) << g.name << std::right << "  rows 1 to " << g.rows - 1
            << ", columns 1 to " << g.columns - 1 << "\n";
}

// Every name is resolved before the project is opened, so a wrong name stops with 64 without
// reading the file. Names are printed in the order given, and a repeated name is printed each
// time.
int CmdGet(const Parsed &p, std::ostream &out, std::ostream &err)
{
    LangId language = 0;
    if (int rc = ParseLanguage(p, "get", language, err))
        return rc;

    std::vector<Target> targets;
    if (p.positionals.size() == 1)
        targets = AllTargets();
    for (std::size_t i = 1; i < p.positionals.size(); ++i) {
        const std::string &name = p.positionals[i];
        // Grids are looked up first, so a grid's bare name expands to all its cells, row by row,
        // instead of going to FindTarget.
        if (const GridCells *g = FindGrid(name)) { // a whole grid
            for (int row = 1; row < g->rows; ++row)
                for (int column = 1; column < g->columns; ++column)
                    targets.push_back({CellName(*g, row, column), nullptr, g, row, column});
            continue;
        }
        std::string error;
        const std::optional<Target> t = FindTarget(name, error);
        if (!t) {
            err << "vkt410-cli get: " << error << "\n";
            return kExitUsage;
        }
        targets.push_back(*t);
    }

    auto state = NewState();
    if (int rc = OpenProject(p, *state, err))
        return rc;
    // Set after opening, so it governs only the shown texts and labels that are printed.
    const LanguageScope scope(language);
    const bool labels = p.flags.count("--labels") != 0;
    for (const Target &t : targets) {
        out << t.name;
        if (labels)
            out << " (" << NameLabel(t.name).toStdString() << ")";
        out << " = " << Shown(t, *state).toStdString() << "\n";
    }
    return kExitOk;
}

// All assignments are parsed and resolved before the project is opened. Each one is split at its
// first '=', so TEXT may itself contain '=', and an empty TEXT is kept. They are applied in order,
// so a later one for the same name wins, and any failure returns before Save, leaving no output
// file.
int CmdSet(const Parsed &p, std::ostream &out, std::ostream &err)
{
    struct Assignment {
        Target target;
        QString text;
    };
    std::vector<Assignment> assignments;
    for (std::size_t i = 1; i < p.positionals.size(); ++i) {
        const std::string &a = p.positionals[i];
        const std::size_t eq = a.find('=');
        // Both a missing '=' and an empty NAME (the '=' first) are rejected.
        if (eq == std::string::npos || eq == 0) {
            err << "vkt410-cli set: '" << a << "' is not NAME=TEXT\n";
            return kExitUsage;
        }
        std::string error;
        std::optional<Target> t = FindTarget(a.substr(0, eq), error);
        if (!t) {
            err << "vkt410-cli set: " << error << "\n";
            return kExitUsage;
        }
        assignments.push_back({std::move(*t), QString::fromStdString(a.substr(eq + 1))});
    }

    auto state = NewState();
    if (int rc = OpenProject(p, *state, err))
        return rc;
    // Each assignment is one step of the project, as in the window.
    auto project = std::make_unique<Project>(*state);
    {
        // Always English while typing, because list items are matched as the English interface
        // shows them; set takes no --language.
        const LanguageScope scope(0);
        for (const Assignment &a : assignments) {
            // Each edit step is named after its target, and the lambda returns the assignment's
            // result for the check below.
            const AssignResult r =
                project->edit(a.target.name, [&](ProgramState &s) { return Assign(a.target, s, a.text); });
            if (!r.ok) {
                err << "vkt410-cli set: " << a.target.name << ": " << r.error.toStdString()
                    << " (nothing was written)\n";
                // Returning here also ends the scope, so the previous language texts are back
                // before the caller continues.
                return kExitUsage;
            }
        }
    }
    const std::string &path = p.options.at("-o");
    // Saves the whole record after all steps succeeded; a failing Save's exit code is returned
    // without the "wrote" line.
    if (int rc = Save(path, &project->data(), sizeof project->data(), err))
        return rc;
    out << "wrote " << path << "\n";
    return kExitOk;
}

} // namespace vkt::cli
