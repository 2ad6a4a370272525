// vkt410-cli verbs that talk to a radio over a serial port, or act as one.
#include "cli_internal.h"

#include "app_config.h"
#include "backups.h"
#include "band_limits_edit.h"
#include "codecs.h"
#include "exchange.h"
#include "exchange_texts.h"
#include "file_io.h"
#include "localisation.h"
#include "named_values.h"
#include "write_check_texts.h"
#include "write_preview.h"
#include "password_text.h"
#include "project_file.h"
#include "pty_radio_host.h"
#include "qt_timers.h"
#include "radio_job.h"
#include "record_compare.h"
#include "serial_port_qt.h"
#include "simulated_radio.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <iostream>
#include <optional>
#include <ostream>

namespace vkt::cli {

// Each Verb gives the verb's name, its usage text, the options that take a value, the flags that
// take none, and then a number that matches the count of file arguments its usage line names (none
// here).
const Verb kPortsVerb = {
    "ports",
    "usage: vkt410-cli ports [--device PATH] [--details]\n"
    "Lists the numbered serial ports (COM1..COM30) and the devices behind them.\n"
    "Devices named with --device or in the environment variable VKT410_EXTRA_PORTS\n"
    "(separated by ':') are numbered after the system's own.\n"
    "  --details  also prints each port's system name and, where the system gives\n"
    "             them, its USB description, manufacturer and vendor:product numbers\n",
    {"--device"},
    {"--details"},
    0};

// The port and password options every verb that talks to a radio takes.
#define VKT_PORT_USAGE "(--port N | --device PATH | --auto)"
// The help lines shared by the verbs that talk to a radio, joined into their usage strings by
// literal concatenation; ChoosePort is what enforces that exactly one of the three port choices is
// given.
#define VKT_PORT_HELP                                                                      \
    "  --port N      the port numbered N by 'vkt410-cli ports'\n"                          \
    "  --device PATH a serial device, or the link a simulated radio publishes\n"          \
    "  --auto        try every present port in turn\n"                                     \
    "  --password P  the radio's access password: up to 12 characters from U+0001\n"    \
    "                to U+00FF (Latin-1), one byte each, as the password windows\n"       \
    "                store them\n"
// Help for --config, which ConfigPath reads; with no --config, AppConfig::FindPath picks the file.
#define VKT_CONFIG_HELP                                                                    \
    "  --config FILE the configuration file of the band limits; by default the one\n"    \
    "                the window uses (VKT410_CONFIG_DIR or beside the program)\n"
// The codes this text names are the ones OutcomeExit returns for Success, Password Error and every
// other outcome.
#define VKT_EXIT_HELP                                                                      \
    "Exit codes: 0 SUCCESS, 1 Communication False (a second line on stderr says what\n"     \
    "was seen and what to check), 2 Password Error.\n"
// Help for the backup options: BackupFolderOption reads --backup-dir, and KeepBackup skips the
// backup on --no-backup.
#define VKT_BACKUP_HELP                                                                    \
    "  --backup-dir DIR  keep the backup in DIR instead of the backups folder\n"           \
    "                ($XDG_DATA_HOME/vkt410/backups, ~/.local/share/vkt410/backups)\n"  \
    "  --no-backup   keep no backup of this read\n"

// Unlike the single-radio verbs, read lists --port and --device in its trailing list and not among
// its options, so that they may repeat; RadioArgs looks in both p.sequence and p.options, so it
// finds them either way.
const Verb kReadVerb = {
    "read",
    "usage: vkt410-cli read " VKT_PORT_USAGE " [--password P] -o FILE.Dvf\n"
    "                       [--image-out IMAGE.bin] [--config FILE]\n"
    "                       [--backup-dir DIR | --no-backup]\n"
    "       vkt410-cli read (--port N | --device PATH)... [--password P] -o FOLDER\n"
    "                       [--backup-dir DIR | --no-backup]\n"
    "Reads the whole configuration of a radio and writes it as a project; the\n"
    "project is written only after a successful read. The radio's band limits\n"
    "are stored in the configuration file, as the window does at exit (the file\n"
    "is created, with every key, when it is missing). Every successful read also\n"
    "keeps a backup: the memory image and the project, YYYYMMDD-HHMMSS.img and\n"
    ".Dvf; a backup that cannot be written is reported and the read still succeeds.\n"
    "With several --port or --device options every radio is read at the same time\n"
    "into FOLDER/<device name>.Dvf (FOLDER is made when missing), each with its\n"
    "backup; a line per radio tells its outcome as it ends ('DEVICE: SUCCESS 8.1 s')\n"
    "and one radio failing never stops the others. The band limits are not stored.\n" VKT_PORT_HELP
    "  --image-out   also write the radio memory image that was read (one radio)\n" VKT_CONFIG_HELP VKT_BACKUP_HELP
        VKT_EXIT_HELP "With several radios the exit code is 0 when every one succeeded, else that of\n"
    "the first radio on the command line that failed.\n",
    {"--password", "-o", "--image-out", "--config", "--backup-dir"},
    {"--auto", "--no-backup"},
    0,
    false,
    {"--port", "--device"}};

// Whenever --units is given, CmdWrite sends the verb to WriteSeveral, even with a single radio;
// --verify and --dry-run together are refused there.
const Verb kWriteVerb = {
    "write",
    "usage: vkt410-cli write " VKT_PORT_USAGE " [--password P] [--config FILE]\n"
    "                        [--verify | --dry-run [--backup-dir DIR | --no-backup]] FILE.Dvf\n"
    "       vkt410-cli write (--port N | --device PATH)... [--units UNITS.csv]\n"
    "                        [--password P] [--config FILE] [--verify] FILE.Dvf\n"
    "Writes a project into a radio with the band limits of the configuration file\n"
    "(the defaults when there is none) and prints those limits. With the project's\n"
    "write-new-password flag on, its radio password is written too.\n" VKT_PORT_HELP VKT_CONFIG_HELP
    "  --verify      read back every block written (the date stamp and the password\n"
    "                block left out) and compare it with what was sent; a block that\n"
    "                differs is named with the controls it holds (exit 3)\n"
    "  --dry-run     read the radio (keeping a backup, as read does), print diff's\n"
    "                lines for what the write would change, and write nothing\n" VKT_BACKUP_HELP
    "Several radios: with several --port or --device options (or --units) every radio\n"
    "is written at the same time, and a line per radio tells its outcome as it ends\n"
    "('DEVICE: SUCCESS 11.2 s'); one radio failing never stops the others.\n"
    "  --units UNITS.csv  values of each radio's own: a header 'device,NAME,NAME,...'\n"
    "                (NAME as set takes them: eD_ID, ePasswordEdit, StringGrid1[1][11])\n"
    "                and one row per radio, keyed by the --device path or --port number\n"
    "                as given. Each radio gets the project with its row typed in as set\n"
    "                does. Every row is checked first: a radio without a row, a row\n"
    "                without a radio, an unknown name or a value that cannot be stored\n"
    "                is exit 64 and no radio is written.\n"
    "Exit codes: 0 SUCCESS, 1 Communication False, 2 Password Error, 3 the verify\n"
    "found a block the radio does not hold as sent. With several radios: 0 when every\n"
    "one succeeded, else the code of the first radio on the command line that failed.\n",
    {"--password", "--config", "--backup-dir", "--units"},
    {"--auto", "--verify", "--dry-run", "--no-backup"},
    1,
    false,
    {"--port", "--device"}};

// The file is saved from state->adjustment in one piece, and only after the exchange reports
// Success.
const Verb kAdjustReadVerb = {
    "adjust-read",
    "usage: vkt410-cli adjust-read " VKT_PORT_USAGE " [--password P] -o FILE.Dvfa\n"
    "Reads the radio's adjustment (calibration) values and writes them as an\n"
    "adjustment file (411 bytes); the file is written only after a successful read.\n" VKT_PORT_HELP VKT_EXIT_HELP,
    {"--port", "--device", "--password", "-o"},
    {"--auto"},
    0};

// The file is read by LoadAdjustment, which warns about a size other than kAdjustmentSize but
// still goes on.
const Verb kAdjustWriteVerb = {
    "adjust-write",
    "usage: vkt410-cli adjust-write " VKT_PORT_USAGE " [--password P] FILE.Dvfa\n"
    "Writes the adjustment values of an adjustment file into a radio.\n" VKT_PORT_HELP VKT_EXIT_HELP,
    {"--port", "--device", "--password"},
    {"--auto"},
    1};

// The two files are positionals 0 and 1 in that order (adjustment, then project), as
// CmdAdjustWriteAll loads them.
const Verb kAdjustWriteAllVerb = {
    "adjust-write-all",
    "usage: vkt410-cli adjust-write-all " VKT_PORT_USAGE " [--password P] [--config FILE]\n"
    "                                   FILE.Dvfa FILE.Dvf\n"
    "Writes the adjustment values and then the whole configuration of a project\n"
    "in one exchange, with the band limits of the configuration file (printed).\n" VKT_PORT_HELP VKT_CONFIG_HELP
        VKT_EXIT_HELP,
    {"--port", "--device", "--password", "--config"},
    {"--auto"},
    2};

// CmdStatus calls ChoosePort and not Connect, so no --password is ever read for this verb.
const Verb kStatusVerb = {
    "status",
    "usage: vkt410-cli status " VKT_PORT_USAGE "\n"
    "Asks the radio for its current battery and VOX values and prints them. The\n"
    "request needs no password.\n"
    "  --port N, --device PATH, --auto  as for read\n" VKT_EXIT_HELP,
    {"--port", "--device"},
    {"--auto"},
    0};

// CmdSetPassword checks --new with the same rules as --password and stores it as the radio
// password.
const Verb kSetPasswordVerb = {
    "set-password",
    "usage: vkt410-cli set-password " VKT_PORT_USAGE " [--password P] --new P\n"
    "Gives the radio a new programming password (up to 12 characters; an empty\n"
    "one opens the radio to any programmer). Every later exchange must prove it.\n" VKT_PORT_HELP
    "  --new P       the new password, with the characters --password takes\n" VKT_EXIT_HELP,
    {"--port", "--device", "--password", "--new"},
    {"--auto"},
    0};

// The trailing list holds --drop-write, which may repeat; CmdSim reads its values from p.repeated.
const Verb kSimVerb = {
    "sim",
    "usage: vkt410-cli sim [--link PATH] [--image IMAGE.bin] [--password P] [--wire]\n"
    "                      [--save IMAGE.bin] [--silent] [--reply-delay MS]\n"
    "                      [--hang-up-after N] [--flood] [--other-protocol]\n"
    "                      [--drop-write ADDR]...\n"
    "Runs a simulated radio on a pseudo-terminal until SIGINT or SIGTERM, prints\n"
    "the terminal's device path and makes PATH a symbolic link to it.\n"
    "  --image   start from this memory image; its password block (0x4020) gives\n"
    "            the password unless --password is given\n"
    "  --save    save the whole 64 KiB memory here at the end\n"
    "  --wire    pace every byte at 9600 baud, as a real radio does\n"
    "  --silent  never answer; --reply-delay answers every frame late;\n"
    "  --hang-up-after N hangs up after N blocks; --flood sends bytes without\n"
    "  end; --other-protocol answers like some other device\n"
    "  --drop-write ADDR  acknowledges the write of the block at ADDR (hexadecimal,\n"
    "            0x14E0) but keeps the old bytes; may be given more than once\n",
    {"--link", "--image", "--password", "--save", "--reply-delay", "--hang-up-after"},
    {"--wire", "--silent", "--flood", "--other-protocol"},
    0,
    false,
    {"--drop-write"}};

namespace {

// Returns the process's application if one exists (print may have made a QGuiApplication).
// Otherwise it makes a QCoreApplication once and keeps it for the rest of the process; QEventLoop
// and the serial code need one to exist.
QCoreApplication &EnsureApplication()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        return *app;
    // argc and argv are static because Qt keeps references to them for the application's whole
    // life.
    static int argc = 1;
    static char name[] = "vkt410-cli";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The progress bar of one exchange on a terminal.
class TerminalProgress {
public:
    // With terminal false, no bar is ever drawn, so shown_ stays false and finished() and
    // verifyStarted() write nothing.
    TerminalProgress(std::ostream &out, bool terminal) : out_(out), terminal_(terminal) {}
    void progressChanged(int position)
    {
        // Position 0 draws nothing, so an exchange that never makes progress leaves no empty bar
        // and no stray newline behind.
        if (!terminal_ || position == 0)
            return;
        // The bar is 40 characters wide for positions 0 to 100. For example, 55 gives 55*40/100 =
        // 22 '#' and 18 '.'; 100 fills all 40.
        const int filled = position * 40 / 100;
        // The leading carriage return puts each update over the previous one on the same line.
        out_ << "\r[" << std::string(std::size_t(filled), '#') << std::string(std::size_t(40 - filled), '.')
             << "] " << position << "%" << std::flush;
        shown_ = true;
    }
    void finished()
    {
        // Ends the bar's line only if a bar was drawn, so later output starts on a new line.
        if (shown_)
            out_ << "\n";
    }
    void verifyStarted()
    {
        // Closes the write bar and resets shown_, so the verify phase draws its own bar under
        // "verifying" and finished() closes that one.
        if (shown_)
            out_ << "\nverifying\n";
        shown_ = false;
    }

private:
    std::ostream &out_;
    bool terminal_;
    bool shown_ = false;
};

// A --port or --device option, as given.
struct RadioArg {
    // Either "--port" or "--device", exactly as given, so that ChooseNamedPort can tell the two
    // apart.
    std::string option;
    std::string value;
};

// The --port and --device options of a verb, in the order given (read and
// write take them repeated, the other verbs once).
std::vector<RadioArg> RadioArgs(const Parsed &p)
{
    // Repeated options come first, in command-line order, from p.sequence; a verb that takes them
    // only once has them in p.options, added after.
    std::vector<RadioArg> args;
    for (const auto &[option, value] : p.sequence)
        if (option == "--port" || option == "--device")
            args.push_back({option, value});
    // Checked in a fixed order, --port and then --device, so with both given once the --port comes
    // first.
    for (const char *option : {"--port", "--device"})
        if (const auto i = p.options.find(option); i != p.options.end())
            args.push_back({option, i->second});
    return args;
}

// Points `ports` at the port of one --port or --device option (a device is
// added to `map`); returns an exit code (0 when fine).
int ChooseNamedPort(const RadioArg &arg, PortMap &map, PortSelection &ports, std::ostream &err, const char *verb)
{
    // A named port always turns off the automatic search, even when the --port value is refused
    // below.
    ports.AutoSeachPort = false;
    if (arg.option == "--port") {
        unsigned long long n = 0;
        // Accepts only 1 to kMaxPortNumber; "0", "31" or "COM3" are refused with a usage exit.
        if (!ParseUint(arg.value, n) || n < 1 || n > kMaxPortNumber) {
            err << "vkt410-cli " << verb << ": --port wants a number from 1 to 30, not '" << arg.value << "'\n";
            return kExitUsage;
        }
        ports.Port = int(n);
        return kExitOk;
    }
    // The device is given the next free number in this map; add returns 0 when every number is
    // taken.
    const int n = map.add(QString::fromStdString(arg.value));
    if (n == 0) {
        err << "vkt410-cli " << verb << ": all 30 port numbers are taken; name the port with --port\n";
        return kExitUsage;
    }
    ports.Port = n;
    return kExitOk;
}

// Reads the port choice of a verb that talks to one radio; returns an exit
// code (0 when fine).
int ChoosePort(const Parsed &p, PortMap &map, PortSelection &ports, std::ostream &err, const char *verb)
{
    const std::vector<RadioArg> args = RadioArgs(p);
    // Counts every --port and --device option plus --auto. For example, "--port 3 --auto" gives 2
    // and none gives 0, and both are refused; only a total of 1 passes.
    const std::size_t given = args.size() + p.flags.count("--auto");
    if (given != 1) {
        err << "vkt410-cli " << verb << ": give exactly one of --port N, --device PATH or --auto (try --help)\n";
        return kExitUsage;
    }
    // --auto leaves ports.Port alone and lets the job search the present ports.
    if (p.flags.count("--auto")) {
        ports.AutoSeachPort = true;
        return kExitOk;
    }
    return ChooseNamedPort(args.front(), map, ports, err, verb);
}

// The bytes of the password given with option `option` (UTF-8, as the
// arguments come), one per character as the password windows store it;
// nothing, after one line on `err`, when the radio cannot keep it.
std::optional<std::string> PasswordOption(const Parsed &p, const char *option, std::ostream &err, const char *verb)
{
    std::string bytes;
    // CheckPassword both judges the text and fills `bytes` with one byte per character when it
    // accepts it.
    switch (CheckPassword(p.options.at(option), &bytes)) {
    case PasswordRefusal::None:
        return bytes;
    case PasswordRefusal::Characters:
        err << "vkt410-cli " << verb << ": " << option
            << ": a password holds only characters from U+0001 to U+00FF (one byte each)\n";
        return std::nullopt;
    case PasswordRefusal::Length:
        // A Length refusal leaves the switch and gets the maximum-length message below it.
        break;
    }
    err << "vkt410-cli " << verb << ": " << option << ": a password has at most " << kPasswordMaxLength
        << " characters\n";
    return std::nullopt;
}

// Stores the password of option `option` (when given) as the password
// windows store it.
int SetPasswordField(const Parsed &p, const char *option, PasswordKind kind, RadioData &data, std::ostream &err,
                     const char *verb)
{
    // An absent option changes nothing, so data keeps whatever password it held before.
    if (!p.options.count(option))
        return kExitOk;
    // Used here only as the check and its error line; AssignPassword is given the option's text as
    // typed, not the bytes the check returns.
    if (!PasswordOption(p, option, err, verb))
        return kExitUsage;
    AssignPassword(data, kind, p.options.at(option));
    return kExitOk;
}

int SetAccessPassword(const Parsed &p, RadioData &data, std::ostream &err, const char *verb)
{
    return SetPasswordField(p, "--password", PasswordKind::Access, data, err, verb);
}

// The configuration file the window uses, or the one named by --config.
std::string ConfigPath(const Parsed &p, AppConfig::Folders folders)
{
    // An empty string means no --config, and then FindPath chooses the window's file.
    const auto config = p.options.find("--config");
    return AppConfig::FindPath(config == p.options.end() ? std::string() : config->second, folders);
}

// Takes the band limits of the configuration file (the defaults when there
// is none) as the limits to send.
void TakeConfiguredLimits(const Parsed &p, ProgramState &state)
{
    AppConfig settings;
    // Passes Folders::Leave because this path only reads; StoreReadLimits, which writes the file,
    // passes Folders::Make. A missing file leaves the defaults.
    settings.read(ConfigPath(p, AppConfig::Folders::Leave));
    // The limits are replaced whole, so none of the project's own limits are kept for the write.
    state.limits = settings.limits;
    // The max offsets are worked out from the limits, so they are recomputed as soon as the limits
    // change.
    RecomputeMaxOffsets(state.limits);
}

void PrintLimits(const ProgramState &state, std::ostream &out)
{
    // The limits are converted into kBandLimitCount frequency values, which are printed in index
    // order, one per line.
    const BandLimitValues values = BandLimitsToValues(state.limits);
    out << "band limits sent (MHz):\n";
    for (std::size_t i = 0; i < kBandLimitCount; ++i)
        out << "  " << BandLimitName(BandLimit(i)) << " = " << ChannelFreqText(values[i]) << "\n";
}

// Takes the configured band limits as the limits to send, and prints them.
void UseConfiguredLimits(const Parsed &p, ProgramState &state, std::ostream &out)
{
    TakeConfiguredLimits(p, state);
    PrintLimits(state, out);
}

// Stores the band limits a read brought in, as the window does at exit:
// a missing file is first created with every key at its default.
int StoreReadLimits(const Parsed &p, const BandLimits &limits, std::ostream &err, const char *verb)
{
    // Folders::Make, because the file may be created here when it is missing.
    const std::string path = ConfigPath(p, AppConfig::Folders::Make);
    AppConfig settings;
    bool created = false;
    std::string error;
    // load reports through `created` whether the file was new, and then holds every key at its
    // default.
    if (!settings.load(path, created, error)) {
        err << "vkt410-cli " << verb << ": " << error << "\n";
        return kExitCantCreate;
    }
    // Only the limits are replaced; every other setting loaded from the file is saved back
    // unchanged.
    settings.limits = limits;
    if (!settings.save(path, error)) {
        err << "vkt410-cli " << verb << ": " << error << "\n";
        return kExitCantCreate;
    }
    return kExitOk;
}

// Loads an adjustment file over the defaults, as the adjustment window's
// Open does (up to 411 bytes from offset 0); warns of another size.
int LoadAdjustment(const std::string &path, AdjustmentData &adj, std::ostream &err)
{
    // Reads at most kAdjustmentSize bytes, while fileSize gives the file's full size.
    const FileReadResult r = ReadFilePrefix(path, kAdjustmentSize);
    if (!r.opened) {
        err << "vkt410-cli: cannot read " << path << ": " << r.error << "\n";
        return kExitNoInput;
    }
    // A file of the wrong size is still used. With 400 bytes, 400 are copied and the last 11 keep
    // the values `adj` already had; with 500 bytes, only the first 411 are used.
    if (r.fileSize != kAdjustmentSize)
        err << "warning: " << path << " is " << r.fileSize << " bytes, not " << kAdjustmentSize
            << "; read as the adjustment window reads it\n";
    // min keeps the copy inside both the bytes read and `adj`.
    std::memcpy(&adj, r.bytes.data(), std::min(r.bytes.size(), kAdjustmentSize));
    return kExitOk;
}

// What one exchange came to.
using ExchangeRun = RadioJobResult;
// What the last single exchange of this process saw when it failed to
// communicate, for the second line of its "Communication False".
FailureCause lastFailureCause = FailureCause::None;

// Runs one exchange on a real serial port until it ends; `state` is the
// job's snapshot going in and what the job holds coming out.
ExchangeRun RunExchangeOnPort(ProgramState &state, PortSelection &ports, PortMap map, int exchangeMode, bool read,
                              std::ostream &out, bool terminal, bool verify = false)
{
    // QEventLoop below needs an application, so one is made first.
    EnsureApplication();
    // The map moves into the job; from here on, the job works on its own copy of `state`.
    RadioJob job(state, ports, std::move(map), {exchangeMode, read, verify});
    TerminalProgress progress(out, terminal);
    QEventLoop loop;
    // These callbacks capture locals by reference, so they must not run after this function
    // returns; the loop only ends once onFinished has run.
    job.onProgress = [&](int position) { progress.progressChanged(position); };
    job.onVerifyStarted = [&] { progress.verifyStarted(); };
    job.onFinished = [&] {
        progress.finished();
        loop.quit();
    };
    // start can end the job at once (as when its port cannot be opened) and run onFinished before
    // exec. A quit at that point would be lost, so exec would block forever; ended() guards
    // against that.
    job.start();
    if (!job.ended())
        loop.exec();
    // Gives the caller what the job now holds: for a read, the data, image and limits that came
    // in.
    state = job.state();
    // Kept for the two-argument OutcomeExit, which the caller calls after this run.
    lastFailureCause = job.result().cause;
    return std::move(job.result());
}

// The backups folder of a verb: --backup-dir, else the default one.
std::string BackupFolderOption(const Parsed &p)
{
    // With no --backup-dir, an empty string lets AppConfig::BackupFolder choose the default
    // folder.
    const auto dir = p.options.find("--backup-dir");
    return AppConfig::BackupFolder(dir == p.options.end() ? std::string() : dir->second);
}

// Keeps the backup pair of a successful read, unless --no-backup. A
// backup that cannot be written is one line on `err`; the read stands.
// Returns the backup's project path, empty when none was kept.
std::string KeepBackup(const Parsed &p, const ExchangeRun &run, const ProgramState &state, std::ostream &out,
                       std::ostream &err, const char *verb)
{
    // No backup when --no-backup is set, or when the run brought in no memory image, as after a
    // write.
    if (p.flags.count("--no-backup") || !run.readImage)
        return {};
    // The current time is passed in, and the pair's names are built from it.
    const BackupResult r = WriteBackup(BackupFolderOption(p), *run.readImage, state.data, std::time(nullptr));
    if (!r.ok) {
        err << "vkt410-cli " << verb << ": no backup kept: " << r.error << "\n";
        return {};
    }
    out << "backup kept: " << r.imagePath << " and " << r.projectPath << "\n";
    // Only a written pair returns a path; every skip or failure returns empty, which
    // ReportBrokenWrite then treats as "no backup taken".
    return r.projectPath;
}

// After a write that failed: when blocks had gone out, the radio may hold
// part of the new configuration; says so, names the backup to go back to
// and suggests writing again.
void ReportBrokenWrite(const Parsed &p, const ExchangeRun &run, const std::string &backupTaken, std::ostream &err)
{
    // A success needs no warning; a password error gets none here either.
    if (run.outcome == ExchangeOutcome::Success || run.outcome == ExchangeOutcome::PasswordError)
        return;
    // A failure during the read-back means every block had already gone out, so the advice is to
    // verify again, not to restore.
    if (run.verifying) {
        err << "The write went through, but reading it back for the verify failed: the radio's\n"
               "configuration has not been verified. Run the write with --verify again.\n";
        return;
    }
    // With no block accepted, the radio's configuration is untouched and there is nothing to warn
    // about.
    if (run.counters.blocksAccepted == 0)
        return; // nothing was written
    err << "The write broke off after " << run.counters.blocksAccepted
        << " blocks: the radio may now hold part of the new configuration.\n";
    // Prefers the backup taken just before this write, then the newest one in the folder, which
    // may be of another radio.
    if (!backupTaken.empty()) {
        err << "The backup taken before the write is " << backupTaken << ".\n";
    } else if (const std::optional<BackupEntry> last = LatestBackup(BackupFolderOption(p))) {
        // Names the project of that backup, or its image when the entry has no project.
        const std::string &path = last->projectPath.empty() ? last->imagePath : last->projectPath;
        err << "The latest backup in the backups folder is " << path
            << " (it may be of another radio).\n";
    } else {
        err << "No backup of a radio read was found in the backups folder.\n";
    }
    err << "Write the project again to finish it; writing the backup puts the radio's\n"
           "earlier configuration back.\n";
}

// The controls and cells whose shown text the record bytes of an image
// block are read into, as "name (label)".
std::vector<std::string> ControlsOfBlock(const CodeplugImage &image, const BlockRef &b)
{
    // Each control whose shown text comes from bytes in [address, address + length) of the image
    // becomes one "name (label)" entry.
    std::vector<std::string> names;
    for (const ControlRef &c : ControlsOfImageBlock(image, b.address, b.length))
        names.push_back(c.name() + " (" + ControlLabelText(c).toStdString() + ")");
    return names;
}

// Pads to four hex digits, so 0x14E0 prints as "0x14E0" and 5 as "0x0005". The 16-byte buffer fits
// any 32-bit value.
std::string HexAddress(unsigned address)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

// Lists the blocks a verify found different, each with what it holds.
void ReportMismatches(const ExchangeRun &run, const CodeplugImage &sent, std::ostream &err)
{
    // Caps the names listed per block, so a block of channel rows stays a single line.
    constexpr std::size_t kNamesShown = 12;
    // Language 0 (English, in --language terms) for the labels, so they read in the same language
    // as the report.
    const LanguageScope english(0);
    // Picks singular or plural: one block gives "1 block reads", three give "3 blocks read".
    err << "verify failed: " << run.mismatches.size() << (run.mismatches.size() == 1 ? " block reads" : " blocks read")
        << " back differently from what was written:\n";
    for (const BlockRef &b : run.mismatches) {
        err << "  block " << HexAddress(b.address) << " (" << unsigned(b.length) << " bytes)";
        const std::vector<std::string> names = ControlsOfBlock(sent, b);
        // True when the block overlaps the 40 bytes from addr::kBandLimits. For example, a block
        // at kBandLimits + 32 of length 16 overlaps (kBandLimits + 32 < kBandLimits + 40, and
        // kBandLimits < kBandLimits + 48); one ending exactly at kBandLimits does not.
        const bool limits = b.address < addr::kBandLimits + 40 && addr::kBandLimits < b.address + b.length;
        // A block that holds neither controls nor the limits still gets its line, so every
        // mismatch is listed.
        if (names.empty() && !limits) {
            err << ": bytes no control shows\n";
            continue;
        }
        err << " holds:";
        // The comma comes only when control names follow the limits.
        if (limits)
            err << " the band limits" << (names.empty() ? "" : ",");
        for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
            err << (i ? ", " : " ") << names[i];
        // For example, 15 names show the first 12 and then " and 3 more".
        if (names.size() > kNamesShown)
            err << " and " << names.size() - kNamesShown << " more";
        err << "\n";
    }
}

// Prints an exchange's outcome as a single exchange tells it, the cause of
// a failure to communicate on a second line; returns its exit code.
int OutcomeExit(ExchangeOutcome outcome, FailureCause cause, std::ostream &out, std::ostream &err)
{
    // Only Success goes to `out`; every other outcome goes to `err`.
    switch (outcome) {
    case ExchangeOutcome::Success:
        out << OutcomeText(outcome) << "\n";
        return kExitOk;
    case ExchangeOutcome::PasswordError:
        err << OutcomeText(outcome) << "\n";
        return kExitPasswordError;
    // Every outcome other than Success and PasswordError is reported with the CommunicationFailure
    // text and exit code.
    default: {
        err << OutcomeText(ExchangeOutcome::CommunicationFailure) << "\n";
        // The cause is always written in English, whatever --language says; an empty text gives no
        // second line.
        const QString text = FailureCauseTextIn(cause, TAppLang::English);
        if (!text.isEmpty())
            err << text.toStdString() << "\n";
        return kExitCommunicationFalse;
    }
    }
}

int OutcomeExit(ExchangeOutcome outcome, std::ostream &out, std::ostream &err)
{
    // Uses the cause RunExchangeOnPort recorded last, so it fits only straight after that run;
    // batch radios pass their own cause to the overload above.
    return OutcomeExit(outcome, lastFailureCause, out, err);
}

} // namespace

// Numbers the system's ports first and the --device path after them, and prints one "COMn device"
// line per number.
int CmdPorts(const Parsed &p, std::ostream &out, std::ostream &)
{
    EnsureApplication();
    QStringList extra;
    if (p.options.count("--device"))
        extra << QString::fromStdString(p.options.at("--device"));
    PortMap map = PortMap::FromSystem(extra);
    // The line is used only to probe each number, so a port that cannot be opened is marked "busy
    // or absent" but still listed.
    QtSerialLine line(map);
    // No ports is not an error: the verb prints a line and exits 0.
    if (map.count() == 0) {
        out << "no serial ports\n";
        return kExitOk;
    }
    const bool details = p.flags.count("--details") > 0;
    for (int n = 1; n <= map.count(); ++n) {
        out << "COM" << n << "  " << map.device(n).toStdString() << (line.probe(n) ? "" : "  (busy or absent)")
            << "\n";
        if (!details)
            continue;
        // Each detail field is printed only when the system gave it; empty ones are skipped.
        const PortDetails d = DescribePort(map.device(n));
        const auto field = [&out](const char *name, const QString &value) {
            if (!value.isEmpty())
                out << "      " << name << ": " << value.toStdString() << "\n";
        };
        field("system name", d.location);
        field("description", d.description);
        field("manufacturer", d.manufacturer);
        field("serial number", d.serialNumber);
        field("vendor:product", d.ids());
    }
    return kExitOk;
}

namespace {

// Chooses the port and takes the access password: the start of every verb
// that talks to a radio. Returns an exit code (0 when fine).
int Connect(const Parsed &p, PortMap &map, PortSelection &ports, ProgramState &state, std::ostream &err,
            const char *verb)
{
    // The port comes first, so a bad --port is reported before any password problem.
    if (int rc = ChoosePort(p, map, ports, err, verb))
        return rc;
    // The password is stored in the data that goes into the job, so the exchange sends it.
    return SetAccessPassword(p, state.data, err, verb);
}

} // namespace

namespace {

// One decimal, rounded: 8.06 seconds prints as "8.1".
std::string FormatSeconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}

// write --dry-run: reads the radio (keeping a backup), then prints what
// writing the project would change as diff prints it, and writes nothing.
// What the radio would hold is what a read after the write would give:
// the project's record through the image the write sends, over what was
// read (channels not in use keep the radio's entries, as a read keeps them).
int DryRun(const Parsed &p, ProgramState &project, PortSelection &ports, PortMap map, std::ostream &out,
           std::ostream &err, bool terminal)
{
    // Loads the limits in the same way TakeConfiguredLimits does, but does not print them: a dry
    // run sends no limits.
    AppConfig settings;
    settings.read(ConfigPath(p, AppConfig::Folders::Leave));
    project.limits = settings.limits;
    RecomputeMaxOffsets(project.limits);

    // The read starts from the project's data, so the access password set from --password goes to
    // the radio with it.
    auto radio = NewState();
    radio->data = project.data; // the access password goes with it
    const ExchangeRun run = RunExchangeOnPort(*radio, ports, std::move(map), mode::kConfiguration, true, out, terminal);
    // A failed read returns before any backup or comparison and prints the usual outcome lines.
    if (run.outcome != ExchangeOutcome::Success)
        return OutcomeExit(run.outcome, out, err);
    // Like read, it keeps a backup of the memory just read before comparing.
    KeepBackup(p, run, *radio, out, err, "write");

    // Builds what a read after the write would give from the radio's state, the project, the
    // configured limits, the local clock and random bytes.
    const auto after = StateAfterWrite(*radio, project.data, project.limits, LocalClockNow(), SystemRandomBytes());

    // Control names and texts are compared in language 0, so the diff lines are in English.
    const LanguageScope english(0);
    const RecordComparison c = CompareStates(*radio, *after);
    // First the differences a control shows as "name: before -> after", then the raw record ranges
    // no control shows, as byte text.
    for (const ShownDifference &d : c.shown)
        out << d.control.name() << ": " << d.before.toStdString() << " -> " << d.after.toStdString() << "\n";
    for (const ByteRange &r : c.unshown)
        out << "record " << RangeText(r) << ": " << RangeBytesText(radio->data, r) << " -> "
            << RangeBytesText(after->data, r) << "\n";
    // The exit is 0 whether or not anything would change; the last line says which.
    out << "dry run: " << (c.equal() ? "the write would change nothing" : "the write would change the lines above")
        << "; nothing was written\n";
    return kExitOk;
}


// ---- several radios at once -------------------------------------------------

// One radio of a batch: the name it was given on the command line, the
// device behind it, and its job once it runs.
struct BatchRadio {
    // The text given with --port or --device, used to tell radios apart and to start each of its
    // report lines.
    std::string key;
    // Each radio has its own map, so a --device added to it can never take a number another radio
    // uses.
    PortMap map;
    PortSelection ports;
    QString device; // empty when the port number has no device
    // Empty only when the port number has no device; then it never matches another radio's node.
    std::string node; // the device file a link or path leads to
    std::unique_ptr<RadioJob> job;
};

// The radios named by repeated --port and --device options. Two names for
// the same device are refused: two jobs cannot share a port.
int NameRadios(const std::vector<RadioArg> &args, std::vector<BatchRadio> &radios, std::ostream &err,
               const char *verb)
{
    for (const RadioArg &arg : args) {
        // Every radio starts from a fresh system map and an empty job; the job is made only after
        // every radio has been named.
        BatchRadio r{arg.value, PortMap::FromSystem(), {}, {}, {}, {}};
        if (int rc = ChooseNamedPort(arg, r.map, r.ports, err, verb))
            return rc;
        r.device = r.map.device(r.ports.Port);
        // A link (a simulated radio's, /dev/serial/by-id/...) and the
        // device it leads to are the same radio.
        std::error_code ec;
        // weakly_canonical follows symbolic links, so a simulated radio's link and /dev/pts/N end
        // at the same path.
        const std::filesystem::path node = std::filesystem::weakly_canonical(r.device.toStdString(), ec);
        // If the path cannot be resolved, or there is no device, the device text itself is used.
        r.node = ec || r.device.isEmpty() ? r.device.toStdString() : node.string();
        // Refused when two radios have the same key or reach the same file. For example, "--device
        // /tmp/radio" that links to /dev/pts/3 together with "--device /dev/pts/3".
        for (const BatchRadio &other : radios)
            if (other.key == r.key || (!r.node.empty() && other.node == r.node)) {
                err << "vkt410-cli " << verb << ": " << r.key << " and " << other.key
                    << " name the same radio; name each radio once\n";
                return kExitUsage;
            }
        radios.push_back(std::move(r));
    }
    return kExitOk;
}

// Writes `text` with every line started by "KEY: ".
void PrefixLines(const std::string &key, const std::string &text, std::ostream &out)
{
    // Each line gets the key once. "a\nb\n" gives "K: a" and "K: b"; the closing newline adds no
    // empty line, and text without a closing newline still gets its last line.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        out << key << ": " << text.substr(start, stop - start) << "\n";
        start = stop + 1;
    }
    // Flushes even for empty text, so lines from radios that end at different times show as they
    // come.
    out << std::flush;
}

