/*
 * Runs the vkt410-cli commands. Run takes the first argument as the verb and finds its entry in
 * kCommands, and ParseArgs checks the remaining arguments against that verb's option and argument
 * rules. The resulting Parsed, together with the output and error streams, goes to the entry's
 * handler, and the handler's exit code is returned. The handlers in this file all work on a
 * ProgramState from NewState. They load a project over its defaults with LoadProject, convert
 * between project and radio image with GetDataForWrite or SetDataToSoftware, and store results
 * through Save. Each step's nonzero code is returned at once.
 */
#include "cli.h"
#include "cli_internal.h"

#include "codecs.h"
#include "codeplug.h"
#include "exchange.h"
#include "file_io.h"
#include "program_state.h"
#include "project_file.h"
#include "text_codec.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

namespace vkt::cli {

// The new verb takes -o with a value and no file argument, and ParseArgs then requires -o to be
// given.
const Verb kNewVerb = {
    "new",
    "usage: vkt410-cli new -o FILE.Dvf\n"
    "Writes the project of a new configuration, as the program starts with it.\n",
    {"-o"},
    {},
    0};

const Verb kImageVerb = {
    "image",
    "usage: vkt410-cli image FILE.Dvf -o IMAGE.bin [--clock YYYY-MM-DDTHH:MM] [--seed N]\n"
    "Loads the project as the program does, builds the radio image with the default\n"
    "band limits and writes image bytes 0x0000-0x451F (17696 bytes).\n"
    "  --clock  date and time stamped as the last programming time (default: now)\n"
    "  --seed   seed for the random bytes of the password block, for repeatable images\n",
    {"-o", "--clock", "--seed"},
    {},
    1};

const Verb kDecodeVerb = {
    "decode",
    "usage: vkt410-cli decode IMAGE.bin -o FILE.Dvf [--base FILE.Dvf]\n"
    "Starts from the default project (or --base), takes the configuration from the\n"
    "radio image, writes the project and prints the band limits and the last\n"
    "programming time the image held. A short image is padded with zeros.\n",
    {"-o", "--base"},
    {},
    1};

const Verb kInfoVerb = {
    "info",
    "usage: vkt410-cli info FILE.Dvf\n"
    "Prints the channels in use, VFO A and B and the main options of a project.\n",
    {},
    {},
    1};

// Parses the arguments after the verb; on error sets `error`.
Parsed ParseArgs(const Verb &verb, const std::vector<std::string> &args, std::string &error)
{
    Parsed p;
    // Starts at index 1 because args[0] is the verb itself, as Run passes the whole argument list.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // Help does not stop the scan, but an error does. For "new --help -x" help is already set
        // when -x fails, so Run prints the help. For "new -x --help" the early return comes first,
        // so Run reports a usage error.
        if (a == "--help" || a == "-h") {
            p.help = true;
        } else if (verb.flagOptions.count(a)) {
            p.flags.insert(a);
        } else if (verb.repeatOptions.count(a)) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return p;
            }
            p.repeated[a].push_back(args[i + 1]);
            // The pre-increment consumes the value, so "-o out.Dvf" never leaves out.Dvf to be
            // taken as a positional argument.
            p.sequence.emplace_back(a, args[++i]);
        } else if (verb.valueOptions.count(a)) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return p;
            }
            // A value option given twice is an error and is never silently overwritten.
            if (p.options.count(a)) {
                error = "option " + a + " given twice";
                return p;
            }
            p.options[a] = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return p;
        } else {
            p.positionals.push_back(a);
        }
    }
    const std::size_t n = p.positionals.size();
    // A verb with morePositionals takes at least `positionals` file arguments, and any other verb
    // takes exactly that many. With 1 required, "info a b" fails only under the exact rule.
    const bool counted = verb.morePositionals ? n >= verb.positionals : n == verb.positionals;
    // When no arguments are required the count can fail only with at least one argument present,
    // so front() has an element to name.
    if (!p.help && !counted)
        error = verb.morePositionals  ? "expected at least " + std::to_string(verb.positionals) + " arguments"
                : verb.positionals == 0 ? "unexpected argument " + p.positionals.front()
                                        : "expected " + std::to_string(verb.positionals) + " file argument";
    // Every verb that accepts -o as a value option must be given it, and the handlers rely on this
    // when they call options.at("-o").
    if (!p.help && error.empty() && verb.valueOptions.count("-o") && !p.options.count("-o"))
        error = "missing -o FILE";
    return p;
}

