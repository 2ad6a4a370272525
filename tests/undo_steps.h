// Random sequences of project steps, and the rules undo and redo must keep
// over them.
//
// Each step is applied through the project document exactly as the window
// and vkt410-cli apply it, with the same functions: a control of the table
// of fields (AssignText), a cell of any grid (its `assign`), a batch set
// (ApplyBatchSet), what the offset table and password windows store, a
// paste of channel rows (PasteChannelRows), a CSV import
// (ImportChannelsCsv), New (SetDefaultData, then `replace`), Open (the
// file's bytes over the record, then `replaceData`) and a read from the
// radio (an image through SetDataToSoftware, then `replace`). The texts are
// drawn from the items and shown texts of the controls and cells, from
// plausible values and from junk. Undo and redo are mixed in, and after
// every action the project must hold exactly the state a plain stack of
// states predicts.
//
// Used by the GoogleTest suite (choices from a seeded generator) and by the
// libFuzzer target fuzz_undo (choices from the fuzzer's input). Needs the
// data and localisation layers only.
#pragma once

#include "channel_csv.h"
#include "channel_csv_texts.h"
#include "channel_edit.h"
#include "channel_rows.h"
#include "codecs.h"
#include "codeplug.h"
#include "field_texts.h"
#include "fields.h"
#include "five_tone.h"
#include "localisation.h"
#include "offset_table.h"
#include "password_text.h"
#include "project.h"
#include "two_tone.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vkt::undo_steps {

// Where the choices come from.
class Choices {
public:
    virtual ~Choices() = default;
    // A number 0..n-1 (n > 0).
    virtual std::uint32_t below(std::uint32_t n) = 0;
    // Up to `max` raw bytes.
    virtual std::string bytes(std::size_t max) = 0;
    // No more choices to make (the fuzzer's input is used up).
    virtual bool exhausted() const { return false; }

    bool oneIn(std::uint32_t n) { return below(n) == 0; }
    std::uint32_t any32() { return (below(1u << 16) << 16) | below(1u << 16); }
};

inline bool SameState(const ProgramState &a, const ProgramState &b)
{
    return std::memcmp(&a.data, &b.data, sizeof a.data) == 0 &&
           std::memcmp(&a.adjustment, &b.adjustment, sizeof a.adjustment) == 0 && a.limits == b.limits &&
           std::memcmp(&a.identity, &b.identity, sizeof a.identity) == 0 && a.image.bytes == b.image.bytes;
}