// Starts every radio's job at once and runs them until the last has ended;
// `ended` is called for each radio as it ends.
void RunBatch(std::vector<BatchRadio> &radios, const std::function<void(BatchRadio &)> &ended)
{
    // The loop and counter live on this stack, so RunBatch returns only when every job has called
    // onFinished.
    EnsureApplication();
    QEventLoop loop;
    std::size_t running = radios.size();
    for (BatchRadio &r : radios) {
        // A pointer to the element, stable because the vector is not resized while the batch runs.
        BatchRadio *radio = &r;
        // ended runs before the count drops, so every report is out before the loop quits.
        r.job->onFinished = [&, radio] {
            ended(*radio);
            if (--running == 0)
                loop.quit();
        };
    }
    // All jobs are started before the loop runs, so the radios run at the same time in one event
    // loop.
    for (BatchRadio &r : radios)
        r.job->start(); // a job whose port cannot be opened has ended already
    // If every job ended inside start, the count is already 0, and exec is skipped because no quit
    // would come.
    if (running > 0)
        loop.exec();
}

// A radio's outcome as a single exchange tells it, on lines started by its
// name: SUCCESS and the time on `out`, a failure on `err`. Returns its
// exit code.
int ReportRadio(const Parsed &p, const BatchRadio &r, bool write, std::ostream &out, std::ostream &err)
{
    // The outcome is first written into string streams, so its lines can be split, timed and
    // prefixed with the radio's key.
    const RadioJobResult &run = r.job->result();
    std::ostringstream said, problems;
    const int rc = OutcomeExit(run.outcome, run.cause, said, problems);
    // A batch write keeps no backup, so the empty string makes ReportBrokenWrite name the latest
    // one in the folder.
    if (write && rc != kExitOk)
        ReportBrokenWrite(p, run, {}, problems);
    // Drops the trailing newline of the success text; failures leave `said` empty.
    std::string line = said.str().empty() ? std::string() : said.str().substr(0, said.str().size() - 1);
    if (rc == kExitOk) {
        // For example, "/dev/ttyUSB0: SUCCESS 11.2 s", followed for a verified write by the write
        // and verify times, which add up to the total.
        out << r.key << ": " << line << " " << FormatSeconds(run.seconds) << " s";
        if (run.verifying)
            out << " (write " << FormatSeconds(run.seconds - run.verifySeconds) << " s, verify "
                << FormatSeconds(run.verifySeconds) << " s)";
        out << "\n" << std::flush;
        // The success line is printed first, then the mismatches on `err`, and the radio's code
        // becomes kExitVerifyFailed.
        if (!run.mismatches.empty()) {
            std::ostringstream report;
            ReportMismatches(run, r.job->state().image, report);
            PrefixLines(r.key, report.str(), err);
            return kExitVerifyFailed;
        }
        return kExitOk;
    }
    // The outcome line gets the time; the cause and broken-write lines follow, each prefixed with
    // the key.
    const std::string text = problems.str();
    const std::size_t firstEnd = text.find('\n');
    err << r.key << ": " << text.substr(0, firstEnd) << " " << FormatSeconds(run.seconds) << " s\n";
    if (firstEnd != std::string::npos)
        PrefixLines(r.key, text.substr(firstEnd + 1), err);
    return rc;
}

