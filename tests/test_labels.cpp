// Labels of controls and cells, and the names of steps as the window shows
// them.
#include "labels.h"
#include "localisation.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <cstdint>
#include <string>

namespace vkt {
namespace {

constexpr std::uint8_t kLanguages[] = {TAppLang::English, TAppLang::Simplified, TAppLang::Traditional};

// Sets the application-wide language for as long as it lives and puts the earlier one back when
// destroyed, so a test using it leaves the language as it found it.
class Language {
public:
    explicit Language(std::uint8_t type) : before_(TAppLang::instance().langType())
    {
        TAppLang::instance().fSetLangType(type);
    }
    ~Language() { TAppLang::instance().fSetLangType(before_); }

private:
    // The language that was active when this object was built.
    std::uint8_t before_;
};

// Builds a cell name in the form NameLabel reads; grid "StringGrid1", row 17, column 4 gives
// "StringGrid1[17][4]".
std::string CellName(const GridCells &g, int row, int column)
{
    return std::string(g.name) + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

// Every control and every body cell, in all three languages: a label that
// is not empty, carries no mnemonic, is what NameLabel gives for its `get`
// name, and names nothing else in that language.
TEST(Labels, EveryControlAndCellHasItsOwnLabelInEveryLanguage)
{
    for (std::uint8_t lang : kLanguages) {
        // One object per pass of the loop, so the earlier language is restored at the end of each
        // pass, before the next language is set.
        const Language use(lang);
        // Maps each label seen so far to the name that first used it; it starts empty for every
        // language because labels need only be distinct within one language.
        QHash<QString, std::string> owner;
        auto check = [&](const std::string &name, const QString &label) {
            // The label must not be blank after trimming; this is an ASSERT, so a blank label ends
            // this call before it is recorded in owner or checked further.
            ASSERT_FALSE(label.trimmed().isEmpty()) << name << " in language " << int(lang);
            EXPECT_FALSE(label.contains(u'&')) << name << ": " << label.toStdString();
            EXPECT_EQ(NameLabel(name), label) << name;
            const auto at = owner.constFind(label);
            // The streamed message is built only when the expectation fails, that is when the
            // label was found, so at.value() is read only for a real entry.
            EXPECT_TRUE(at == owner.cend()) << name << " and " << at.value() << " are both \"" << label.toStdString()
                                            << "\"";
            owner.insert(label, name);
        };
        for (const Field &f : AllFields())
            check(std::string(f.name), ControlLabel(f));
        // Rows and columns start at 1 because row 0 and column 0 are not body cells, and the
        // names-outside test expects them to have no label.
        for (const GridCells &g : AllGrids())
            for (int r = 1; r < g.rows; ++r)
                for (int c = 1; c < g.columns; ++c)
                    check(CellName(g, r, c), CellLabel(g, r, c));
    }
}

// Exact texts that NameLabel gives, " · " separators included; the same name reads differently in
// each language, so each case sets its own.
TEST(Labels, ReadAsTheWindowShowsThem)
{
    struct Case {
        std::uint8_t lang;
        const char *name;
        const char *label;
    };
    const Case cases[] = {
        {TAppLang::English, "StringGrid1[17][4]", "channel 17 · QT/DQT Enc"},
        {TAppLang::Simplified, "StringGrid1[17][4]", "信道 17 · 发射亚音"},
        {TAppLang::English, "cbGroupCode", "DTMF · Group Code"},
        {TAppLang::English, "sgSystem_5T[3][4]", "5Tone · System 3 · Id"},
        {TAppLang::Traditional, "sgSystem_5T[3][4]", "5音 · 系統 3 · ID"},
        {TAppLang::English, "eFr_Freq_B", "Optional Features · VFO B · Frequency"},
        {TAppLang::English, "cbStep", "Optional Features · VFO A · Step"},
        {TAppLang::English, "cbSQL", "Optional Features · SQL"},
        {TAppLang::English, "cSaving", "Optional Features · Batt.Saver (not shown)"},
        {TAppLang::English, "cbRadio_max", "FM · FM Bound · To"},
        {TAppLang::English, "sgSystem_2T[2][12]", "2Tone · System 2 · De-3"},
        {TAppLang::English, "sg5Tone_List[11][3]", "5Tone · Digit A · PZVEI"},
        {TAppLang::English, "sg5Tone_List[17][1]", "5Tone · Tone Prd(ms) · ZVZI1"},
        {TAppLang::English, "sgAutoOffset[16][4]", "Set AutoOffset · Row 16 · Offset Freq (MHz)"},
        {TAppLang::English, "sgD_AddrBook[30][2]", "DTMF · Address book 30 · Digit"},
        {TAppLang::English, "sgFmMemory[20][1]", "FM · Memory 20 · Frequency"},
    };
    for (const Case &c : cases) {
        const Language use(c.lang);
        EXPECT_EQ(NameLabel(c.name), QString::fromUtf8(c.label)) << c.name;
    }
}

TEST(Labels, NamesOutsideTheTablesHaveNone)
{
    // Names that must give no label: empty or unknown names, a grid name without both indices or
    // with a third, indices out of range (row 0 or 241, column 0 or 12 of StringGrid1), a signed
    // index, trailing text, and an eleven-digit index.
    for (const char *name : {"", "cbNothing", "StringGrid1", "StringGrid1[0][1]", "StringGrid1[241][1]",
                             "StringGrid1[1][12]", "StringGrid1[1][0]", "StringGrid1[-1][1]", "StringGrid1[+1][1]",
                             "StringGrid1[1][1]x", "StringGrid1[1]", "StringGrid1[1][1][1]", "[1][1]",
                             "sgNothing[1][1]", "StringGrid1[99999999999][1]"})
        EXPECT_TRUE(NameLabel(name).isEmpty()) << name;
}

// LabelText drops a single '&', reads "&&" as one '&', removes a bracketed accelerator such as
// "(&O)" and a trailing "..." or "…", then drops trailing blanks, so "trailing &" loses its '&'
// and then its space.
TEST(Labels, MnemonicsAndEllipsesAreDropped)
{
    struct Case {
        const char *text;
        const char *label;
    };
    const Case cases[] = {
        {"&Open", "Open"},          {"打开(&O)", "打开"},   {"Save &as...", "Save as"},
        {"Tom && Jerry", "Tom & Jerry"}, {"导入信道 (CSV)(&I)...", "导入信道 (CSV)"}, {"Ring\u2026", "Ring"},
        {"trailing &", "trailing"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LabelText(QString::fromUtf8(c.text)), QString::fromUtf8(c.label)) << c.text;
}

// A step's name does not depend on the language; what it reads does.
TEST(Labels, StepNamesReadInTheCurrentLanguage)
{
    struct Case {
        std::string step;
        const char *english;
        const char *simplified;
    };
    // Step names built by TextStepName or JoinStepName, or a control or cell name; StepLabel reads
    // each one in the language that is active when it is called.
    const Case cases[] = {
        {TextStepName(169), "Batch Set", "批量设置"},
        {TextStepName(3), "Open", "打开"},
        {TextStepName(366), "Import channels (CSV)", "导入信道 (CSV)"},
        {"StringGrid1[17][1]", "channel 17 · RX Freq.", "信道 17 · 接收频率"},
        {"cbSQL", "Optional Features · SQL", "可选功能 · 静噪等级"},
        {JoinStepName(TextStepName(246), TextStepName(334)), "Set AutoOffset · Default", "设置自动中继频差 · 默认"},
        // A text with numbers put in.
        {TextStepName(473, {3, 5}), "Delete channels 3 to 5", "删除信道 3 至 5"},
        // Anything else reads as it is.
        {"rows 3 to 5", "rows 3 to 5", "rows 3 to 5"},
        {"#700", "#700", "#700"},
        {"#-1", "#-1", "#-1"},
        {"#473:3,", "#473:3,", "#473:3,"},
        {"#473;3", "#473;3", "#473;3"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        {
            // This block ends before Simplified is set, so the second Language saves the original
            // language rather than English, and each one can be named use.
            const Language use(TAppLang::English);
            EXPECT_EQ(StepLabel(c.step), QString::fromUtf8(c.english)) << c.step;
        }
        const Language use(TAppLang::Simplified);
        EXPECT_EQ(StepLabel(c.step), QString::fromUtf8(c.simplified)) << c.step;
    }
}

} // namespace
} // namespace vkt