inline bool SameData(const RadioData &a, const RadioData &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Configurations the texts are taken from: the defaults, a few channels
// with names and tones, and one decoded from a shaken radio image.
class Sources {
public:
    explicit Sources(Choices &c)
    {
        auto defaults = std::make_unique<ProgramState>();
        SetDefaultAll(*defaults);
        auto sample = std::make_unique<ProgramState>(*defaults);
        for (int ch : {1, 2, 17, 100, 239, 240})
            MakeNewChannel(sample->data, ch, 145000000 + 12500u * std::uint32_t(ch), sample->limits);
        MakeNewChannel(sample->data, 3, 438500000, sample->limits);
        std::memcpy(sample->data.channels[17].name, "REPEAT", 6);
        sample->data.channels[1].encodeType = kToneDcsI;
        sample->data.channels[1].encodeCode = 0x2813;
        sample->data.channels[240].decodeType = kToneCtcss;
        sample->data.channels[240].decodeCode = 885;
        auto shaken = std::make_unique<ProgramState>(*sample);
        shaken->image = ImageOf(*sample);
        for (int i = 0; i < 64; ++i)
            shaken->image.bytes[c.below(0x4520)] = std::uint8_t(c.below(256));
        SetDataToSoftware(shaken->image, shaken->data, shaken->limits, shaken->identity);
        RecomputeMaxOffsets(shaken->limits);
        states.push_back(std::move(defaults));
        states.push_back(std::move(sample));
        states.push_back(std::move(shaken));
    }

    static CodeplugImage ImageOf(const ProgramState &s)
    {
        CodeplugImage image{};
        RadioData data = s.data; // the write stores entry numbers into it
        std::uint8_t next = 0;
        GetDataForWrite(data, s.limits, image, ClockTime{2026, 12, 13, 4, 30}, [&] { return next++; });
        return image;
    }

    const ProgramState &pick(Choices &c, const ProgramState &current) const
    {
        const std::uint32_t i = c.below(std::uint32_t(states.size()) + 1);
        return i < states.size() ? *states[i] : current;
    }

    std::vector<std::unique_ptr<ProgramState>> states;
};

// Texts a user might type, or paste by mistake.
inline QString PlausibleText(Choices &c, const BandLimits &limits)
{
    static const char *const kSamples[] = {
        "",       "0",       "1",        "5",         "12",        "99",       "145.5",     "145.125",
        "438.5",  "446.00625", "136",    "174.0",     "470",       "0.6",      "600",       "1.5",
        "88.5",   "D023N",   "d754i",    "OFF",       "ON",        "ABC",      "123",       "*#",
        "A1B2",   "1750",    "#3",       "#0",        "#99",       "12345678", "FFFF",      "abc",
        "测试",   "電台",    "9999999999", ".",       "..",        "1.2.3",    "-5",        " 145.5 ",
        "\t",     "100.5",   "108",      "531642",    "0.0001",    "254.1",    "5.00",      "25.0",
    };
    switch (c.below(5)) {
    case 0: return QString::fromUtf8(kSamples[c.below(std::size(kSamples))]);
    case 1: return QString::fromStdString(ToneTexts()[c.below(kToneTextCount)]);
    case 2: {
        const bool uhf = c.oneIn(2);
        const std::uint32_t lo = uhf ? limits.uhfRxMin : limits.vhfRxMin;
        const std::uint32_t hi = uhf ? limits.uhfRxMax : limits.vhfRxMax;
        const std::uint32_t span = hi > lo ? hi - lo : 1;
        return QString::fromStdString(ChannelFreqText(lo + c.below(std::min<std::uint32_t>(span, 1u << 30))));
    }
    case 3: return QString::number(c.below(100000));
    default: return QString::fromUtf8(c.bytes(24)); // junk
    }
}

// ---- the steps ---------------------------------------------------------------------

inline void FieldStep(Project &p, Choices &c, const Sources &sources)
{
    const auto fields = AllFields();
    const Field &f = fields[c.below(std::uint32_t(fields.size()))];
    QString text;
    switch (f.kind) {
    case FieldKind::List: {
        const QStringList items = FieldItemTexts(f, p.data());
        const std::uint32_t how = c.below(4);
        if (how == 0 && !items.isEmpty())
            text = items[qsizetype(c.below(std::uint32_t(items.size())))];
        else if (how == 1)
            text = QLatin1Char('#') + QString::number(int(c.below(std::uint32_t(items.size()) + 3)) - 1);
        else if (how == 2)
            text = ShownText(f, sources.pick(c, p.state()));
        else
            text = PlausibleText(c, p.state().limits);
        break;
    }
    case FieldKind::Check: text = c.oneIn(2) ? QStringLiteral("1") : QStringLiteral("0"); break;
    case FieldKind::Radio: text = QStringLiteral("1"); break;
    case FieldKind::Edit:
        text = c.oneIn(3) ? ShownText(f, sources.pick(c, p.state())) : PlausibleText(c, p.state().limits);
        break;
    }
    p.edit(f.name, [&](ProgramState &s) { return AssignText(f, s, text); });
}

inline void CellStep(Project &p, Choices &c, const Sources &sources)
{
    const auto grids = AllGrids();
    const GridCells &g = grids[c.below(std::uint32_t(grids.size()))];
    const int row = 1 + int(c.below(std::uint32_t(g.rows - 1)));
    const int column = 1 + int(c.below(std::uint32_t(g.columns - 1)));
    QString text;
    switch (c.below(4)) {
    case 0: // what another cell of the column shows: list items, tones, names
        text = g.shown(sources.pick(c, p.state()), 1 + int(c.below(std::uint32_t(g.rows - 1))), column);
        break;
    case 1:
        if (&g == &kChannelGridCells && column >= kColPower && column <= kColSignalNumber) {
            const QStringList items = ChannelListItems(column, c.below(4));
            if (!items.isEmpty()) {
                text = items[qsizetype(c.below(std::uint32_t(items.size())))];
                break;
            }
        }
        text = QLatin1Char('#') + QString::number(c.below(12));
        break;
    case 2: text = g.shown(p.state(), row, column); break; // what it shows already
    default: text = PlausibleText(c, p.state().limits); break;
    }
    const std::string name = std::string(g.name) + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
    // The cells that change when clicked are clicked as the pages click them.
    if (&g == &kTwoToneSystemGridCells && SystemCellToggles(column) && c.oneIn(2)) {
        p.edit(name, [&](ProgramState &s) { ToggleSystemCell(s.data, row, column); });
        return;
    }
    if (&g == &kFiveToneSystemGridCells && FiveToneSystemCellClicks(column) && c.oneIn(2)) {
        p.edit(name, [&](ProgramState &s) { ClickFiveToneSystemCell(s.data, row, column); });
        return;
    }
    p.edit(name, [&](ProgramState &s) { return g.assign(s, row, column, text); });
}

inline void BatchSetStep(Project &p, Choices &c)
{
    const auto frequency = [&] {
        switch (c.below(3)) {
        case 0: return 144000000u + 2500u * c.below(2000);
        case 1: return 430000000u + 6250u * c.below(4000);
        default: return c.any32();
        }
    };
    BatchSetParams b;
    b.startRx = frequency();
    b.startTx = c.oneIn(4) ? 0 : frequency();
    b.endFreq = frequency();
    b.step = c.oneIn(4) ? c.any32() : 2500u * (1 + c.below(40));
    b.endByChannel = c.oneIn(2);
    b.startChannel = 1 + int(c.below(240));
    b.endChannel = 1 + int(c.below(240));
    b.decode = ToneForListIndex(int(c.below(kToneTextCount)));
    b.encode = ToneForListIndex(int(c.below(kToneTextCount)));
    b.powerIndex = int(c.below(3));
    b.wide = c.oneIn(2);
    b.scanAdd = c.oneIn(2);
    b.busyIndex = int(c.below(3));
    b.scramblingIndex = int(c.below(6));
    p.edit("Batch set", [&](ProgramState &s) { return ApplyBatchSet(s.data, s.limits, b); });
}

// Replaces a few bytes of a text by chosen ones.
inline std::string Shaken(Choices &c, std::string text, int times)
{
    for (int i = 0; i < times && !text.empty(); ++i)
        text[c.below(std::uint32_t(text.size()))] = char(c.below(256));
    return text;
}

inline void PasteStep(Project &p, Choices &c, const Sources &sources)
{
    QString text;
    if (c.oneIn(5)) {
        text = QString::fromUtf8(c.bytes(256));
    } else {
        const int first = 1 + int(c.below(240));
        const int last = std::min(240, first + int(c.below(c.oneIn(8) ? 240 : 8)));
        text = CopyChannelRows(sources.pick(c, p.state()).data, first, last);
        if (c.oneIn(3))
            text = QString::fromUtf8(Shaken(c, text.toStdString(), 1 + int(c.below(6))));
        if (c.oneIn(4)) // without the heading line
            text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
    }
    const int at = 1 + int(c.below(240));
    p.edit("Paste", [&](ProgramState &s) { return PasteChannelRows(s, at, text); });
}

inline void ImportStep(Project &p, Choices &c, const Sources &sources)
{
    std::string text;
    if (c.oneIn(5))
        text = c.bytes(512);
    else {
        text = ExportChannelsCsv(sources.pick(c, p.state()).data, GbkNames());
        if (c.oneIn(3))
            text = Shaken(c, text, 1 + int(c.below(8)));
    }
    const CsvImportMode mode = c.oneIn(2) ? CsvImportMode::Merge : CsvImportMode::Replace;
    p.edit("Import channels", [&](ProgramState &s) { return ImportChannelsCsv(s.data, s.limits, text, mode, GbkNames()); });
}

// What the service windows of the record store at once: the offset
// table's defaults and its unused rows emptied, the two passwords and the
// write-new-password box.
inline void DialogStep(Project &p, Choices &c)
{
    switch (c.below(5)) {
    case 0: p.edit("bAutoOffser_Default", [](ProgramState &s) { RestoreDefaultOffsets(s.data, s.limits); }); break;
    case 1: p.edit("sgAutoOffset", [](ProgramState &s) { ClearUnusedOffsetRows(s.data); }); break;
    case 2: {
        const std::string bytes = c.bytes(12);
        p.edit("Password", [&](ProgramState &s) { StorePasswordField(s.data.accessPassword, bytes); });
        break;
    }
    case 3: {
        const std::string bytes = c.bytes(12);
        p.edit("New password", [&](ProgramState &s) { StorePasswordField(s.data.radioPassword, bytes); });
        break;
    }
    default: {
        const bool on = c.oneIn(2);
        p.edit("Write with new password", [on](ProgramState &s) { s.data.writeNewPassword = on ? 1 : 0; });
        break;
    }
    }
}

inline void NewStep(Project &p)
{
    auto next = std::make_unique<ProgramState>(p.state());
    SetDefaultData(next->data, next->identity, next->limits);
    p.replace(*next, "New");
}

// A project file's bytes over the record: a whole file, a short one (its
// bytes only), or one of junk.
inline void OpenStep(Project &p, Choices &c, const Sources &sources)
{
    auto loaded = std::make_unique<RadioData>(p.data());
    auto *bytes = reinterpret_cast<std::uint8_t *>(loaded.get());
    switch (c.below(3)) {
    case 0: {
        *loaded = sources.pick(c, p.state()).data;
        for (int i = 0, n = int(c.below(16)); i < n; ++i)
            bytes[c.below(kRadioDataSize)] = std::uint8_t(c.below(256));
        break;
    }
    case 1: {
        const std::string file = c.bytes(512);
        std::memcpy(bytes, file.data(), std::min(file.size(), kRadioDataSize));
        break;
    }
    default:
        for (std::size_t i = 0; i < kRadioDataSize; ++i)
            bytes[i] = std::uint8_t(c.below(256));
        break;
    }
    p.replaceData(*loaded, "Open");
}

// A read: the image a radio sends (one written from a configuration, a
// few bytes changed), decoded as a successful read decodes it.
inline void ReadStep(Project &p, Choices &c, const Sources &sources)
{
    auto job = std::make_unique<ProgramState>(p.state());
    job->image = Sources::ImageOf(sources.pick(c, p.state()));
    for (int i = 0, n = int(c.below(32)); i < n; ++i)
        job->image.bytes[c.below(0x4520)] = std::uint8_t(c.below(256));
    SetDataToSoftware(job->image, job->data, job->limits, job->identity);
    p.replace(*job, "Read from radio");
}

// ---- the run -------------------------------------------------------------------------

enum class StepKind : std::uint8_t { Field, Cell, Dialog, BatchSet, Paste, Import, New, Open, Read };
inline constexpr std::size_t kStepKinds = 9;

// What the project must hold after each action: the states of a stack.
class UndoModel {
public:
    explicit UndoModel(Project &p) : p_(p)
    {
        states_.push_back(std::make_unique<ProgramState>(p.state()));
        observer_ = p_.observe([this](const ProjectChange &change) {
            told_ = true;
            ranges_ = change.ranges;
        });
    }
    ~UndoModel() { p_.unobserve(observer_); }
    UndoModel(const UndoModel &) = delete;
    UndoModel &operator=(const UndoModel &) = delete;

    // One action; returns the rule it broke, or an empty text.
    std::string act(Choices &c, const Sources &sources)
    {
        const std::uint32_t what = c.below(20);
        if (what < 3)
            return undo();
        if (what < 5)
            return redo();
        return step(c, sources);
    }

    std::string step(Choices &c, const Sources &sources)
    {
        const auto before = std::make_unique<ProgramState>(p_.state());
        const std::size_t history = p_.historySize();
        const bool couldRedo = p_.canRedo();
        told_ = false;
        const std::uint32_t pick = c.below(41);
        const StepKind kind = pick < 16   ? StepKind::Field
                              : pick < 32 ? StepKind::Cell
                              : pick < 33 ? StepKind::Dialog
                              : pick < 35 ? StepKind::BatchSet
                              : pick < 37 ? StepKind::Paste
                              : pick < 38 ? StepKind::Import
                              : pick < 39 ? StepKind::New
                              : pick < 40 ? StepKind::Open
                                          : StepKind::Read;
        switch (kind) {
        case StepKind::Field: FieldStep(p_, c, sources); break;
        case StepKind::Cell: CellStep(p_, c, sources); break;
        case StepKind::Dialog: DialogStep(p_, c); break;
        case StepKind::BatchSet: BatchSetStep(p_, c); break;
        case StepKind::Paste: PasteStep(p_, c, sources); break;
        case StepKind::Import: ImportStep(p_, c, sources); break;
        case StepKind::New: NewStep(p_); break;
        case StepKind::Open: OpenStep(p_, c, sources); break;
        case StepKind::Read: ReadStep(p_, c, sources); break;
        }
        const bool replaced = kind == StepKind::New || kind == StepKind::Open || kind == StepKind::Read;
        // A step that stores nothing keeps no history and tells nobody: an
        // edit that leaves the record as it was, a replace by the state held.
        if (replaced ? SameState(*before, p_.state()) : SameData(before->data, p_.data())) {
            if (!SameState(*before, p_.state()))
                return "an edit changed the state outside the record without keeping a step";
            if (p_.historySize() != history || p_.canRedo() != couldRedo || told_)
                return "a step that stored nothing was kept";
            return {};
        }
        if (!told_ || ranges_ != DifferingRanges(before->data, p_.data()))
            return "the observers were not told the bytes the step changed";
        states_.resize(at_ + 1);
        states_.push_back(std::make_unique<ProgramState>(p_.state()));
        ++at_;
        ++kept[std::size_t(kind)];
        if (p_.canRedo() || !p_.canUndo())
            return "a new step did not drop the steps undone";
        return {};
    }

    std::string undo()
    {
        const auto before = std::make_unique<RadioData>(p_.data());
        told_ = false;
        const bool done = p_.undo();
        if (done != (at_ > 0))
            return at_ > 0 ? "undo refused with steps to take back" : "undo took back a step that was not there";
        if (!done)
            return {};
        --at_;
        return check(*before, "undo");
    }

    std::string redo()
    {
        const auto before = std::make_unique<RadioData>(p_.data());
        told_ = false;
        const bool done = p_.redo();
        if (done != (at_ + 1 < states_.size()))
            return done ? "redo did a step that was not undone" : "redo refused with steps undone";
        if (!done)
            return {};
        ++at_;
        return check(*before, "redo");
    }

    // Undo to the start and redo to the end; each must give every state
    // of the stack byte for byte.
    std::string unwindAndReplay()
    {
        while (at_ > 0)
            if (std::string e = undo(); !e.empty())
                return e;
        if (p_.canUndo())
            return "undo left steps behind at the start";
        while (at_ + 1 < states_.size())
            if (std::string e = redo(); !e.empty())
                return e;
        if (p_.canRedo())
            return "redo left steps behind at the end";
        return {};
    }

    // Steps kept, by kind (those undone and dropped since included).
    std::array<int, kStepKinds> kept{};
    const ProgramState &start() const { return *states_.front(); }
    const ProgramState &end() const { return *states_.back(); }

private:
    std::string check(const RadioData &before, const char *what)
    {
        if (!SameState(p_.state(), *states_[at_]))
            return std::string(what) + " did not give back the state of step " + std::to_string(at_) + " byte for byte";
        if (!told_ || ranges_ != DifferingRanges(before, p_.data()))
            return std::string("the observers were not told the bytes ") + what + " changed";
        return {};
    }

    Project &p_;
    std::vector<std::unique_ptr<ProgramState>> states_; // [0] the start, [i] after step i
    std::size_t at_ = 0;                                // the state the project holds
    int observer_ = 0;
    bool told_ = false;
    std::vector<ByteRange> ranges_;
};

// Runs up to `actions` actions (steps, undo, redo) and then undoes and
// redoes them all; returns the first rule broken, or an empty text.
inline std::string RunUndoSequence(Project &p, Choices &c, const Sources &sources, int actions)
{
    TAppLang::instance().follow(0); // list items as the English interface shows them, as `set` types them
    UndoModel model(p);
    for (int i = 0; i < actions && !c.exhausted(); ++i)
        if (std::string e = model.act(c, sources); !e.empty())
            return "action " + std::to_string(i) + ": " + e;
    return model.unwindAndReplay();
}

inline std::string RunUndoSequence(Project &p, Choices &c, int actions)
{
    const Sources sources(c);
    return RunUndoSequence(p, c, sources, actions);
}

} // namespace vkt::undo_steps
