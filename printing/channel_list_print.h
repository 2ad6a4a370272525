// The printed channel list: the channels in use as a table, each cell as
// the channel table shows it, under a heading with the model, the
// project's file name and the date.
//
// The window's print preview (a QPrinter) and `vkt410-cli print` (a
// QPdfWriter) both print the document this builds, so both print the same
// thing. Painting text needs a QGuiApplication.
#pragma once

#include "channel_edit.h"
#include "radio_data.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <iterator>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace vkt {

// The channel table's columns the list prints, in order: number, receive
// and transmit frequency, decode and encode tone, power, bandwidth, scan,
// busy lock, signalling system and number, name: every column of the
// channel table.
inline constexpr int kPrintedChannelColumns[] = {
    kColNumber,    kColRx,   kColTx,   kColDecode,       kColEncode, kColPower,
    kColBandwidth, kColScan, kColBusy, kColSignalSystem, kColSignalNumber, kColName,
};
inline constexpr int kPrintedChannelColumnCount = int(std::size(kPrintedChannelColumns));

// Text numbers of the printed list.
inline constexpr int kTextPrintMenu = 680;      // "Prin&t channel list..."
inline constexpr int kTextPrintTitle = 681;     // "Channel list"
inline constexpr int kTextPrintFile = 682;      // "File: %1"
inline constexpr int kTextPrintDate = 683;      // "Date: %1"
inline constexpr int kTextPrintInUse = 684;     // "Channels in use: %1"
inline constexpr int kTextPrintUntitled = 685;  // "Untitled"
inline constexpr int kTextPrintNoChannel = 686; // "No channel is in use."

struct ChannelListHeading {
    QString fileName; // the project's file name (no folder); empty: the project has none
    QDate date;       // printed in ISO form (2026-12-13)
};

// The list as a document, in the active language: the heading, then one
// table row per channel in use (in channel order) under a heading row of
// the columns' headings, which repeats at the top of every page. A
// project without channels in use prints the heading and says so.
std::unique_ptr<QTextDocument> ChannelListDocument(const RadioData &d, const ChannelListHeading &heading);

// Prints the document on `device` (a QPrinter, for its page range too, or
// a QPdfWriter), one page after the other, with the page number at the
// foot of each. The document is left as it was.
void PrintChannelList(const QTextDocument &document, QPagedPaintDevice &device);

// The list printed into a PDF document on A4 portrait pages, in memory
// (the fonts it uses embedded); empty when it could not be drawn.
QByteArray ChannelListPdf(const RadioData &d, const ChannelListHeading &heading);

} // namespace vkt
