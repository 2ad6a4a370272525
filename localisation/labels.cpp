/*
 * Builds the readable names of controls, grid cells and undo steps from the main text table in the
 * active language. A control's label joins three pieces with " · ": the page's tab title
 * (PageTitle), an optional group (GroupTitle) and its own label (OwnLabel). A cell's label joins
 * the grid's context, the row's record (RowPart) and the column heading (CellHeading). NameLabel
 * takes either a field name or a "GRID[ROW][COLUMN]" name and follows the matching path. StepLabel
 * splits a step name at the separator and renders each part as a numbered main-table text or
 * through NameLabel, and every text passes through LabelText.
 */
#include "labels.h"

#include "channel_rows.h"
#include "five_tone.h"
#include "localisation.h"
#include "message_lines.h"
#include "offset_table.h"
#include "string_tables.h"
#include "two_tone.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vkt {

namespace {

// Main-table texts of the labels.
constexpr int kTextChannelRow = kTextChannelStep; // "channel %1"
constexpr int kTextAddressBookRow = 411;          // "Address book %1"
constexpr int kTextMemoryRow = 412;               // "Memory %1"
constexpr int kTextRow = 413;                     // "Row %1"
constexpr int kTextVfo = 414;                     // "VFO %1"
constexpr int kTextDigitRow = 415;                // "Digit %1"
constexpr int kTextNotShown = 416;                // "%1 (not shown)"
constexpr int kTextText = 417;                    // "Text"
constexpr int kTextValue = 418;                   // "Value"
constexpr int kTextWhenEncode = 419;              // "When Encode"
// Texts the window shows.
constexpr int kTextOptionsCaption = 35; // "Optional Features"
constexpr int kTextFrequency = 37;
constexpr int kTextPowerOnPassword = 72; // the check box beside the password
constexpr int kTextScrambling = 73;
constexpr int kTextLogo = 168;
constexpr int kTextFmCaption = 220;
constexpr int kTextFmBound = 223;
constexpr int kText5ToneCaption = 244;
constexpr int kTextFrom = 247;
constexpr int kTextTo = 248;
constexpr int kTextCode = 291;
constexpr int kTextType = 292;
constexpr int kSubPageSystem = 1, kSubPageDecode = 2, kSubPageEncode = 3; // of kTextSubPages

// The separator between all pieces of a label; StepLabel uses it too, so step labels and control
// labels read alike.
const QString kJoin = QStringLiteral(" · ");

// Label returns a text cleaned by LabelText; Numbered also fills its %1, so
// Numbered(kTextMemoryRow, 3) reads "Memory 3".
QString Label(int text) { return LabelText(MainText(text)); }
QString Numbered(int text, int n) { return LabelText(MainText(text)).arg(n); }
// Built from the pointer and the size rather than from a terminating zero, which a string_view
// need not have.
QString FromView(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool Contains(std::span<const Field> fields, const Field &f)
{
    // Fields are matched by name, not by the address of the Field object.
    return std::any_of(fields.begin(), fields.end(), [&](const Field &g) { return g.name == f.name; });
}

bool EndsWith(std::string_view s, std::string_view end)
{
    // The length test comes first, so an `end` longer than `s` gives false instead of an
    // out-of-range substr.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The tab title of the page a control sits on.
QString PageTitle(const Field &f)
{
    // The lists are tried in order; a control in none of the four named lists falls to the options
    // page's caption.
    if (Contains(DtmfFields(), f))
        return QStringLiteral("DTMF");
    if (Contains(TwoToneFields(), f))
        return Label(kText2ToneCaption);
    if (Contains(FiveToneFields(), f))
        return Label(kText5ToneCaption);
    if (Contains(FmFields(), f))
        return Label(kTextFmCaption);
    return Label(kTextOptionsCaption);
}

// The group a control sits in where its page has several alike: the two
// VFOs and the power-on display of the options page.
QString GroupTitle(const Field &f)
{
    // Only options-page controls have groups; any other control gets an empty group, which
    // ControlLabel leaves out.
    if (!Contains(OptionFields(), f))
        return {};
    const std::string_view n = f.name;
    // cbStep has no "_A" suffix but belongs with VFO A; otherwise the suffix picks the letter, so
    // a name ending "_B" reads "VFO B".
    if (n == "cbStep" || EndsWith(n, "_A"))
        return Label(kTextVfo).arg(QLatin1Char('A'));
    if (EndsWith(n, "_B"))
        return Label(kTextVfo).arg(QLatin1Char('B'));
    // The logo and welcome radio buttons and the logo edit all form the power-on display group.
    if (n.starts_with("rLogo") || n.starts_with("rWelcome") || n == "eLogo")
        return Label(kTextLogo);
    return {};
}

// The control's own label: its label text, or for controls without one
// what stands beside them in the window.
QString OwnLabel(const Field &f)
{
    const std::string_view n = f.name;
    // The names below have no label text of their own, or share one, and are given the caption
    // beside them; for example, cbScrFreq reads the scrambling text, " · ", then the frequency
    // text.
    if (n == "ePasswordEdit") // the edit beside the power-on password box
        return Label(kTextPowerOnPassword) + kJoin + Label(kTextValue);
    if (n == "eANI") // captioned "ID" in every language
        return QStringLiteral("ID");
    if (n == "cbScrFreq")
        return Label(kTextScrambling) + kJoin + Label(kTextFrequency);
    if (n == "eLogo")
        return Label(kTextText);
    if (n == "cbD_WhenEncode")
        return Label(kTextWhenEncode);
    if (n == "cbRadio_min") // "FM Bound [from] [to]"
        return Label(kTextFmBound) + kJoin + Label(kTextFrom);
    if (n == "cbRadio_max")
        return Label(kTextFmBound) + kJoin + Label(kTextTo);
    // The two call lists of each signalling page read "Call1" and "Call2".
    if (n == "cbCall_1" || n == "cbCall_1_5T")
        return Label(f.label) + QLatin1Char('1');
    if (n == "cbCall_2" || n == "cbCall_2_5T")
        return Label(f.label) + QLatin1Char('2');
    // Every other control uses its label text; a negative label number means it has none, and the
    // raw name is shown instead.
    return f.label >= 0 ? Label(f.label) : FromView(n);
}

// The label of a cell's row: the record the row holds.
QString RowPart(const GridCells &g, int row)
{
    // Rows count from 1 and are printed as they are. The three signalling sub-page grids take
    // their titles from kTextSubPages by index, so row 3 of sgSystem_5T reads the System title
    // followed by " 3".
    const std::string_view n = g.name;
    if (n == "StringGrid1")
        return Numbered(kTextChannelRow, row);
    if (n == "sgD_AddrBook")
        return Numbered(kTextAddressBookRow, row);
    if (n == "sgFmMemory")
        return Numbered(kTextMemoryRow, row);
    if (n == "sgSystem_2T" || n == "sgSystem_5T")
        return Label(kTextSubPages[kSubPageSystem]) + QLatin1Char(' ') + QString::number(row);
    if (n == "sgDecode_2T" || n == "sgDecode_5T")
        return Label(kTextSubPages[kSubPageDecode]) + QLatin1Char(' ') + QString::number(row);
    if (n == "sgEncode_2T" || n == "sgEncode_5T")
        return Label(kTextSubPages[kSubPageEncode]) + QLatin1Char(' ') + QString::number(row);
    if (n == "sg5Tone_List") {
        // In the five-tone list, two rows hold the tone and gap periods. The other rows are
        // digits: row 1 gives '0', row 11 gives 'A', and the & 15 keeps the index inside the
        // sixteen characters.
        if (row == kTonePeriodRow)
            return Label(kTextTonePeriod);
        if (row == kGapPeriodRow)
            return Label(kTextGapPeriod);
        return LabelText(MainText(kTextDigitRow)).arg(QLatin1Char("0123456789ABCDEF"[(row - 1) & 15]));
    }
    // Grids with no row wording of their own, such as sgAutoOffset and sgOpenMsgDefine, use the
    // generic row text.
    return Numbered(kTextRow, row);
}

// What stands before the row: the page's tab title, or the dialog's caption.
QString GridContext(const GridCells &g)
{
    const std::string_view n = g.name;
    // The channel grid gets no context, because its row text already names the record; CellLabel
    // then leaves out the leading separator as well.
    if (n == "StringGrid1")
        return {}; // "channel 17" says it all
    if (n == "sgD_AddrBook")
        return QStringLiteral("DTMF");
    if (n == "sgFmMemory")
        return Label(kTextFmCaption);
    // The suffix tests come after the exact names, so any "_2T" or "_5T" grid falls under its
    // signalling page; sg5Tone_List has no suffix and is named outright.
    if (n.ends_with("_2T"))
        return Label(kText2ToneCaption);
    if (n.ends_with("_5T") || n == "sg5Tone_List")
        return Label(kText5ToneCaption);
    if (n == "sgAutoOffset")
        return Label(kTextSetAutoOffset);
    if (n == "sgOpenMsgDefine")
        return Label(kTextEnglishOnly);
    return {};
}

// "sgName[17][4]" as its parts; false for anything else.
bool ParseCellName(std::string_view s, std::string_view &grid, int &row, int &column)
{
    // Example: "sgName[17][4]" gives grid "sgName", row 17 and column 4. The grid part must be
    // non-empty and the text must end in ']'.
    const std::size_t open = s.find('[');
    if (open == std::string_view::npos || open == 0 || s.back() != ']')
        return false;
    grid = s.substr(0, open);
    std::string_view rest = s.substr(open);
    int values[2] = {0, 0};
    for (int &v : values) {
        // Each pass needs at least "[d]". from_chars reads the digits, and the checks below reject
        // a sign, a missing number, or a number not followed by ']'.
        if (rest.size() < 3 || rest[0] != '[')
            return false;
        const char *first = rest.data() + 1;
        const char *last = rest.data() + rest.size();
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end == first || end == last || *end != ']' || *first == '-' || *first == '+')
            return false;
        // Skips past the ']', so the second pass starts at the next '['.
        rest = rest.substr(std::size_t(end - rest.data()) + 1);
    }
    row = values[0];
    column = values[1];
    // Anything after the second index, such as a third index, makes the whole name fail.
    return rest.empty();
}

} // namespace

QString LabelText(const QString &text)
{
    // The text is copied because the regex removal edits in place.
    QString t = text;
    // The Chinese form "打开(&O)" keeps its accelerator in parentheses.
    static const QRegularExpression bracketed(QStringLiteral("[(（]&[^)）][)）]"));
    // Parenthesised accelerators in ASCII or full-width brackets are removed first. "打开(&O)" then
    // loses "(&O)" whole instead of keeping "()" after the ampersand pass.
    t.remove(bracketed);
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A single '&' is dropped and the character after it kept; "&&" gives one literal '&'
        // because the index steps over the second one.
        if (t[i] == u'&') {
            if (i + 1 < t.size() && t[i + 1] == u'&')
                out += t[++i];
            continue;
        }
        out += t[i];
    }
    // Example: "&Import channels (CSV)..." becomes "Import channels (CSV)". Only one trailing
    // ellipsis is removed, whether three dots or the single U+2026 character.
    if (out.endsWith(QStringLiteral("...")))
        out.chop(3);
    else if (out.endsWith(QChar(0x2026)))
        out.chop(1);
    // Trimming comes last, so blanks left in front of a removed accelerator or ellipsis go too.
    return out.trimmed();
}

