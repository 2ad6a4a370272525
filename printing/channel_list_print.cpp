#include "channel_list_print.h"

#include "field_texts.h"
#include "localisation.h"

#include <QBrush>
#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace vkt {

namespace {

constexpr qreal kBodyPointSize = 8;
constexpr qreal kTitlePointSize = 14;
constexpr qreal kCellPadding = 2;

// Odd rows are shaded, as the channel table paints them, but lighter, so
// that the list stays readable on a printer.
const QColor kOddRowColour(232, 242, 232);
const QColor kHeadingRowColour(216, 216, 216);

// The font of the list: the system's sans-serif at a size that fits the
// eleven columns across a portrait page. Characters it lacks (Chinese
// names and texts) are drawn with the fallback fonts of their script.
QFont ListFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kBodyPointSize);
    // No ligatures: "Off" stays three letters, so that the text copied or
    // extracted from a PDF reads as the table shows it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// "Brelmoran VKT410 – Channel list"
QString ListTitle() { return MainText(0) + QStringLiteral(" \u2013 ") + MainText(kTextPrintTitle); }

void InsertHeading(QTextCursor &cursor, const RadioData &d, const ChannelListHeading &heading)
{
    QTextCharFormat title;
    title.setFontPointSize(kTitlePointSize);
    title.setFontWeight(QFont::Bold);
    cursor.insertText(ListTitle(), title);

    int inUse = 0;
    for (int ch = 1; ch <= kChannelCount; ++ch)
        inUse += IsChannelInUse(d, ch) ? 1 : 0;
    const QString file = heading.fileName.isEmpty() ? MainText(kTextPrintUntitled) : heading.fileName;
    const QString gap = QStringLiteral("    ");
    QTextBlockFormat spaced;
    spaced.setTopMargin(4);
    spaced.setBottomMargin(8);
    cursor.insertBlock(spaced, QTextCharFormat());
    cursor.insertText(MainText(kTextPrintFile).arg(file) + gap +
                      MainText(kTextPrintDate).arg(heading.date.toString(Qt::ISODate)) + gap +
                      MainText(kTextPrintInUse).arg(inUse));
}

// The share of the table's width each column gets, after the width its
// widest text needs: a channel's cell whole, a heading's widest word in
// bold (headings wrap between words). So no frequency and no word is
// broken while the page has room for them all, and the spare width is
// shared out in the same proportion.
QVector<QTextLength> ColumnShares(const std::vector<QStringList> &rows, const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF cells(font), headings(bold);
    std::vector<qreal> need(std::size_t(kPrintedChannelColumnCount), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < kPrintedChannelColumnCount; ++c) {
            qreal &n = need[std::size_t(c)];
            if (r == 0) {
                for (const QString &word : rows[0][c].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    n = std::max(n, headings.horizontalAdvance(word));
            } else {
                n = std::max(n, cells.horizontalAdvance(rows[r][c]));
            }
        }
    }
    // The padding on either side of each text, and a character's width
    // for the borders and a little air.
    const qreal edges = 2 * kCellPadding + headings.averageCharWidth();
    qreal total = 0;
    for (qreal &n : need)
        total += (n += edges);
    QVector<QTextLength> shares;
    for (qreal n : need)
        shares << QTextLength(QTextLength::PercentageLength, 100 * n / total);
    return shares;
}

} // namespace

std::unique_ptr<QTextDocument> ChannelListDocument(const RadioData &d, const ChannelListHeading &heading)
{
    auto document = std::make_unique<QTextDocument>();
    const QFont font = ListFont();
    document->setDefaultFont(font);
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document.get());
    cursor.beginEditBlock();
    InsertHeading(cursor, d, heading);

    // The table's texts: the columns' headings, then a row per channel in use.
    std::vector<QStringList> rows(1);
    for (int c : kPrintedChannelColumns)
        rows[0] << MainText(Column(kChannelGridCells, c).heading);
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        if (!IsChannelInUse(d, ch))
            continue;
        QStringList &row = rows.emplace_back();
        for (int c : kPrintedChannelColumns)
            row << ChannelCellText(d, ch, c);
    }
    if (rows.size() == 1) {
        cursor.insertBlock();
        cursor.insertText(MainText(kTextPrintNoChannel));
        cursor.endEditBlock();
        return document;
    }

    QTextTableFormat table;
    table.setHeaderRowCount(1);
    table.setBorder(0.3);
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table.setBorderBrush(QBrush(Qt::black));
    table.setCellSpacing(0);
    table.setCellPadding(kCellPadding);
    table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table.setColumnWidthConstraints(ColumnShares(rows, font));
    // Every cell centred, as the channel table draws it; a channel's cells
    // on one line each (a frequency is never broken), the headings wrapped
    // between their words.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    QTextBlockFormat oneLine = centred;
    oneLine.setNonBreakableLines(true);
    QTextCharFormat headingText;
    headingText.setFontWeight(QFont::Bold);

    QTextTable *grid = cursor.insertTable(int(rows.size()), kPrintedChannelColumnCount, table);
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int c = 0; c < kPrintedChannelColumnCount; ++c) {
            QTextTableCell cell = grid->cellAt(row, c);
            // The heading row and odd rows shaded.
            if (row % 2 == 1 || row == 0) {
                QTextTableCellFormat f = cell.format().toTableCellFormat();
                f.setBackground(row == 0 ? kHeadingRowColour : kOddRowColour);
                cell.setFormat(f);
            }
            QTextCursor text = cell.firstCursorPosition();
            text.setBlockFormat(row == 0 ? centred : oneLine);
            text.insertText(rows[std::size_t(row)][c], row == 0 ? headingText : QTextCharFormat());
        }
    }
    cursor.endEditBlock();
    return document;
}

void PrintChannelList(const QTextDocument &document, QPagedPaintDevice &device)
{
    // QTextDocument lays the copy it prints out in pages of the device,
    // with the page's margins and the page number at the foot, and repeats
    // the table's heading row on every page.
    document.print(&device);
}

QByteArray ChannelListPdf(const RadioData &d, const ChannelListHeading &heading)
{
    const std::unique_ptr<QTextDocument> document = ChannelListDocument(d, heading);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    writer.setCreator(MainText(0));
    writer.setTitle(ListTitle());
    // No margins of the page's own: the document keeps 2 cm clear around
    // the list and sets the page number in that space.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter));
    PrintChannelList(*document, writer);
    return pdf;
}

} // namespace vkt