// The exit code of a batch: 0 when every radio succeeded, else the code of
// the first radio on the command line that failed.
int BatchExit(const std::vector<int> &codes)
{
    // Goes by command-line order, not by the order the radios finished: the first radio given that
    // failed sets the code.
    for (int rc : codes)
        if (rc != kExitOk)
            return rc;
    return kExitOk;
}

int WriteSeveral(const Parsed &p, const std::vector<RadioArg> &args, std::ostream &out, std::ostream &err)
{
    // An empty args list means --units came with no --port or --device, and that is refused too.
    if (p.flags.count("--auto") || p.flags.count("--dry-run") || args.empty()) {
        err << "vkt410-cli write: several radios (or --units) are named with --port and --device"
               " only, and take no --auto or --dry-run\n";
        return kExitUsage;
    }
    // The project, the password, the radio names and the limits are all settled here, before any
    // job exists.
    auto base = NewState();
    if (int rc = LoadProject(p.positionals[0], *base, err))
        return rc;
    if (int rc = SetAccessPassword(p, base->data, err, "write"))
        return rc;
    std::vector<BatchRadio> radios;
    if (int rc = NameRadios(args, radios, err, "write"))
        return rc;
    TakeConfiguredLimits(p, *base);

    // Every radio's project is made, and every row of the units file
    // checked, before any radio is touched.
    std::vector<std::unique_ptr<ProgramState>> states;
    if (const auto units = p.options.find("--units"); units != p.options.end()) {
        // 16u << 20 is 16,777,216 bytes; one byte more is read, while fileSize is what decides the
        // 16 MiB check.
        constexpr std::size_t kMaxUnitsFile = 16u << 20;
        const FileReadResult file = ReadFilePrefix(units->second, kMaxUnitsFile + 1);
        if (!file.opened) {
            err << "vkt410-cli write: cannot read " << units->second << ": " << file.error
                << " (nothing was written)\n";
            return kExitNoInput;
        }
        std::vector<std::string> keys;
        for (const BatchRadio &r : radios)
            keys.push_back(r.key);
        UnitsTable table;
        std::string error;
        // The file is parsed only when it is small enough, and the rows are applied only when the
        // parse succeeds; either step leaves its message in `error`.
        if (file.fileSize > kMaxUnitsFile)
            error = "the file is larger than 16 MiB";
        else if (ParseUnits(std::string_view(reinterpret_cast<const char *>(file.bytes.data()), file.bytes.size()),
                            table, error))
            ApplyUnits(table, keys, *base, states, error);
        // Any message, from size, parse or apply, stops the verb before a single radio is touched.
        if (!error.empty()) {
            err << "vkt410-cli write: " << units->second << ": " << error << " (nothing was written)\n";
            return kExitUsage;
        }
    } else {
        // Without --units, every radio gets its own copy of the same project.
        for (std::size_t i = 0; i < radios.size(); ++i)
            states.push_back(std::make_unique<ProgramState>(*base));
    }
    // Printed once, because every radio gets the same limits from `base`.
    PrintLimits(*base, out);

    const bool verify = p.flags.count("--verify") > 0;
    // states[i] belongs to radios[i], because ApplyUnits was given the keys in radio order.
    for (std::size_t i = 0; i < radios.size(); ++i)
        radios[i].job = std::make_unique<RadioJob>(*states[i], radios[i].ports, std::move(radios[i].map),
                                                   RadioJobSetup{mode::kConfiguration, false, verify});
    // Each job keeps its own snapshot of its state, so the states can be freed before the batch
    // runs.
    states.clear();
    std::vector<int> codes(radios.size(), kExitOk);
    RunBatch(radios, [&](BatchRadio &r) {
        // The radio's index comes from its place in the vector, so codes stays in command-line
        // order.
        codes[std::size_t(&r - radios.data())] = ReportRadio(p, r, true, out, err);
    });
    const auto good = std::size_t(std::count(codes.begin(), codes.end(), kExitOk));
    out << good << " of " << radios.size() << " radios written\n";
    return BatchExit(codes);
}