// Accepts only a non-empty string of decimal digits that from_chars consumes to its end, so "12x",
// "+5", "-1" and " 7" are all rejected.
bool ParseUint(const std::string &s, unsigned long long &v)
{
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && ptr == s.data() + s.size() && !s.empty();
}

// "YYYY-MM-DDTHH:MM"
bool ParseClock(const std::string &s, ClockTime &c)
{
    // Fixed form with separators at offsets 4, 7, 10 and 13. For example "2026-12-09T12:00" gives
    // year 2026, month 12, day 9, hour 12, minute 0.
    if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':')
        return false;
    unsigned long long y, mo, d, h, mi;
    if (!ParseUint(s.substr(0, 4), y) || !ParseUint(s.substr(5, 2), mo) || !ParseUint(s.substr(8, 2), d) ||
        !ParseUint(s.substr(11, 2), h) || !ParseUint(s.substr(14, 2), mi))
        return false;
    // The four-digit year always fits the 16-bit field. The other parts are range-checked here:
    // month 1-12, day 1-31, hour 0-23, minute 0-59.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59)
        return false;
    c = {static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(mo), static_cast<std::uint8_t>(d),
         static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(mi)};
    return true;
}

// Loads a project over the defaults, as the program's Open does.
int LoadProject(const std::string &path, ProgramState &state, std::ostream &err)
{
    // `state` already holds the defaults, so whatever the file does not cover keeps them.
    const LoadResult r = LoadProjectFile(path, state.data);
    if (!r.opened) {
        err << "vkt410-cli: cannot read " << path << ": " << r.error << "\n";
        return kExitNoInput;
    }
    // A file of the wrong size is still used, and only a warning is printed. Callers test the
    // returned code with `if (int rc = ...)`, so kExitOk must be zero.
    if (r.fileSize != kRadioDataSize)
        err << "warning: " << path << " is " << r.fileSize << " bytes, not " << kRadioDataSize
            << "; read as the program reads it (" << r.bytesLoaded << " bytes over the record)\n";
    return kExitOk;
}

int Save(const std::string &path, const void *bytes, std::size_t size, std::ostream &err)
{
    // The file is written with WriteFileAtomic, and a failure is reported with its error text and
    // the can't-create exit code.
    const FileWriteResult w = WriteFileAtomic(path, bytes, size);
    if (!w.ok) {
        err << "vkt410-cli: cannot write " << path << ": " << w.error << "\n";
        return kExitCantCreate;
    }
    return kExitOk;
}

std::unique_ptr<ProgramState> NewState()
{
    auto state = std::make_unique<ProgramState>();
    SetDefaultAll(*state);
    return state;
}

int CmdNew(const Parsed &p, std::ostream &out, std::ostream &err)
{
    auto state = NewState();
    const std::string &path = p.options.at("-o");
    // The raw bytes of the RadioData record are written as the project. The message then reports
    // kRadioDataSize as the size written.
    if (int rc = Save(path, &state->data, sizeof state->data, err))
        return rc;
    out << "wrote " << path << " (" << kRadioDataSize << " bytes)\n";
    return kExitOk;
}

