// The main window's desktop conventions on the offscreen platform, with a
// wide screen and a small one beside it: the list of recent files under
// File, the window's size and place kept in the configuration file, and a
// first start that shows every column of the channel table.
#include "message_answer.h"
#include "pages.h"
#include "project_arrange.h"
#include "project_file.h"
#include "window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace vkt {
namespace {

class DesktopTest : public WindowTest {
protected:
    std::string configPath() const { return (dir / "_config.ini").string(); }

    // Closes the window as the user does (No to the save question), which
    // writes the configuration file; lets `edit` change the file's text;
    // starts a new window on it, moved to `at` before it is shown.
    void restart(const std::function<void(std::string &)> &edit = {}, std::optional<QPoint> at = std::nullopt)
    {
        {
            ModalAnswer no("TMyWarnDlg_3", Click("NoBtn"));
            window->close();
            ASSERT_TRUE(no.seen);
        }
        window.reset();
        if (edit) {
            std::string text;
            {
                std::ifstream in(configPath(), std::ios::binary);
                text.assign(std::istreambuf_iterator<char>(in), {});
            }
            edit(text);
            std::ofstream(configPath(), std::ios::binary | std::ios::trunc) << text;
        }
        session = std::make_unique<AppSession>();
        window = std::make_unique<TForm1>(*session, configPath());
        if (at)
            window->move(*at);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }

    QString file(const std::string &name) const { return QString::fromStdString((dir / name).string()); }

    void save(const QString &path)
    {
        window->chooseSaveFile = [path] { return path; };
        window->MenuFile_Save->trigger();
    }
    void open(const QString &path)
    {
        window->chooseOpenFile = [path] { return path; };
        window->MenuFile_Open->trigger();
    }

    // The list's entries as the menu shows them.
    std::vector<QAction *> entries() const
    {
        std::vector<QAction *> list;
        for (QAction *a : window->MenuFile_Recent->actions())
            if (a->isVisible() && !a->isSeparator() && a != window->MenuFile_ClearRecent)
                list.push_back(a);
        return list;
    }
    // "&1 a.Dvf" and the full path, for each entry.
    std::vector<std::pair<QString, QString>> shown() const
    {
        std::vector<std::pair<QString, QString>> list;
        for (QAction *a : entries())
            list.emplace_back(a->text(), a->statusTip());
        return list;
    }
    std::vector<std::pair<QString, QString>> expected(const std::vector<std::string> &names) const
    {
        std::vector<std::pair<QString, QString>> list;
        int n = 0;
        for (const std::string &name : names) {
            QString text = QString::fromStdString(name);
            text.replace("&", "&&");
            list.emplace_back(QStringLiteral("&%1 %2").arg(++n).arg(text), QDir::toNativeSeparators(file(name)));
        }
        return list;
    }

    std::uint8_t squelch() const { return session->state().data.squelchLevel; }
    void setSquelch(std::uint8_t level)
    {
        Arrangement arranged(session->project);
        arranged.data().squelchLevel = level;
    }
};

// The channel table shows every column whole: no horizontal scroll bar.
void ExpectEveryColumnShown(TForm1 &window)
{
    QTest::qWait(20); // the table's scroll bars follow its size
    Grid *grid = window.channelPage->StringGrid1;
    EXPECT_GE(grid->viewport()->width(), grid->horizontalHeader()->length());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

// The whole window, frame and all, lies on the free area of one screen.
void ExpectOnAScreen(const TForm1 &window)
{
    const QRect frame = window.frameGeometry();
    bool inside = false;
    for (const QScreen *s : QGuiApplication::screens())
        inside = inside || s->availableGeometry().contains(frame);
    EXPECT_TRUE(inside) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
}

QScreen *Screen(const char *name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name))
            return s;
    ADD_FAILURE() << "no screen " << name;
    return QGuiApplication::primaryScreen();
}

TEST_F(DesktopTest, RecentFilesFollowOpenAndSaveAndOutliveARestart)
{
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(window->MenuFile_Recent->isEnabled());
    save(file("a.Dvf"));
    save(file("b & c.Dvf"));
    open(file("a.Dvf"));
    const auto list = expected({"a.Dvf", "b & c.Dvf"});
    EXPECT_EQ(shown(), list);
    EXPECT_TRUE(window->MenuFile_Recent->isEnabled());
    EXPECT_EQ(window->MenuFile_Recent->actions().back(), window->MenuFile_ClearRecent);

    restart();
    EXPECT_EQ(shown(), list);
    // The list follows the language; its entries stay as they are.
    window->MenuLanguage_Chs->trigger();
    EXPECT_EQ(window->MenuFile_Recent->title(), QStringLiteral("最近的文件(&F)"));
    EXPECT_EQ(shown(), list);

    window->MenuFile_ClearRecent->trigger();
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(window->MenuFile_Recent->isEnabled());
    restart();
    EXPECT_TRUE(entries().empty());

    // The list is kept at once: a run that ends without the window being
    // closed (killed, logged out) keeps it too.
    save(file("d.Dvf"));
    window.reset();
    session = std::make_unique<AppSession>();
    window = std::make_unique<TForm1>(*session, configPath());
    EXPECT_EQ(shown(), expected({"d.Dvf"}));
}