int ReadSeveral(const Parsed &p, const std::vector<RadioArg> &args, std::ostream &out, std::ostream &err)
{
    namespace fs = std::filesystem;
    // --image-out names one file, so it cannot serve several radios.
    if (p.flags.count("--auto") || p.options.count("--image-out")) {
        err << "vkt410-cli read: several radios are named with --port and --device only, and take no\n"
               "--auto or --image-out\n";
        return kExitUsage;
    }
    // Every radio is read from this one state, which holds only the access password.
    auto base = NewState();
    if (int rc = SetAccessPassword(p, base->data, err, "read"))
        return rc;
    std::vector<BatchRadio> radios;
    if (int rc = NameRadios(args, radios, err, "read"))
        return rc;

    // FOLDER/<device name>.Dvf for each radio, the name of the device file
    // (COMn for a port number without a device).
    const fs::path folder(p.options.at("-o"));
    std::vector<std::string> files;
    for (const BatchRadio &r : radios) {
        // Named after the device file. For example, "--device /dev/ttyUSB0" becomes
        // FOLDER/ttyUSB0.Dvf, and "--port 4" with no device becomes FOLDER/COM4.Dvf.
        const std::string name = r.device.isEmpty() ? "COM" + std::to_string(r.ports.Port)
                                                    : fs::path(r.device.toStdString()).filename().string();
        const std::string file = (folder / (name + ".Dvf")).string();
        // Two devices with the same file name in different folders would overwrite each other, so
        // they are refused before anything is read.
        if (std::find(files.begin(), files.end(), file) != files.end()) {
            err << "vkt410-cli read: two radios would be saved as " << file << "; name each radio once\n";
            return kExitUsage;
        }
        files.push_back(file);
    }
    std::error_code ec;
    // create_directories sets no error for a folder that already exists; is_directory also catches
    // a file of that name.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        err << "vkt410-cli read: cannot make the folder " << folder.string() << ": " << ec.message() << "\n";
        return kExitCantCreate;
    }

    for (BatchRadio &r : radios)
        r.job = std::make_unique<RadioJob>(*base, r.ports, std::move(r.map),
                                           RadioJobSetup{mode::kConfiguration, true, false});
    std::vector<int> codes(radios.size(), kExitOk);
    RunBatch(radios, [&](BatchRadio &r) {
        const std::size_t i = std::size_t(&r - radios.data());
        // The backup and the save happen in the radio's own callback, so a radio's project is on
        // disk before the others end.
        if (r.job->result().outcome == ExchangeOutcome::Success) {
            // The project is saved as soon as its radio has been read.
            std::ostringstream said, problems;
            KeepBackup(p, r.job->result(), r.job->state(), said, problems, "read");
            const int saved = Save(files[i], &r.job->state().data, sizeof r.job->state().data, problems);
            PrefixLines(r.key, said.str(), out);
            PrefixLines(r.key, problems.str(), err);
            // A failed save sets the radio's code and skips the SUCCESS line, so no radio is
            // reported as read without its file.
            if (saved != kExitOk) {
                codes[i] = saved;
                return;
            }
        }
        codes[i] = ReportRadio(p, r, false, out, err);
        if (codes[i] == kExitOk)
            out << r.key << ": saved as " << files[i] << "\n" << std::flush;
    });
    const auto good = std::size_t(std::count(codes.begin(), codes.end(), kExitOk));
    out << good << " of " << radios.size() << " radios read\n";
    return BatchExit(codes);
}
} // namespace