int CmdImage(const Parsed &p, std::ostream &out, std::ostream &err)
{
    // The programming time stamped into the image defaults to the local clock, and --clock
    // replaces it.
    ClockTime clock = LocalClockNow();
    if (p.options.count("--clock") && !ParseClock(p.options.at("--clock"), clock)) {
        err << "vkt410-cli: --clock wants YYYY-MM-DDTHH:MM, not '" << p.options.at("--clock") << "'\n";
        return kExitUsage;
    }
    RandomByteSource random;
    if (p.options.count("--seed")) {
        unsigned long long seed = 0;
        if (!ParseUint(p.options.at("--seed"), seed)) {
            err << "vkt410-cli: --seed wants a non-negative number, not '" << p.options.at("--seed") << "'\n";
            return kExitUsage;
        }
        // The generator is held through a shared_ptr, so the lambda's const call can advance it
        // and every copy of `random` draws from one sequence. The same --seed therefore always
        // yields the same image bytes.
        auto gen = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(seed));
        random = [gen] { return static_cast<std::uint8_t>((*gen)()); };
    } else {
        // Without --seed the random bytes come from SystemRandomBytes, so two runs on the same
        // project give different images.
        random = SystemRandomBytes();
    }

    auto state = NewState();
    if (int rc = LoadProject(p.positionals[0], *state, err))
        return rc;
    // The image is built from the loaded project and the default band limits NewState set.
    GetDataForWrite(state->data, state->limits, state->image, clock, random);
    const std::string &path = p.options.at("-o");
    // Only the first kConfigImageSize bytes of the image are written, the configuration part named
    // in the verb's help.
    if (int rc = Save(path, state->image.bytes.data(), kConfigImageSize, err))
        return rc;
    out << "wrote " << path << " (" << kConfigImageSize << " bytes)\n";
    return kExitOk;
}

int CmdDecode(const Parsed &p, std::ostream &out, std::ostream &err)
{
    // Without --base the project starts from the defaults, and with it from the given project. In
    // both cases the image then overwrites what it covers.
    auto state = NewState();
    if (p.options.count("--base"))
        if (int rc = LoadProject(p.options.at("--base"), *state, err))
            return rc;

    const std::string &imagePath = p.positionals[0];
    // Reads at most kImageSize bytes, so a longer file is cut there. The two warnings below
    // distinguish the short case from the long one.
    const FileReadResult r = ReadFilePrefix(imagePath, kImageSize);
    if (!r.opened) {
        err << "vkt410-cli: cannot read " << imagePath << ": " << r.error << "\n";
        return kExitNoInput;
    }
    if (r.bytes.size() < kConfigImageSize)
        err << "warning: " << imagePath << " is " << r.fileSize << " bytes, shorter than the " << kConfigImageSize
            << " of a radio image; the rest is taken as zeros\n";
    else if (r.fileSize > kImageSize)
        err << "warning: " << imagePath << " is " << r.fileSize << " bytes; bytes past " << kImageSize
            << " are ignored\n";
    // Only the bytes read are copied over the image, so a short file leaves the rest of the image
    // as NewState made it.
    std::copy(r.bytes.begin(), r.bytes.end(), state->image.bytes.begin());

    // Fills the project, the band limits and the identity (the stamped programming time) from the
    // image. The limits and the time are printed below.
    SetDataToSoftware(state->image, state->data, state->limits, state->identity);
    const std::string &path = p.options.at("-o");
    if (int rc = Save(path, &state->data, sizeof state->data, err))
        return rc;

    const BandLimits &l = state->limits;
    out << "wrote " << path << "\n";
    out << "band limits in the image (MHz):\n";
    out << "  VHF transmit " << ChannelFreqText(l.vhfTxMin) << " - " << ChannelFreqText(l.vhfTxMax) << "\n";
    out << "  VHF receive  " << ChannelFreqText(l.vhfRxMin) << " - " << ChannelFreqText(l.vhfRxMax) << "\n";
    out << "  UHF transmit " << ChannelFreqText(l.uhfTxMin) << " - " << ChannelFreqText(l.uhfTxMax) << "\n";
    out << "  UHF receive  " << ChannelFreqText(l.uhfRxMin) << " - " << ChannelFreqText(l.uhfRxMax) << "\n";
    const IdentityValues &id = state->identity;
    char when[64];
    // Fields are zero-padded, so a stamp of 2026, 12, 9, 12, 0 prints as "2026-12-09 12:00".
    std::snprintf(when, sizeof when, "%04u-%02u-%02u %02u:%02u", unsigned(id.year), unsigned(id.month),
                  unsigned(id.day), unsigned(id.hour), unsigned(id.minute));
    out << "last programmed: " << when << "\n";
    return kExitOk;
}

