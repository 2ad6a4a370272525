// Access without sight: through Qt's accessibility layer (what Orca reads
// on Linux) every control and every grid cell is named by its label in the
// current language, a cell describes itself by its shown text, and the
// grids report the cell the keyboard moves to.
#include "auto_offset_dialog.h"
#include "channel_page.h"
#include "dtmf_page.h"
#include "grid.h"
#include "labels.h"
#include "open_msg_dialog.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vkt {
namespace {

QString AccessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

class AccessibilityTest : public WindowTest {
protected:
    // Every grid of the table of grids: the pages' own, and those of the two
    // dialogs of the options page.
    std::vector<std::pair<const GridCells *, Grid *>> grids(QWidget *offsets, QWidget *messages)
    {
        std::vector<std::pair<const GridCells *, Grid *>> all;
        for (const GridCells &g : AllGrids()) {
            const QString name = QString::fromUtf8(g.name.data(), qsizetype(g.name.size()));
            Grid *grid = window->findChild<Grid *>(name);
            if (!grid)
                grid = offsets->findChild<Grid *>(name);
            if (!grid)
                grid = messages->findChild<Grid *>(name);
            all.emplace_back(&g, grid);
        }
        return all;
    }
};

// In each language: every control reports its label as its name, and
// every body cell of every grid its label as its name and its shown text as
// its description.
TEST_F(AccessibilityTest, EveryControlAndCellIsNamedByItsLabelInEveryLanguage)
{
    TAutoOffsetDlg offsets(session->project, window.get());
    TOpenMsgDlg messages(session->project, window.get());
    const auto all = grids(&offsets, &messages);
    for (QAction *language : {window->MenuLanguage_Chs, window->MenuLanguage_Cht, window->MenuLanguage_En}) {
        language->trigger();
        SCOPED_TRACE(language->objectName().toStdString());
        for (const Field &f : AllFields()) {
            QWidget *control = window->findChild<QWidget *>(QString::fromUtf8(f.name.data(), qsizetype(f.name.size())));
            ASSERT_NE(control, nullptr) << f.name;
            const QString label = ControlLabel(f);
            ASSERT_FALSE(label.isEmpty());
            EXPECT_EQ(AccessibleName(control), label) << f.name;
        }
        for (const auto &[cells, grid] : all) {
            ASSERT_NE(grid, nullptr) << cells->name;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
            ASSERT_NE(iface, nullptr);
            QAccessibleTableInterface *table = iface->tableInterface();
            ASSERT_NE(table, nullptr) << cells->name;
            ASSERT_EQ(table->rowCount(), cells->rows - 1) << cells->name;
            ASSERT_EQ(table->columnCount(), cells->columns - 1) << cells->name;
            for (int r = 1; r < cells->rows; ++r)
                for (int c = 1; c < cells->columns; ++c) {
                    QAccessibleInterface *cell = table->cellAt(r - 1, c - 1);
                    ASSERT_NE(cell, nullptr);
                    const QString label = CellLabel(*cells, r, c);
                    ASSERT_FALSE(label.isEmpty());
                    ASSERT_EQ(cell->text(QAccessible::Name), label) << cells->name << "[" << r << "][" << c << "]";
                    ASSERT_EQ(cell->text(QAccessible::Description), grid->cellText(r, c))
                        << cells->name << "[" << r << "][" << c << "]";
                }
        }
    }
}

// The access key a control shows in the current language (Alt+key), on its
// label or on its own text; 0 for none.
int AccessKey(QWidget *window, QWidget *control)
{
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == control)
            text = label->text();
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? 0 : key[0].toCombined() & ~int(Qt::AltModifier);
}

// Every label and button of a control shown carries an access key, the
// same in every language and none of the menu bar's; Alt+key moves the
// focus to its control.
TEST_F(AccessibilityTest, EveryShownControlHasAnAccessKeyInEveryLanguage)
{
    std::vector<int> menuKeys;
    for (QAction *a : window->menuBar()->actions())
        if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
            menuKeys.push_back(k[0].toCombined() & ~int(Qt::AltModifier));
    ASSERT_GE(menuKeys.size(), 4u);
    std::map<std::string, int> english;
    for (QAction *language : {window->MenuLanguage_En, window->MenuLanguage_Chs, window->MenuLanguage_Cht}) {
        language->trigger();
        for (const Field &f : AllFields()) {
            if (!f.shown)
                continue;
            const std::string name(f.name);
            QWidget *control = window->findChild<QWidget *>(QString::fromStdString(name));
            ASSERT_NE(control, nullptr) << name;
            if (name == "cbCall_1" || name == "cbCall_2") // the two-tone call lists are never shown
                continue;
            if (name == "ePasswordEdit" || name == "cbRadio_max") // no label: see below
                continue;
            const int key = AccessKey(window.get(), control);
            EXPECT_NE(key, 0) << name << " in " << language->objectName().toStdString();
            EXPECT_EQ(std::count(menuKeys.begin(), menuKeys.end(), key), 0) << name;
            if (language == window->MenuLanguage_En)
                english[name] = key;
            else
                EXPECT_EQ(key, english[name]) << name << " keeps its key";
        }
    }

    // The two controls without a label of their own, and the offset
    // table's "..." button, follow the control beside them in the tab order.
    QWidget *options = window->findChild<QWidget *>("OptionsPage");
    const std::pair<const char *, QWidget *> besides[] = {{"cPasswordFun", options},
                                                         {"cbRadio_min", window->findChild<QWidget *>("FmPage")},
                                                         {"cAutoOffset", options},
                                                         {"Button1", options}};
    const char *followers[] = {"ePasswordEdit", "cbRadio_max", "Button1", "cFMR"};
    for (int i = 0; i < 4; ++i) {
        window->PageControl->setCurrentWidget(besides[i].second);
        QWidget *before = window->findChild<QWidget *>(besides[i].first);
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window->findChild<QWidget *>(followers[i])) << followers[i];
    }

    // Alt+key on the DTMF page: a key no other control of the page has
    // moves the focus there.
    window->MenuLanguage_En->trigger();
    window->PageControl->setCurrentWidget(window->dtmfPage);
    std::map<int, int> uses;
    for (const Field &f : DtmfFields())
        if (f.shown)
            ++uses[english[std::string(f.name)]];
    const Field *target = nullptr;
    for (const Field &f : DtmfFields())
        if (f.shown && uses[english[std::string(f.name)]] == 1 && f.kind == FieldKind::List) {
            target = &f;
            break;
        }
    ASSERT_NE(target, nullptr);
    QWidget *control = window->findChild<QWidget *>(QString::fromUtf8(target->name.data(), qsizetype(target->name.size())));
    QTest::keyClick(window.get(), Qt::Key(english[std::string(target->name)]), Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), control) << target->name;
}