int CmdRead(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    // A single --port or --device goes on below; only two or more make a batch.
    if (const std::vector<RadioArg> args = RadioArgs(p); args.size() > 1)
        return ReadSeveral(p, args, out, err);
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    if (int rc = Connect(p, map, ports, *state, err, "read"))
        return rc;

    // read is true, so the job brings the radio's data, image and limits into `state`.
    const ExchangeRun run = RunExchangeOnPort(*state, ports, std::move(map), mode::kConfiguration, true, out, terminal);
    const ExchangeOutcome outcome = run.outcome;
    if (outcome != ExchangeOutcome::Success)
        return OutcomeExit(outcome, out, err);
    // The backup comes first, and a failed backup never stops the read.
    KeepBackup(p, run, *state, out, err, "read");
    if (int rc = Save(p.options.at("-o"), &state->data, sizeof state->data, err))
        return rc;
    // Saves the first kConfigImageSize bytes of the image that was read.
    if (p.options.count("--image-out"))
        if (int rc = Save(p.options.at("--image-out"), state->image.bytes.data(), kConfigImageSize, err))
            return rc;
    // The limits go to the configuration only after the project has been saved; a failure here
    // exits before SUCCESS is printed.
    if (int rc = StoreReadLimits(p, state->limits, err, "read"))
        return rc;
    // SUCCESS is printed last, so it means the project, the image and the limits have all been
    // written.
    return OutcomeExit(outcome, out, err);
}