// Maps the three power codes to words, and any other value gives "?".
const char *PowerText(unsigned v)
{
    switch (v) {
    case kPowerLow: return "Low";
    case kPowerHigh: return "High";
    case kPowerMid: return "Mid";
    default: return "?";
    }
}

// Lookup with a bounds check: an index past the table gives "?" and is never read out of range.
const char *Pick(const char *const *texts, std::size_t n, unsigned v)
{
    return v < n ? texts[v] : "?";
}

// Takes the table's length from the array type, so callers cannot pass a count that does not match
// the table.
template <std::size_t N>
const char *Pick(const char *const (&texts)[N], unsigned v)
{
    return Pick(texts, N, v);
}

// The column widths match the headings CmdInfo prints. withTx is false for the VFO rows, whose
// heading has no Transmit column.
void PrintChannelRow(std::ostream &out, const std::string &label, const ChannelEntry &e, bool withTx)
{
    static const char *const kSignal[] = {"OFF", "DTMF", "2-TONE", "5-TONE"};
    // std::left stays set on the stream until the std::right at the end of the row, which restores
    // right alignment for later output.
    out << std::left << std::setw(6) << label << std::setw(11) << ChannelFreqText(e.rxFreq);
    if (withTx)
        out << std::setw(11) << ChannelFreqText(e.txFreq);
    out << std::setw(7) << ToneText({e.decodeCode, e.decodeType}) << std::setw(7)
        << ToneText({e.encodeCode, e.encodeType}) << std::setw(6) << PowerText(PowerOf(e)) << std::setw(7)
        << (WideOf(e) ? "Wide" : "Narrow") << std::setw(5) << (ScanAddOf(e) ? "ADD" : "DEL") << std::setw(8)
        << Pick(kSignal, SignalSystemOf(e)) << DisplayText(e.name, sizeof e.name) << std::right << "\n";
}

int CmdInfo(const Parsed &p, std::ostream &out, std::ostream &err)
{
    auto state = NewState();
    const std::string &path = p.positionals[0];
    if (int rc = LoadProject(path, *state, err))
        return rc;
    const RadioData &d = state->data;

    // Channels are numbered from 1 to kChannelCount, and each channel in use adds one to the
    // count.
    int inUse = 0;
    for (int ch = 1; ch <= kChannelCount; ++ch)
        inUse += IsChannelInUse(d, ch);
    out << "Project " << path << "\n\n";
    out << "Channels in use: " << inUse << " of " << kChannelCount << "\n";
    if (inUse) {
        out << "CH    Receive    Transmit   Decode Encode Power Band   Scan Signal  Name\n";
        for (int ch = 1; ch <= kChannelCount; ++ch)
            if (IsChannelInUse(d, ch))
                PrintChannelRow(out, std::to_string(ch), d.channels[ch], true);
    }

    static const char *const kMode[] = {"Frequency", "Channel", "Memory"};
    static const char *const kDir[] = {"OFF", "+", "-"};
    out << "\nVFO   Receive    Decode Encode Power Band   Scan Signal  Name\n";
    PrintChannelRow(out, "A", d.vfoA, false);
    PrintChannelRow(out, "B", d.vfoB, false);
    out << "VFO A: mode " << Pick(kMode, d.modeA) << ", step " << d.stepA.get() << " Hz, offset "
        << OffsetFreqText(d.offsetA) << " " << Pick(kDir, OffsetDirectionOf(d.vfoA)) << "\n";
    out << "VFO B: mode " << Pick(kMode, d.modeB) << ", step " << d.stepB.get() << " Hz, offset "
        << OffsetFreqText(d.offsetB) << " " << Pick(kDir, OffsetDirectionOf(d.vfoB)) << "\n";

    static const char *const kSaver[] = {"OFF", "1:1", "1:2", "1:3", "1:4"};
    static const char *const kDisplay[] = {"logo off", "WELCOME(Chinese)", "WELCOME(English)", "Define"};
    out << "\nOptions:\n";
    out << "  squelch level " << unsigned(d.squelchLevel) << ", VOX " << unsigned(d.voxLevel)
        << ", transmit time-out " << d.txTimeout.get() << " s, battery saver " << Pick(kSaver, d.batterySaver)
        << ", priority channel " << d.priorityChannel.get() << "\n";
    out << "  logo \"" << DisplayText(d.logo, sizeof d.logo) << "\", power-on display "
        << Pick(kDisplay, d.displayType) << ", power-on password "
        << DisplayText(d.powerOnPassword, sizeof d.powerOnPassword) << (d.powerOnPasswordOn ? " (on)" : " (off)")
        << "\n";
    out << "  FM radio " << FmFreqText(d.fmFrequency) << " MHz, bounds " << FmFreqText(d.fmMin) << " - "
        << FmFreqText(d.fmMax) << " MHz\n";
    int fm = 0;
    // An FM memory counts as in use when its stored value is nonzero.
    for (const U32 &m : d.fmMemories)
        fm += m.get() != 0;
    int book = 0;
    for (int j = 1; j <= kAddressBookCount; ++j)
        book += IsAddressBookInUse(d, j);
    out << "  FM memories in use " << fm << ", DTMF address-book entries " << book << "\n";
    // The firmware line appears only when the project holds a non-empty firmware text.
    const std::size_t fw = FieldTextLength(d.firmwareVersion, 12);
    if (fw)
        out << "  radio firmware " << DisplayText(d.firmwareVersion, 12) << "\n";
    return kExitOk;
}