QString ControlLabel(const Field &f)
{
    QString own = OwnLabel(f);
    // A control the window hides keeps its label, but the label is placed in the %1 of the
    // not-shown text.
    if (!f.shown)
        own = LabelText(MainText(kTextNotShown)).arg(own);
    QString label = PageTitle(f);
    // The group is added only when there is one, giving "page · own" or "page · group · own".
    if (const QString group = GroupTitle(f); !group.isEmpty())
        label += kJoin + group;
    return label + kJoin + own;
}

QString CellHeading(const GridCells &g, int column)
{
    const std::string_view n = g.name;
    // Column 0, and any column at or past g.columns, give an empty heading; body columns count
    // from 1.
    if (column < 1 || column >= g.columns)
        return {};
    // A heading recorded in the grid's column table wins; the cases below only name columns whose
    // heading is negative.
    if (const int heading = Column(g, column).heading; heading >= 0)
        return Label(heading);
    // Headings the pages and dialogs write themselves.
    if (n == "sgSystem_2T" && column >= k2tColFirstDecode)
        return Label(kTextDecodeHeading) + QString::number(column - k2tColFirstDecode + 1);
    if (n == "sgSystem_5T" && column >= k5tColFirstDecode)
        return Label(kTextDecodeHeading) + QString::number(column - k5tColFirstDecode + 1);
    // The five-tone list's columns are named after the standards, column 1 being the first entry
    // of kFiveToneStandards; columns past that table fall through.
    if (n == "sg5Tone_List" && column - 1 < int(std::size(kFiveToneStandards)))
        return FromView(kFiveToneStandards[column - 1].name);
    if (n == "sgDecode_5T" || n == "sgEncode_5T")
        return Label(column == 1 ? kTextCode : kTextType);
    // Auto-offset headings join a label text with a fixed suffix from the offset heading table.
    if (n == "sgAutoOffset" && column < kOffsetGridColumns)
        return Label(kOffsetHeadings[column].text) + FromView(kOffsetHeadings[column].suffix);
    // Any column still unnamed is called by its bare number.
    return QString::number(column);
}

