// vkt410-cli print: the channel list as a PDF file, as the window's
// File -> Print channel list prints it.
#include "cli_internal.h"

#include "channel_list_print.h"
#include "file_io.h"

#include <QByteArray>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include <memory>
#include <ostream>

namespace vkt::cli {

const Verb kPrintVerb = {
    "print",
    "usage: vkt410-cli print FILE.Dvf -o LIST.pdf [--language 0|1|2]\n"
    "Writes the channel list of a project (or a radio memory image) as a PDF file,\n"
    "as the window's File menu prints it: the channels in use, one table row each,\n"
    "with number, receive and transmit frequency, decode and encode tone, power,\n"
    "bandwidth, scan, busy lock, signalling system and name as the channel table\n"
    "shows them, under a heading with the model, the file's name and today's date;\n"
    "the columns' headings repeat at the top of every page (A4 portrait).\n"
    "No display is needed.\n"
    "  --language  the language of the texts (0 English, the default; 1 Simplified\n"
    "              Chinese; 2 Traditional Chinese)\n",
    {"-o", "--language"},
    {},
    1};

namespace {

// Painting text needs the GUI application (its fonts). Without one, one is
// made for the verb, always on the offscreen platform: the list is drawn
// into a file, never on a screen, so the verb runs the same with a display,
// without one, and whatever platform QT_QPA_PLATFORM names for windows. Null, with
// `error`, when the process already runs an application without a GUI.
std::unique_ptr<QGuiApplication> GuiApplication(bool &ok, std::string &error)
{
    ok = true;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (!qobject_cast<QGuiApplication *>(app)) {
            ok = false;
            error = "printing needs the GUI application, but this process runs one without";
        }
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vkt410-cli";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int CmdPrint(const Parsed &p, std::ostream &out, std::ostream &err)
{
    int language = 0;
    if (int rc = ParseLanguage(p, "print", language, err))
        return rc;
    auto state = NewState();
    if (int rc = OpenProject(p, *state, err))
        return rc;

    bool ok = true;
    std::string error;
    const std::unique_ptr<QGuiApplication> app = GuiApplication(ok, error);
    if (!ok) {
        err << "vkt410-cli print: " << error << "\n";
        return kExitCantCreate;
    }
    const std::string &path = p.options.at("-o");
    QByteArray pdf;
    {
        // Made in memory, then saved as every file is saved, so that a
        // failed write never leaves half a PDF behind.
        const LanguageScope scope(language);
        pdf = ChannelListPdf(state->data, {QFileInfo(QString::fromStdString(p.positionals[0])).fileName(),
                                           QDate::currentDate()});
    }
    if (pdf.isEmpty()) {
        err << "vkt410-cli print: the channel list could not be drawn; nothing was written\n";
        return kExitCantCreate;
    }
    if (int rc = Save(path, pdf.constData(), std::size_t(pdf.size()), err))
        return rc;
    out << "wrote " << path << " (" << pdf.size() << " bytes)\n";
    return kExitOk;
}

} // namespace vkt::cli