int CmdWrite(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    // --units always goes to the batch path, even with only one radio.
    if (const std::vector<RadioArg> args = RadioArgs(p); args.size() > 1 || p.options.count("--units"))
        return WriteSeveral(p, args, out, err);
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    // The port is checked before the project is loaded, so usage errors come first.
    if (int rc = ChoosePort(p, map, ports, err, "write"))
        return rc;
    if (int rc = LoadProject(p.positionals[0], *state, err))
        return rc;
    if (int rc = SetAccessPassword(p, state->data, err, "write"))
        return rc;
    const bool verify = p.flags.count("--verify") > 0;
    const bool dryRun = p.flags.count("--dry-run") > 0;
    if (verify && dryRun) {
        err << "vkt410-cli write: --verify and --dry-run exclude each other (a dry run writes nothing)\n";
        return kExitUsage;
    }
    // A dry run leaves before UseConfiguredLimits: it loads the limits itself and prints none.
    if (dryRun)
        return DryRun(p, *state, ports, std::move(map), out, err, terminal);
    UseConfiguredLimits(p, *state, out);
    // verify makes the job read back what it wrote, in the same exchange.
    const ExchangeRun run =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kConfiguration, false, out, terminal, verify);
    if (run.outcome != ExchangeOutcome::Success) {
        // The outcome line comes first, then the account of what the radio may now hold.
        const int rc = OutcomeExit(run.outcome, out, err);
        ReportBrokenWrite(p, run, {}, err);
        return rc;
    }
    if (verify) {
        // The write time is the total minus the verify time.
        out << "write " << FormatSeconds(run.seconds - run.verifySeconds) << " s, verify "
            << FormatSeconds(run.verifySeconds) << " s (" << run.counters.blocksAccepted << " block frames answered)\n";
        if (!run.mismatches.empty()) {
            // state->image, copied back from the job, is the image that was sent; ReportMismatches
            // names controls from it.
            ReportMismatches(run, state->image, err);
            err << "Write the project again; if the same blocks fail, the radio's memory may be faulty.\n";
            return kExitVerifyFailed;
        }
        out << "verified: the radio holds every block as written\n";
    }
    return OutcomeExit(run.outcome, out, err);
}