QString CellLabel(const GridCells &g, int row, int column)
{
    // Row 0 and column 0 lie outside the body, as do indices at or past the grid's rows and
    // columns.
    if (row < 1 || row >= g.rows || column < 1 || column >= g.columns)
        return {};
    // Example: sgFmMemory row 2 gives the FM caption, " · ", "Memory 2", " · ", then the column
    // heading.
    QString label = GridContext(g);
    if (!label.isEmpty())
        label += kJoin;
    return label + RowPart(g, row) + kJoin + CellHeading(g, column);
}

QString NameLabel(std::string_view getName)
{
    // Fields are tried first. Only a name that is not a field is parsed as a cell, and a badly
    // formed name or an unknown grid gives an empty label.
    if (const Field *f = FindField(getName))
        return ControlLabel(*f);
    std::string_view grid;
    int row = 0, column = 0;
    if (ParseCellName(getName, grid, row, column))
        if (const GridCells *g = FindGrid(grid))
            return CellLabel(*g, row, column);
    return {};
}

std::string TextStepName(int text, std::initializer_list<int> numbers)
{
    // Example: (473, {3, 5}) gives "#473:3,5", and no numbers gives "#169". The first number
    // follows ':', the others follow ','.
    std::string name = '#' + std::to_string(text);
    char lead = ':';
    for (int n : numbers) {
        name += lead + std::to_string(n);
        lead = ',';
    }
    return name;
}