// Every verb: its argument rules and help, the line of the command list
// and the function that runs it.
struct Command {
    // Every handler has the four-argument form. The lambdas in kCommands adapt the handlers that
    // take no terminal flag and drop it.
    const Verb *verb;
    const char *summary;
    int (*run)(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal);
    // Null for most verbs. get and set add the list of field names after their help.
    void (*moreHelp)(std::ostream &out) = nullptr; // printed after the verb's help
};

// The order of this table is the order of the usage list and of "help --verbs".
const Command kCommands[] = {
    {&kNewVerb, "write the default project",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdNew(p, out, err); }},
    {&kImageVerb, "turn a project into the radio's memory image",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdImage(p, out, err); }},
    {&kDecodeVerb, "turn a radio memory image into a project",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdDecode(p, out, err); }},
    {&kInfoVerb, "summarise a project",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdInfo(p, out, err); }},
    {&kGetVerb, "print what the controls and grid cells of the pages show",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdGet(p, out, err); },
     &PrintFieldNames},
    {&kSetVerb, "type texts into controls and grid cells and save the project",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdSet(p, out, err); },
     &PrintFieldNames},
    {&kDiffVerb, "compare two projects or radio images control by control",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdDiff(p, out, err); }},
    {&kExportCsvVerb, "write the channels of a project as a CSV channel list",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdExportCsv(p, out, err); }},
    {&kImportCsvVerb, "read a CSV channel list into a project",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdImportCsv(p, out, err); }},
    {&kPrintVerb, "print the channel list of a project into a PDF file",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdPrint(p, out, err); }},
    {&kLimitsVerb, "print or set the band limits of the configuration file",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdLimits(p, out, err); }},
    {&kPortsVerb, "list the numbered serial ports",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdPorts(p, out, err); }},
    {&kReadVerb, "read a radio into a project", &CmdRead},
    {&kWriteVerb, "write a project into a radio", &CmdWrite},
    {&kAdjustReadVerb, "read a radio's adjustment values into an adjustment file", &CmdAdjustRead},
    {&kAdjustWriteVerb, "write an adjustment file into a radio", &CmdAdjustWrite},
    {&kAdjustWriteAllVerb, "write an adjustment file and a project into a radio", &CmdAdjustWriteAll},
    {&kStatusVerb, "print a radio's battery and VOX values", &CmdStatus},
    {&kSetPasswordVerb, "give a radio a new programming password", &CmdSetPassword},
    {&kSimVerb, "run a simulated radio on a pseudo-terminal",
     [](const Parsed &p, std::ostream &out, std::ostream &err, bool) { return CmdSim(p, out, err); }},
};