int CmdAdjustRead(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    if (int rc = Connect(p, map, ports, *state, err, "adjust-read"))
        return rc;
    // Adjustment mode with read true fills state->adjustment, which is saved only on Success.
    const ExchangeOutcome outcome =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kAdjustment, true, out, terminal).outcome;
    if (outcome != ExchangeOutcome::Success)
        return OutcomeExit(outcome, out, err);
    if (int rc = Save(p.options.at("-o"), &state->adjustment, sizeof state->adjustment, err))
        return rc;
    return OutcomeExit(outcome, out, err);
}

int CmdAdjustWrite(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    if (int rc = Connect(p, map, ports, *state, err, "adjust-write"))
        return rc;
    // Loaded after the port and password are checked, so a bad file stops the verb before any
    // exchange.
    if (int rc = LoadAdjustment(p.positionals[0], state->adjustment, err))
        return rc;
    const ExchangeOutcome outcome =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kAdjustment, false, out, terminal).outcome;
    return OutcomeExit(outcome, out, err);
}

int CmdAdjustWriteAll(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    if (int rc = ChoosePort(p, map, ports, err, "adjust-write-all"))
        return rc;
    // The adjustment comes from positional 0 and the project from positional 1; loading the
    // project does not change state->adjustment.
    if (int rc = LoadAdjustment(p.positionals[0], state->adjustment, err))
        return rc;
    if (int rc = LoadProject(p.positionals[1], *state, err))
        return rc;
    // The password is set after LoadProject, so --password takes the place of the project's own
    // access password.
    if (int rc = SetAccessPassword(p, state->data, err, "adjust-write-all"))
        return rc;
    // As with write, the configured limits go out with the project and are printed.
    UseConfiguredLimits(p, *state, out);
    const ExchangeOutcome outcome =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kAllWrite, false, out, terminal).outcome;
    return OutcomeExit(outcome, out, err);
}