// Within each menu, and along the menu bar, no two items share their
// Alt letter, in any language: a letter typed in an open menu chooses one
// item, never the wrong one of two.
TEST_F(AccessibilityTest, MenuItemsHaveTheirOwnKeysInEveryLanguage)
{
    std::function<void(const QString &, const QList<QAction *> &)> walk = [&](const QString &where,
                                                                             const QList<QAction *> &items) {
        std::map<int, QString> taken;
        for (QAction *a : items) {
            if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (!key.isEmpty()) {
                const int letter = key[0].toCombined() & ~int(Qt::AltModifier);
                EXPECT_EQ(taken.count(letter), 0u) << where.toStdString() << ": \"" << a->text().toStdString()
                                                   << "\" and \"" << taken[letter].toStdString() << "\"";
                taken[letter] = a->text();
            }
            if (a->menu())
                walk(a->text(), a->menu()->actions());
        }
    };
    for (QAction *language : {window->MenuLanguage_En, window->MenuLanguage_Chs, window->MenuLanguage_Cht}) {
        language->trigger();
        SCOPED_TRACE(language->objectName().toStdString());
        walk(QStringLiteral("menu bar"), window->menuBar()->actions());
    }
}

// Every page is reached from the keyboard, wherever the focus is (a grid
// or a list included): Ctrl+PgDown and Ctrl+PgUp go to the next and the
// previous page and give its tab the focus.
TEST_F(AccessibilityTest, CtrlPageKeysReachEveryPage)
{
    window->PageControl->setCurrentIndex(0);
    window->channelPage->StringGrid1->setFocus(Qt::TabFocusReason);
    const int pages = window->PageControl->count();
    for (int i = 1; i <= pages; ++i) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(window->PageControl->currentIndex(), i % pages);
        EXPECT_EQ(QApplication::focusWidget(), window->PageControl->tabBar());
    }
    window->PageControl->setCurrentIndex(1);
    window->findChild<QWidget *>("cbSQL")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->PageControl->currentIndex(), 0);
}

// Events the accessibility layer is sent while a test runs.
std::vector<std::pair<QAccessible::Event, QString>> *gEvents = nullptr;
std::vector<QString> *gDescriptions = nullptr;

void Record(QAccessibleEvent *event)
{
    if (!gEvents || event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *iface = event->accessibleInterface()) {
        gEvents->emplace_back(event->type(), iface->text(QAccessible::Name));
        gDescriptions->push_back(iface->text(QAccessible::Description));
    }
}

// An arrow key moves the current cell; the grid tells the accessibility
// layer which cell has the focus now, by its label and its shown text, and
// its focused child is that cell.
TEST_F(AccessibilityTest, ArrowKeysAnnounceTheCellAndItsValue)
{
    Grid *grid = window->channelPage->StringGrid1;
    grid->setCellText(17, 1, QStringLiteral("145.50000")); // what a stored channel shows
    window->PageControl->setCurrentWidget(window->channelPage);
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentGridCell(16, 1);

    std::vector<std::pair<QAccessible::Event, QString>> events;
    std::vector<QString> descriptions;
    gEvents = &events;
    gDescriptions = &descriptions;
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Record);
    QTest::keyClick(grid, Qt::Key_Down);
    QAccessible::installUpdateHandler(before);
    gEvents = nullptr;
    gDescriptions = nullptr;

    EXPECT_EQ(grid->currentGridRow(), 17);
    // The view sends the focus event only while a screen reader listens
    // (never on the offscreen platform); the cell it names is the focused
    // child read below.
    if (QAccessible::isActive()) {
        ASSERT_FALSE(events.empty()) << "no focus event for the new cell";
        EXPECT_EQ(events.back().second, QStringLiteral("channel 17 · RX Freq."));
        EXPECT_EQ(descriptions.back(), QStringLiteral("145.50000"));
    }
    QAccessibleInterface *focus = QAccessible::queryAccessibleInterface(grid)->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QStringLiteral("channel 17 · RX Freq."));
    EXPECT_EQ(focus->text(QAccessible::Description), QStringLiteral("145.50000"));

    // The cell's editor is named as the cell.
    grid->placeEditor(17, 1);
    ASSERT_NE(grid->activeEditor(), nullptr);
    EXPECT_EQ(AccessibleName(grid->activeEditor()), QStringLiteral("channel 17 · RX Freq."));
    grid->cancelEdit();

    // The same after a language switch, in the new language.
    window->MenuLanguage_Chs->trigger();
    grid->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    focus = QAccessible::queryAccessibleInterface(grid)->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), QStringLiteral("信道 17 · 发射频率"));
}

} // namespace
} // namespace vkt