// The column is 18 characters wide, so a summary lines up after any verb name shorter than that.
void PrintUsage(std::ostream &out)
{
    out << "usage: vkt410-cli <command> [options]\n\nCommands:\n";
    for (const Command &c : kCommands)
        out << "  " << std::left << std::setw(18) << c.verb->name << std::right << c.summary << "\n";
    out << "\nRun 'vkt410-cli <command> --help' for the options of a command, 'vkt410-cli --version' for\n"
           "the version.\n";
}

// Returns the first command whose verb name equals `name`, or null when none does.
const Command *FindCommand(const std::string &name)
{
    for (const Command &c : kCommands)
        if (name == c.verb->name)
            return &c;
    return nullptr;
}

void PrintVerbHelp(const Command &command, std::ostream &out)
{
    out << command.verb->help;
    if (command.moreHelp)
        command.moreHelp(out);
}

// "help VERB" prints the verb's help. Two forms for the shell completion
// and the manual page, which are made from them at build time so that they
// follow this table: "help --verbs" prints every verb, one a line, and
// "help --options VERB" every option of the verb, one a line, those that
// take a value followed by " VALUE".
int RunHelp(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Run calls this only with at least two arguments, so args[1] always exists.
    if (args[1] == "--verbs" && args.size() == 2) {
        for (const Command &c : kCommands)
            out << c.verb->name << "\n";
        return kExitOk;
    }
    const bool options = args[1] == "--options";
    // "help image" (two arguments) and "help --options image" (three) both look up "image". A bare
    // "help --options" looks up "--options", finds nothing and prints the usage line.
    const Command *command = args.size() == (options ? 3u : 2u) ? FindCommand(args.back()) : nullptr;
    if (!command) {
        err << "usage: vkt410-cli help [COMMAND]\n";
        return kExitUsage;
    }
    if (!options) {
        PrintVerbHelp(*command, out);
        return kExitOk;
    }
    const Verb &verb = *command->verb;
    // The set sorts the options and drops duplicates. --help is added because ParseArgs accepts it
    // for every verb.
    std::set<std::string> all; // sorted, each once
    for (const std::string &o : verb.flagOptions)
        all.insert(o);
    for (const std::string &o : verb.valueOptions)
        all.insert(o + " VALUE");
    for (const std::string &o : verb.repeatOptions)
        all.insert(o + " VALUE");
    all.insert("--help");
    for (const std::string &o : all)
        out << o << "\n";
    return kExitOk;
}

int Run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, bool terminal)
{
    // With no arguments the usage goes to the error stream and the result is a usage error, while
    // an explicit --help prints it to the output stream and succeeds.
    if (args.empty()) {
        PrintUsage(err);
        return kExitUsage;
    }
    if (args[0] == "--version") {
        // The version text comes from the VKT_VERSION macro set when the program is built.
        out << "vkt410-cli " << VKT_VERSION << "\n";
        return kExitOk;
    }
    // "help" with a verb is handled before the bare "help", which falls through to the general
    // usage below.
    if (args[0] == "help" && args.size() > 1)
        return RunHelp(args, out, err);
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(out);
        return kExitOk;
    }
    const Command *command = nullptr;
    for (const Command &c : kCommands)
        if (args[0] == c.verb->name)
            command = &c;
    if (!command) {
        err << "vkt410-cli: unknown command '" << args[0] << "' (try --help)\n";
        return kExitUsage;
    }
    const Verb &verb = *command->verb;
    std::string error;
    const Parsed p = ParseArgs(verb, args, error);
    // Help is checked before the parse error, so a help request seen before the bad argument wins
    // over it.
    if (p.help) {
        PrintVerbHelp(*command, out);
        return kExitOk;
    }
    if (!error.empty()) {
        err << "vkt410-cli " << verb.name << ": " << error << " (try --help)\n";
        return kExitUsage;
    }
    // The terminal flag is handed on, and only the handlers taken directly from the table receive
    // it.
    return command->run(p, out, err, terminal);
}

} // namespace vkt::cli