TEST_F(DesktopTest, ListHoldsTheNewestEightEachOnce)
{
    for (int i = 0; i < 10; ++i)
        save(file("p" + std::to_string(i) + ".Dvf"));
    fs::create_directories(dir / "sub");
    open(file("sub/../p5.Dvf")); // another spelling of a file in the list
    EXPECT_EQ(shown(), expected({"p5.Dvf", "p9.Dvf", "p8.Dvf", "p7.Dvf", "p6.Dvf", "p4.Dvf", "p3.Dvf", "p2.Dvf"}));
}

// An entry opens its file as File -> Open does: a project is one step of
// the project, and a file of another size is loaded only when confirmed.
TEST_F(DesktopTest, ChoosingARecentFileOpensItAsOpenDoes)
{
    auto data = std::make_unique<RadioData>(session->state().data);
    data->squelchLevel = 3;
    ASSERT_TRUE(SaveProjectFile(file("full.Dvf").toStdString(), *data).ok);
    std::ofstream(dir / "short.Dvf", std::ios::binary) << std::string(0x47B8, '\x04');
    open(file("full.Dvf"));
    {
        ModalAnswer ok("TMyWarnDlg_2", Click("OKBtn"));
        open(file("short.Dvf"));
        ASSERT_TRUE(ok.seen);
    }
    ASSERT_EQ(shown(), expected({"short.Dvf", "full.Dvf"}));

    // By the keyboard: Alt+F, F for the list, 2 for the second entry.
    setSquelch(9);
    QApplication::setActiveWindow(window.get()); // back from the question
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->MenuFile->isVisible(); }));
    QTest::keyClick(window->MenuFile, Qt::Key_F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->MenuFile_Recent->isVisible(); }));
    QTest::keyClick(window->MenuFile_Recent, Qt::Key_2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return squelch() == 3; }));
    EXPECT_EQ(window->undoStack->count(), 1);
    EXPECT_EQ(window->windowTitle(), "full.Dvf - Brelmoran VKT410");
    EXPECT_EQ(shown(), expected({"full.Dvf", "short.Dvf"}));
    window->MenuEdit_Undo->trigger();
    EXPECT_EQ(squelch(), 9);

    setSquelch(9);
    for (const char *answer : {"CancelBtn", "OKBtn"}) {
        SCOPED_TRACE(answer);
        ModalAnswer question("TMyWarnDlg_2", Click(answer));
        entries()[1]->trigger();
        EXPECT_TRUE(question.seen);
        EXPECT_NE(question.text.indexOf("\"short.Dvf\""), -1) << question.text.toStdString();
    }
    EXPECT_EQ(squelch(), 4) << "loaded once confirmed";
    EXPECT_EQ(window->undoStack->count(), 1) << "the cancelled question made no step";
    EXPECT_EQ(shown(), expected({"short.Dvf", "full.Dvf"}));
}

TEST_F(DesktopTest, AMissingRecentFileIsReportedAndDropped)
{
    for (const char *name : {"a.Dvf", "b.Dvf", "c.Dvf"})
        save(file(name));
    fs::remove(dir / "b.Dvf");
    setSquelch(9);
    MessageAnswer message;
    entries()[1]->trigger();
    ASSERT_TRUE(message.waitForOne());
    EXPECT_EQ(message.texts.front(),
              "\"" + QDir::toNativeSeparators(file("b.Dvf")) +
                  "\" no longer exists. It has been taken off the list of recent files.");
    EXPECT_EQ(squelch(), 9);
    EXPECT_EQ(window->undoStack->count(), 0);
    EXPECT_EQ(shown(), expected({"c.Dvf", "a.Dvf"}));
    restart();
    EXPECT_EQ(shown(), expected({"c.Dvf", "a.Dvf"}));
}

// Sets a key of the [window] section in the configuration file's text.
void SetPlaceKey(std::string &ini, const std::string &key, const std::string &value)
{
    const std::regex line("\n" + key + "=[^\r\n]*");
    ASSERT_TRUE(std::regex_search(ini, line)) << key;
    ini = std::regex_replace(ini, line, "\n" + key + "=" + value);
}

