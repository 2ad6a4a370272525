// vkt410-cli diff: two configurations compared control by control, as the
// window's compare does.
#include "cli_internal.h"

#include "record_compare.h"

#include <ostream>

namespace vkt::cli {

// Exactly two positional arguments, A then B, both opened with the same --config.
const Verb kDiffVerb = {
    "diff",
    "usage: vkt410-cli diff A B [--language 0|1|2] [--labels] [--config FILE]\n"
    "Compares two configurations, each a project (.Dvf) or a radio memory image\n"
    "(as `image` and `read --image-out` write it), as the window shows them: one line\n"
    "'NAME: OLD -> NEW' for every control or grid cell that shows differently, in\n"
    "get's names and texts, then one line for every run of record bytes that differs\n"
    "but that no control or cell shows ('record 0x4939-0x493B: OLD -> NEW', bytes in\n"
    "hexadecimal), so two different records never compare as equal.\n"
    "Exit code 0 when the records are equal, 1 when they differ.\n"
    "  --language  the language of the texts (0 English, the default; 1 Simplified\n"
    "              Chinese; 2 Traditional Chinese)\n"
    "  --labels    each name followed by its label in that language\n"
    "  --config    the configuration file whose band limits a project is shown with\n"
    "              (as for get)\n",
    {"--language", "--config"},
    {"--labels"},
    2};

// A is opened before B, so when both fail only A's message and exit code are seen.
int CmdDiff(const Parsed &p, std::ostream &out, std::ostream &err)
{
    int language = 0;
    if (int rc = ParseLanguage(p, "diff", language, err))
        return rc;
    // Each side gets its own fresh state, so loading or refreshing one cannot affect the other.
    auto a = NewState(), b = NewState();
    if (int rc = OpenProject(p, p.positionals[0], *a, err))
        return rc;
    if (int rc = OpenProject(p, p.positionals[1], *b, err))
        return rc;

    // Set before the comparison, so the before and after texts come out in the chosen language,
    // the same way get shows them.
    const LanguageScope scope(language);
    const RecordComparison c = CompareStates(*a, *b);
    const bool labels = p.flags.count("--labels") > 0;
    // Differences that a control or cell shows are printed first, then the byte runs that none of
    // them shows.
    for (const ShownDifference &d : c.shown) {
        out << d.control.name();
        if (labels)
            out << " (" << ControlLabelText(d.control).toStdString() << ")";
        out << ": " << d.before.toStdString() << " -> " << d.after.toStdString() << "\n";
    }
    for (const ByteRange &r : c.unshown)
        out << "record " << RangeText(r) << ": " << RangeBytesText(a->data, r) << " -> "
            << RangeBytesText(b->data, r) << "\n";
    // Only equal() decides the exit code; output can be empty and still end in 1 if equal() is
    // false.
    return c.equal() ? kExitOk : kExitDiffers;
}

} // namespace vkt::cli
