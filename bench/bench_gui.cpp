// The window program on Qt's offscreen platform: start-up to the first
// shown window, RefreshMainWindow with 240 channels in use, a language
// switch, and Edit -> Undo and Redo of one cell and of a 240-row paste with
// the window's redraw. Prints milliseconds per operation.
#include "channel_edit.h"
#include "channel_rows.h"
#include "main_window.h"
#include "pages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>
#include <filesystem>
#include <memory>
#include <random>

int main(int argc, char **argv)
{
    using namespace vkt;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer startUp;
    startUp.start();
    QApplication app(argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("vkt-bench-gui-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);

    AppSession session;
    auto window = std::make_unique<TForm1>(session, (dir / "_config.ini").string());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::fprintf(stderr, "the window was not shown\n");
    const double startMs = double(startUp.nsecsElapsed()) / 1e6;

    {
        ProgramState filled = session.state();
        for (int ch = 1; ch <= kChannelCount; ++ch)
            MakeNewChannel(filled.data, ch, 144000000 + 12500u * ch, filled.limits);
        session.project.reset(filled);
    }

    auto msPerOp = [&](int n, auto &&op) {
        op();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < n; ++i) {
            op();
            QApplication::processEvents(); // let the window repaint, as it would
        }
        return double(t.nsecsElapsed()) / 1e6 / n;
    };
    const double refresh = msPerOp(20, [&] { window->RefreshMainWindow(); });
    // The channel table alone: all 240 rows re-rendered and painted.
    Grid *grid = window->channelPage->StringGrid1;
    const double rows = msPerOp(50, [&] {
        // One step that changes every row's text: the page redraws the
        // rows the step changed.
        session.project.edit("bench", [](ProgramState &s) {
            for (int ch = 1; ch <= kChannelCount; ++ch)
                s.data.channels[ch].flags1 ^= 0x10;
        });
        grid->viewport()->repaint();
    });
    // One cell typed and left, as the user does: the rows it redraws.
    ChannelPage *channels = window->channelPage;
    window->PageControl->setCurrentWidget(channels);
    long rowsBefore = channels->rowsDrawn();
    int cellEdits = 0;
    const double cell = msPerOp(50, [&] {
        channels->placeEditor(5, kColName);
        QTest::keyClicks(channels->activeEditor(), cellEdits++ % 2 ? QStringLiteral("AB") : QStringLiteral("CD"));
        QTest::keyClick(channels->activeEditor(), Qt::Key_Return);
        grid->viewport()->repaint();
    });
    const double rowsPerCell = double(channels->rowsDrawn() - rowsBefore) / double(cellEdits);

    // Edit -> Undo and Redo, each with the redraw it causes (the page and
    // row the step changed shown, the menu's names), one step at a time.
    auto timed = [&](QAction *action) {
        QElapsedTimer t;
        t.start();
        action->trigger();
        QApplication::processEvents();
        grid->viewport()->repaint();
        return double(t.nsecsElapsed()) / 1e6;
    };
    auto average = [&](int n, QAction *action) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += timed(action);
        return sum / n;
    };
    const double undoCell = average(20, window->MenuEdit_Undo);
    const double redoCell = average(20, window->MenuEdit_Redo);
    // A paste of 240 rows (every channel another frequency and name) is one
    // step; it is taken back and done again in turn.
    {
        auto other = std::make_unique<RadioData>(session.state().data);
        for (int ch = 1; ch <= kChannelCount; ++ch) {
            MakeNewChannel(*other, ch, 146000000 + 12500u * ch, session.state().limits);
            const std::string name = "P" + std::to_string(ch);
            std::memcpy(other->channels[ch].name, name.data(), name.size());
        }
        QGuiApplication::clipboard()->setText(CopyChannelRows(*other, 1, kChannelCount));
    }
    grid->setCurrentGridCell(1, kColRx);
    channels->pasteAtCurrentRow();
    QApplication::processEvents();
    double undoPaste = 0, redoPaste = 0;
    const int pasteRounds = 10;
    for (int i = 0; i < pasteRounds; ++i) {
        undoPaste += timed(window->MenuEdit_Undo);
        redoPaste += timed(window->MenuEdit_Redo);
    }
    undoPaste /= pasteRounds;
    redoPaste /= pasteRounds;
    const bool pasted = window->MenuEdit_Undo->text().contains(MainText(kTextPasteStep));
    int lang = 0;
    const double language = msPerOp(20, [&] { window->setLanguage(lang = (lang + 1) % 3); });

    std::printf("window program (offscreen):\n");
    std::printf("  start-up to the first shown window       %8.1f ms\n", startMs);
    std::printf("  RefreshMainWindow, 240 channels in use   %8.1f ms\n", refresh);
    std::printf("  language switch                          %8.1f ms\n", language);
    std::printf("  channel table, all 240 rows redrawn      %8.1f ms\n", rows);
    std::printf("  one channel cell typed and stored        %8.2f ms, %.1f rows redrawn per edit\n", cell,
                rowsPerCell);
    std::printf("  undo of one cell, with the redraw        %8.2f ms (goal: under 20 ms)\n", undoCell);
    std::printf("  redo of one cell, with the redraw        %8.2f ms (goal: under 20 ms)\n", redoCell);
    std::printf("  undo of a 240-row paste, with the redraw %8.2f ms (goal: under 20 ms)%s\n", undoPaste,
                pasted ? "" : " -- the paste was not one step");
    std::printf("  redo of a 240-row paste, with the redraw %8.2f ms (goal: under 20 ms)\n", redoPaste);
    window.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
