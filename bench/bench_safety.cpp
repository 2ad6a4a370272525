// The safe-programming exchanges against the simulated radio with wire
// timing, through a pseudo-terminal and the Qt serial backend: a read, a
// write, a write with its verify (the read-back in the same session) and a
// dry run (a read and the list of what a write would change). Each is
// printed with its wire limit (every byte of every frame at 9600 baud, 10
// bits a byte, plus the 1000 ms pause after opening the port) and their
// ratio. Then the time a backup adds to a read: writing the image and the
// project into a backups folder, atomically (goal: under 20 ms).
//
//   vkt410-bench-safety [--channels N]   (100 channels by default)
#include "backups.h"
#include "exchange.h"
#include "localisation.h"
#include "pty_radio_host.h"
#include "qt_timers.h"
#include "record_compare.h"
#include "serial_port_qt.h"
#include "simplex_channels.h"
#include "simulated_radio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace vkt;

struct Loop : ExchangeListener {
    QEventLoop loop;
    qint64 verifyAt = -1;
    QElapsedTimer *wall = nullptr;
    void finished(ExchangeOutcome) override { loop.quit(); }
    void verifyStarted() override { verifyAt = wall->nsecsElapsed(); }
};

struct Figures {
    bool ok = false;
    double seconds = 0, verifySeconds = 0, wire = 0;
    std::size_t mismatches = 0;
};

Figures Run(ProgramState &state, const std::string &device, bool read, bool verify)
{
    PortSelection ports;
    ports.AutoSeachPort = false;
    ports.Port = 1;
    QtSerialLine line(PortMap::FromDevices({QString::fromStdString(device)}));
    QtTimerService timers;
    std::mt19937 gen(3);
    Exchange exchange(state, ports, line, timers, [&] { return std::uint8_t(gen()); },
                      [] { return ClockTime{2026, 12, 9, 12, 0}; });
    QElapsedTimer wall;
    Loop listener;
    listener.wall = &wall;
    exchange.setListener(&listener);
    timers.setHandler([&](TimerId id) { exchange.onTimer(id); });
    exchange.ExchangeMode = mode::kConfiguration;
    exchange.ReadFromRadio = read;
    exchange.VerifyAfterWrite = verify;
    wall.start();
    exchange.ProgramStartClick();
    if (exchange.running())
        listener.loop.exec();
    Figures f;
    f.seconds = double(wall.nsecsElapsed()) / 1e9;
    if (listener.verifyAt >= 0)
        f.verifySeconds = double(wall.nsecsElapsed() - listener.verifyAt) / 1e9;
    const ExchangeCounters &c = exchange.counters();
    f.wire = double(c.bytesSent + c.bytesReceived) * 10.0 / 9600.0 + 1.0;
    f.ok = exchange.outcome() == ExchangeOutcome::Success;
    f.mismatches = exchange.verifyMismatches().size();
    return f;
}

void Print(const char *what, const Figures &f, const char *extra = "")
{
    std::printf("  %-16s %-4s %7.3f s, wire limit %7.3f s, ratio %.3f%s\n", what, f.ok ? "ok" : "FAIL", f.seconds,
                f.wire, f.seconds / f.wire, extra);
}

} // namespace

int main(int argc, char **argv)
{
    int channels = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--channels") == 0 && i + 1 < argc) {
            channels = std::clamp(std::atoi(argv[++i]), 0, kChannelCount);
        } else {
            std::fprintf(stderr, "usage: vkt410-bench-safety [--channels N]\n");
            return 64;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QCoreApplication app(argc, argv);
    SimulatedRadio radio;
    radio.behaviour().wireTiming = true;
    PtyRadioHost host(radio);
    std::string error;
    if (!host.start(error)) {
        std::fprintf(stderr, "cannot start the simulated radio: %s\n", error.c_str());
        return 1;
    }

    const auto project = bench::SimplexChannels(channels);

    std::printf("safe programming with the simulated radio at 9600 baud through a pseudo-terminal, %d channels:\n",
                channels);
    bool ok = true;
    {
        auto job = std::make_unique<ProgramState>(*project);
        const Figures w = Run(*job, host.devicePath(), false, false);
        Print("write", w);
        ok = ok && w.ok;
    }
    {
        auto job = std::make_unique<ProgramState>(*project);
        const Figures v = Run(*job, host.devicePath(), false, true);
        char extra[128];
        std::snprintf(extra, sizeof extra, " (write %.3f s, verify %.3f s, %zu blocks differ)",
                      v.seconds - v.verifySeconds, v.verifySeconds, v.mismatches);
        Print("write + verify", v, extra);
        ok = ok && v.ok && v.mismatches == 0;
    }
    auto radioState = std::make_unique<ProgramState>(*project);
    {
        const Figures r = Run(*radioState, host.devicePath(), true, false);
        Print("read", r);
        ok = ok && r.ok;
    }
    {
        // A dry run: the read, then what the radio would hold after the
        // write compared with what it holds.
        project->data.squelchLevel = static_cast<std::uint8_t>(project->data.squelchLevel ^ 1);
        auto read = std::make_unique<ProgramState>(*project);
        QElapsedTimer wall;
        wall.start();
        Figures d = Run(*read, host.devicePath(), true, false);
        QElapsedTimer compare;
        compare.start();
        auto after = std::make_unique<ProgramState>(*read);
        auto sent = std::make_unique<CodeplugImage>();
        auto written = std::make_unique<RadioData>(project->data);
        std::mt19937 gen(5);
        GetDataForWrite(*written, project->limits, *sent, ClockTime{2026, 12, 9, 12, 0},
                        [&] { return std::uint8_t(gen()); });
        SetDataToSoftware(*sent, after->data, after->limits, after->identity);
        std::memcpy(after->data.firmwareVersion, read->data.firmwareVersion, sizeof after->data.firmwareVersion);
        const RecordComparison c = CompareStates(*read, *after);
        const double compareMs = double(compare.nsecsElapsed()) / 1e6;
        d.seconds = double(wall.nsecsElapsed()) / 1e9;
        char extra[128];
        std::snprintf(extra, sizeof extra, " (the comparison %.1f ms, %zu lines)", compareMs,
                      c.shown.size() + c.unshown.size());
        Print("write --dry-run", d, extra);
        ok = ok && d.ok;
    }

    // The backup a read adds: image and project into the backups folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vkt410-bench-backups-" + std::to_string(std::random_device{}()));
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        const BackupResult b = WriteBackup(folder.string(), radioState->image, radioState->data, std::time(nullptr));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        ok = ok && b.ok;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  backup of a read (image %zu bytes + project %zu bytes, atomic): median %.2f ms, max %.2f ms "
                "(goal under 20 ms), %zu pairs\n",
                kConfigImageSize, kRadioDataSize, ms[ms.size() / 2], ms.back(), ListBackups(folder.string()).size());
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return ok ? 0 : 1;
}