std::string JoinStepName(std::string_view first, std::string_view second)
{
    // StepLabel splits at every separator, so each part is read back as a label of its own.
    return std::string(first) + kStepNameSeparator + std::string(second);
}

QString StepLabel(std::string_view stepName)
{
    QString label;
    std::size_t at = 0;
    // The `<=` lets the part after the last separator, or the whole name when there is no
    // separator, be handled; an empty name gives one empty part.
    while (at <= stepName.size()) {
        std::size_t end = stepName.find(kStepNameSeparator, at);
        if (end == std::string_view::npos)
            end = stepName.size();
        const std::string_view part = stepName.substr(at, end - at);
        QString text;
        int number = -1;
        QList<int> arguments;
        // Only a part that starts with '#' and has at least one more character is tried as a text
        // number.
        if (part.size() > 1 && part[0] == '#') {
            // "#N", or "#N:A,B" for a text with numbers put in its %1, %2.
            const char *p = part.data() + 1, *const end = part.data() + part.size();
            auto r = std::from_chars(p, end, number);
            // The first argument must follow ':' and the later ones ','. The loop stops at the
            // first other character or at a number that fails to parse.
            for (p = r.ptr; r.ec == std::errc() && p < end && (*p == (arguments.isEmpty() ? ':' : ',')); p = r.ptr) {
                int n = 0;
                r = std::from_chars(p + 1, end, n);
                arguments.append(n);
            }
            // Leftover characters, a failed number, or a number outside the main table turn the
            // part back into an ordinary name.
            if (r.ec != std::errc() || p != end || number < 0 || number >= detail::kMainTable.count)
                number = -1;
        }
        if (number >= 0) {
            text = LabelText(MainText(number));
            // Each arg fills the lowest remaining %n marker, so "#473:3,5" puts 3 in %1 and 5 in
            // %2.
            for (int n : arguments)
                text = text.arg(n);
        } else
            text = NameLabel(part);
        if (text.isEmpty())
            text = FromView(part);
        // The separator is added only between two non-empty pieces, so an empty part from a
        // doubled or trailing separator adds nothing.
        if (!label.isEmpty() && !text.isEmpty())
            label += kJoin;
        label += text;
        // Here `end` is the separator's position, because the inner pointer of that name ended
        // with its block. The next part starts just after it; at the end of the name this goes
        // past the size and stops the loop.
        at = end + 1;
    }
    return label;
}

} // namespace vkt
