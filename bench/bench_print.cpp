// The printed channel list of 240 channels in use (names in GBK, every kind
// of tone): building the document, and the whole PDF as `vkt410-cli print`
// makes it (document, layout in pages, fonts embedded), in each language,
// with the PDF's size. Runs on the offscreen platform without a display.
#include "channel_list_print.h"
#include "channel_csv_texts.h"
#include "localisation.h"
#include "full_channel_list.h"
#include "median_time.h"
#include "program_state.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>

using vkt::bench::MedianMs;

int main(int argc, char **argv)
{
    using namespace vkt;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const auto state = vkt::bench::FullChannelList();
    const ChannelListHeading heading{QStringLiteral("repeaters.Dvf"), QDate(2026, 12, 13)};

    std::printf("printed channel list, 240 channels in use, median of 11 runs:\n");
    bool drawn = true;
    for (int language : {0, 1, 2}) {
        TAppLang::instance().follow(language);
        const double documentMs = MedianMs(11, [&] { ChannelListDocument(state->data, heading); });
        QByteArray pdf;
        const double pdfMs = MedianMs(11, [&] { pdf = ChannelListPdf(state->data, heading); });
        std::printf("  language %d: document %7.2f ms, PDF %7.2f ms, %7.1f KB\n", language,
                    documentMs, pdfMs, double(pdf.size()) / 1024);
        drawn = drawn && !pdf.isEmpty();
    }
    return drawn ? 0 : 1;
}
