// File -> Print channel list: the printed table is the channel table (its
// headings and every cell of the channels in use, in each language), the
// menu item and Ctrl+P open Qt's print preview over the project, printing
// from it writes the list, and none of it changes the record.
#include "channel_list_print.h"
#include "field_texts.h"
#include "grid.h"
#include "localisation.h"
#include "message_answer.h"
#include "pages.h"
#include "project_arrange.h"
#include "project_file.h"
#include "window_fixture.h"

#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUndoStack>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>

namespace vkt {
namespace {

class PrintTest : public WindowTest {
protected:
    // Channels 1 (named in Chinese), 2 (tones, power, busy lock and
    // signalling changed) and 240 in use, and `more` channels from 3 on.
    void arrange(int more = 0)
    {
        Arrangement arranged(session->project);
        ProgramState &s = arranged.state();
        auto type = [&](int ch, int column, const char *text) {
            const AssignResult r = AssignChannelCell(s, ch, column, QString::fromUtf8(text));
            EXPECT_TRUE(r.ok) << ch << "/" << column << ": " << r.error.toStdString();
        };
        type(1, kColRx, "145.5");
        type(1, kColName, "中继台");
        type(2, kColRx, "439.125");
        type(2, kColDecode, "D023N");
        type(2, kColEncode, "88.5");
        type(2, kColPower, "Low");
        type(2, kColBusy, "CAT");
        type(2, kColSignalSystem, "DTMF");
        type(2, kColName, "RPT-2");
        type(240, kColRx, "146.0125");
        for (int ch = 3; ch < 3 + more; ++ch)
            type(ch, kColRx, "433.5");
    }
    static const QTextTable *TableOf(const QTextDocument &d)
    {
        for (QTextFrame *f : d.rootFrame()->childFrames())
            if (auto *t = qobject_cast<QTextTable *>(f))
                return t;
        return nullptr;
    }
    static QString CellText(const QTextTable &t, int row, int column)
    {
        const QTextTableCell cell = t.cellAt(row, column);
        QTextCursor c = cell.firstCursorPosition();
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selectedText();
    }
    // Ctrl+P on the window: the preview comes up; `act` is done on it,
    // then it is closed. False when it did not come up.
    bool preview(const std::function<void(QPrintPreviewDialog &)> &act)
    {
        ModalAnswer answer("PrintPreview", [&](QWidget *w) {
            auto *d = qobject_cast<QPrintPreviewDialog *>(w);
            EXPECT_NE(d, nullptr);
            if (d)
                act(*d);
            w->close();
        });
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        return answer.seen;
    }
};

// In each language the table holds the channel table's headings and, for
// each channel in use in order, its row's cells as the channel table shows
// them; the heading names the model, the project's file (or says it has
// none) and the date.
TEST_F(PrintTest, ThePrintedTableIsTheChannelTable)
{
    arrange();
    const Grid &grid = *window->channelPage->StringGrid1;
    for (int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        window->setLanguage(language);
        for (const QString &file : {QStringLiteral("repeaters.Dvf"), QString()}) {
            const auto document = ChannelListDocument(session->state().data, {file, QDate(2026, 12, 13)});
            const QString text = document->toPlainText();
            EXPECT_TRUE(text.startsWith(MainText(0))) << text.left(80).toStdString();
            EXPECT_TRUE(text.contains(MainText(kTextPrintFile).arg(file.isEmpty() ? MainText(kTextPrintUntitled) : file)));
            EXPECT_TRUE(text.contains(QStringLiteral("2026-12-13")));
            EXPECT_TRUE(text.contains(MainText(kTextPrintInUse).arg(3)));

            const QTextTable *table = TableOf(*document);
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->format().headerRowCount(), 1);
            ASSERT_EQ(table->rows(), 4);
            ASSERT_EQ(table->columns(), kPrintedChannelColumnCount);
            const int channels[] = {0, 1, 2, 240}; // row 0: the headings
            for (int row = 0; row < 4; ++row)
                for (int c = 0; c < kPrintedChannelColumnCount; ++c)
                    EXPECT_EQ(CellText(*table, row, c), grid.cellText(channels[row], kPrintedChannelColumns[c]))
                        << "row " << row << ", column " << kPrintedChannelColumns[c];
        }
    }
    // The cells checked are the ones meant.
    window->setLanguage(0);
    EXPECT_EQ(grid.cellText(1, kColName), QStringLiteral("中继台"));
    EXPECT_EQ(grid.cellText(2, kColBusy), QStringLiteral("CAT"));
}

// The menu item sits in the File menu; Ctrl+P opens the preview with the
// pages of the list (one for a few channels, several for all 240), and
// neither it nor closing it changes a byte of the record or adds a step.
TEST_F(PrintTest, CtrlPOpensThePreviewAndChangesNothing)
{
    EXPECT_TRUE(window->MenuFile->actions().contains(window->MenuFile_Print));
    EXPECT_EQ(window->MenuFile_Print->text(), MainText(kTextPrintMenu));
    EXPECT_EQ(window->MenuFile_Print->shortcut(), QKeySequence(QKeySequence::Print));
    const struct {
        int more; // channels beside 1, 2 and 240
        bool severalPages;
    } cases[] = {{0, false}, {237, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.more);
        arrange(c.more);
        const RadioData before = session->state().data;
        const int steps = window->undoStack->count();
        int pages = 0;
        QString title;
        ASSERT_TRUE(preview([&](QPrintPreviewDialog &d) {
            auto *widget = d.findChild<QPrintPreviewWidget *>();
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return widget->pageCount() > 0; }, 5000));
            pages = widget->pageCount();
            title = d.windowTitle();
        }));
        EXPECT_EQ(pages > 1, c.severalPages) << pages;
        EXPECT_GE(pages, 1);
        EXPECT_EQ(title, PlainMainText(kTextPrintMenu).remove(QStringLiteral("...")));
        EXPECT_EQ(std::memcmp(&before, &session->state().data, sizeof before), 0);
        EXPECT_EQ(window->undoStack->count(), steps);
        EXPECT_FALSE(window->windowTitle().startsWith(QLatin1Char('*')));
    }
}

// Printing from the preview (to a PDF file here) prints the list of the
// project as it stands, headed with its file's name; pdftotext reads the
// rows and the Chinese name back.
TEST_F(PrintTest, PrintingFromThePreviewWritesTheList)
{
    arrange();
    const std::string project = (dir / "repeaters.Dvf").string();
    ASSERT_TRUE(SaveProjectFile(project, session->state().data).ok);
    window->openProjectFile(QString::fromStdString(project));
    window->setLanguage(1);
    const QString pdf = QString::fromStdString((dir / "list.pdf").string());
    ASSERT_TRUE(preview([&](QPrintPreviewDialog &d) {
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(pdf);
        d.findChild<QPrintPreviewWidget *>()->print();
    }));
    window->setLanguage(0);
    std::string text;
    FILE *p = popen(("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        text += buf;
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    for (const char *expected : {"Brelmoran VKT410", "repeaters.Dvf", "信道列表", "中继台", "145.50000", "439.12500",
                                 "D023N", "146.01250", "载波"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

} // namespace
} // namespace vkt