// The window comes back where and as large as it was, on either screen,
// and maximised with the place it returns to.
TEST_F(DesktopTest, WindowPlaceOutlivesARestart)
{
    const QRect places[] = {{150, 120, 1100, 700}, {1925, 30, 780, 500}};
    for (const QRect &place : places) {
        window->setGeometry(place);
        ASSERT_EQ(window->geometry(), place);
        restart();
        EXPECT_EQ(window->geometry(), place);
        EXPECT_FALSE(window->isMaximized());
    }
    window->setGeometry(places[0]);
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    restart([](std::string &ini) {
        EXPECT_NE(ini.find("[window]\nLeft=150\nTop=120\nWidth=1100\nHeight=700\nMaximized=1\n"), std::string::npos)
            << ini;
    });
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->normalGeometry(), places[0]);
}

// A place that no screen shows whole (a screen since taken away, a smaller
// one, a hand-edited value) comes onto the screen that shows the most of
// it, keeping its size where that fits.
TEST_F(DesktopTest, APlaceOffEveryScreenComesBackOntoOne)
{
    struct Case {
        QRect place;
        const char *screen; // nullptr: the primary screen
        bool keepsSize;
    } cases[] = {
        {{9000, 7000, 780, 500}, nullptr, true},  {{-5000, 100, 780, 500}, nullptr, true},
        {{100, -3000, 780, 500}, nullptr, true},  {{1500, 900, 900, 600}, "wide", true},
        {{2400, 300, 780, 500}, "small", true},   {{2400, 300, 1500, 900}, "small", false},
        {{1800, 100, 900, 580}, "small", false},  {{-100, -100, 5000, 3000}, "wide", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.place.x()) + "," + std::to_string(c.place.y()));
        restart([&](std::string &ini) {
            SetPlaceKey(ini, "Left", std::to_string(c.place.x()));
            SetPlaceKey(ini, "Top", std::to_string(c.place.y()));
            SetPlaceKey(ini, "Width", std::to_string(c.place.width()));
            SetPlaceKey(ini, "Height", std::to_string(c.place.height()));
        });
        ExpectOnAScreen(*window);
        const QScreen *screen = c.screen ? Screen(c.screen) : QGuiApplication::primaryScreen();
        EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()));
        if (c.keepsSize) {
            EXPECT_EQ(window->size(), c.place.size());
        }
    }
}

// A place that is no place leaves the window as a first start has it.
TEST_F(DesktopTest, GarbageInPlaceOfTheWindowPlaceIsIgnored)
{
    const QSize firstStart = window->size();
    const std::pair<const char *, const char *> values[] = {
        {"Width", "wide"},  {"Height", ""},          {"Left", "1e3"},       {"Top", "99999999999999999999"},
        {"Width", "0"},     {"Height", "-600"},      {"Left", "1000001"},   {"Width", "\x01\xff"},
    };
    for (const auto &keyValue : values) {
        SCOPED_TRACE(std::string(keyValue.first) + "=" + keyValue.second);
        window->setGeometry(200, 100, 900, 600);
        restart([&](std::string &ini) { SetPlaceKey(ini, keyValue.first, keyValue.second); });
        EXPECT_EQ(window->size(), firstStart);
        ExpectOnAScreen(*window);
        ExpectEveryColumnShown(*window);
    }
}

// A first start (no place kept) is as wide as the channel table's columns
// need, with the widths the file gives them, and centred on its screen; on
// a screen too small for them it fills the screen's free area.
TEST_F(DesktopTest, FirstStartShowsEveryChannelColumn)
{
    ExpectOnAScreen(*window);
    ExpectEveryColumnShown(*window);
    EXPECT_GE(window->width(), 1051);
    EXPECT_EQ(window->frameGeometry().center(), Screen("wide")->availableGeometry().center());

    auto firstStartWithColumns = [](int width) {
        return [width](std::string &ini) {
            SetPlaceKey(ini, "Width", "");
            ini = std::regex_replace(ini, std::regex("ChSG_Col([1-9]|1[01])=[0-9]+"),
                                     "ChSG_Col$1=" + std::to_string(width));
        };
    };
    restart(firstStartWithColumns(140));
    ASSERT_EQ(window->channelPage->StringGrid1->columnSize(11), 140);
    ExpectOnAScreen(*window);
    ExpectEveryColumnShown(*window);

    QScreen *small = Screen("small");
    restart(firstStartWithColumns(140), small->availableGeometry().topLeft() + QPoint(50, 50));
    EXPECT_EQ(window->screen(), small);
    EXPECT_EQ(window->frameGeometry(), small->availableGeometry());
}

} // namespace
} // namespace vkt