int CmdStatus(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    if (int rc = ChoosePort(p, map, ports, err, "status"))
        return rc;
    const ExchangeOutcome outcome =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kStatus, true, out, terminal).outcome;
    // The values arrive in state->adjustment; the casts print them as numbers rather than as
    // characters.
    if (outcome == ExchangeOutcome::Success)
        out << "battery " << unsigned(state->adjustment.statusBattery) << "\nVOX " << unsigned(state->adjustment.statusVox)
            << "\n";
    return OutcomeExit(outcome, out, err);
}

int CmdSetPassword(const Parsed &p, std::ostream &out, std::ostream &err, bool terminal)
{
    EnsureApplication();
    PortMap map = PortMap::FromSystem();
    PortSelection ports;
    auto state = NewState();
    // --new is checked before the port, so a missing new password is reported before anything
    // else.
    if (!p.options.count("--new")) {
        err << "vkt410-cli set-password: missing --new P (try --help)\n";
        return kExitUsage;
    }
    if (int rc = Connect(p, map, ports, *state, err, "set-password"))
        return rc;
    // --password proves the access; --new is stored as the radio password, which the exchange
    // sends.
    if (int rc = SetPasswordField(p, "--new", PasswordKind::Radio, state->data, err, "set-password"))
        return rc;
    const ExchangeOutcome outcome =
        RunExchangeOnPort(*state, ports, std::move(map), mode::kRadioPassword, false, out, terminal).outcome;
    return OutcomeExit(outcome, out, err);
}

int CmdSim(const Parsed &p, std::ostream &out, std::ostream &err)
{
    // The radio proves the password as the programmer sends it.
    std::string password;
    // Without --password the simulated radio starts with an empty password.
    if (p.options.count("--password")) {
        const std::optional<std::string> bytes = PasswordOption(p, "--password", err, "sim");
        if (!bytes)
            return kExitUsage;
        password = *bytes;
    }
    SimulatedRadio radio(password);
    SimBehaviour &b = radio.behaviour();
    b.wireTiming = p.flags.count("--wire") > 0;
    b.silent = p.flags.count("--silent") > 0;
    b.flood = p.flags.count("--flood") > 0;
    b.otherProtocol = p.flags.count("--other-protocol") > 0;
    unsigned long long n = 0;
    if (p.options.count("--reply-delay")) {
        // 0 to 60000 ms; 1175 turns milliseconds into microseconds, so 250 gives 250000.
        if (!ParseUint(p.options.at("--reply-delay"), n) || n > 60000) {
            err << "vkt410-cli sim: --reply-delay wants milliseconds from 0 to 60000\n";
            return kExitUsage;
        }
        b.replyDelayUs = Micros(n) * 1000;
    }
    if (p.options.count("--hang-up-after")) {
        // Refuses counts above 100000 blocks.
        if (!ParseUint(p.options.at("--hang-up-after"), n) || n > 100000) {
            err << "vkt410-cli sim: --hang-up-after wants a number of blocks\n";
            return kExitUsage;
        }
        b.hangUpAfterBlocks = int(n);
    }
    // With no --drop-write, the loop runs over an empty list.
    for (const std::string &text : p.repeated.count("--drop-write") ? p.repeated.at("--drop-write")
                                                                    : std::vector<std::string>{}) {
        // Strips "0x" or "0X" only when digits follow. "0x14E0" gives "14E0", which parses fully
        // to 0x14E0; "14e0" is taken the same way.
        const bool prefixed = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
        const std::string digits = prefixed ? text.substr(2) : text;
        std::size_t used = 0;
        unsigned long address = 0;
        try {
            // Signs are refused before parsing, because stoul accepts "-1" and wraps it to a large
            // value; an empty string is refused as well.
            address = digits.empty() || digits[0] == '-' || digits[0] == '+' ? 0x10000 : std::stoul(digits, &used, 16);
        } catch (const std::exception &) {
            address = 0x10000;
        }
        // A value must use every character and fit in 16 bits: "12zz" leaves 2 characters unused,
        // and "0x10000" is too large; 0x10000 also marks a refusal from above.
        if (used != digits.size() || address > 0xFFFF) {
            err << "vkt410-cli sim: --drop-write wants a block address in hexadecimal (0x14E0), not '" << text
                << "'\n";
            return kExitUsage;
        }
        b.dropWrites.push_back(static_cast<std::uint16_t>(address));
    }
    std::string error;
    // Loaded after the behaviour flags are set; a missing or unreadable image ends the verb before
    // the host starts.
    if (p.options.count("--image") && !radio.loadImage(p.options.at("--image"), error)) {
        err << "vkt410-cli sim: cannot read " << p.options.at("--image") << ": " << error << "\n";
        return kExitNoInput;
    }
    // A radio started from a saved image proves the password its image
    // holds, unless one is given.
    if (p.options.count("--image") && !p.options.count("--password"))
        radio.takePasswordFromMemory();

    // SIGINT and SIGTERM are taken by sigwait below; block them before the
    // radio's thread starts so that it inherits the mask.
    sigset_t stopSignals;
    // Threads inherit the creating thread's signal mask, so the signals are blocked before
    // host.start makes the radio's thread; sigwait below also needs them blocked to take them.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);

    PtyRadioHost host(radio);
    // Every early exit from here on restores the previous mask.
    if (!host.start(error)) {
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        err << "vkt410-cli sim: cannot start the simulated radio: " << error << "\n";
        return kExitCantCreate;
    }
    namespace fs = std::filesystem;
    std::string link;
    if (p.options.count("--link")) {
        link = p.options.at("--link");
        std::error_code ec;
        // Only an existing symbolic link is replaced; a regular file at that path stays and makes
        // create_symlink fail.
        if (fs::is_symlink(fs::symlink_status(link, ec)))
            fs::remove(link, ec);
        fs::create_symlink(host.devicePath(), link, ec);
        if (ec) {
            host.stop();
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            err << "vkt410-cli sim: cannot make the link " << link << ": " << ec.message() << "\n";
            return kExitCantCreate;
        }
    }
    out << "simulated radio on " << host.devicePath();
    if (!link.empty())
        out << " (link " << link << ")";
    // Flushed at once, so a script reading the output sees the device path while the radio keeps
    // running.
    out << "\n" << std::flush;

    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives; which of the two does not matter.
    sigwait(&stopSignals, &signal);
    // The host stops before the mask is restored and the link removed.
    host.stop();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!link.empty()) {
        std::error_code ec;
        // Errors are ignored here: the link may already be gone.
        fs::remove(link, ec);
    }
    if (p.options.count("--save")) {
        bool saved = false;
        // The radio is reached through the host, and only after stop, so the image saved is the
        // final memory.
        host.withRadio([&](SimulatedRadio &r) { saved = r.saveImage(p.options.at("--save"), error); });
        if (!saved) {
            err << "vkt410-cli sim: cannot write " << p.options.at("--save") << ": " << error << "\n";
            return kExitCantCreate;
        }
        out << "saved the radio memory to " << p.options.at("--save") << "\n";
    }
    return kExitOk;
}

} // namespace vkt::cli
