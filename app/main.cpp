// vkt410: the window program.
#include "main_window.h"
#include "pty_radio_host.h"
#include "sample_project.h"
#include "simulated_radio.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstring>
#include <memory>
#include <random>

namespace {

// The command line of the window program.
struct CommandLine {
    QCommandLineParser parser;
    const QCommandLineOption simulate{QStringLiteral("simulate"),
                                      QStringLiteral("Attach a simulated radio (with a small sample "
                                                     "configuration) on a pseudo-terminal and select it.")};
    const QCommandLineOption config{QStringLiteral("config"), QStringLiteral("Use this configuration file."),
                                    QStringLiteral("FILE")};

    CommandLine()
    {
        QCoreApplication::setApplicationName(QStringLiteral("vkt410"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));
        parser.setApplicationDescription(QStringLiteral("Programming software for the Brelmoran VKT410 radio."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(simulate);
        parser.addOption(config);
        parser.addPositionalArgument(QStringLiteral("FILE.Dvf"), QStringLiteral("A project to open."),
                                     QStringLiteral("[FILE.Dvf]"));
    }
};

// "vkt410 --help" or "vkt410 --version" alone: answered without a window
// system, so that they work without a display (over a remote shell, or
// when the manual page is made from the help).
bool AsksOnlyForHelp(int argc, char **argv)
{
    if (argc != 2)
        return false;
    for (const char *option : {"-h", "--help", "-v", "--version"})
        if (std::strcmp(argv[1], option) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (AsksOnlyForHelp(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLine line;
        line.parser.process(app); // prints the help or the version and exits
        return 0;
    }

    QApplication app(argc, argv);
#ifdef VKT_APP_ID
    // The name of the installed desktop entry, so that a desktop shows the
    // window with its launcher's name and icon.
    QApplication::setDesktopFileName(QStringLiteral(VKT_APP_ID));
#endif

    CommandLine line;
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption &simulate = line.simulate;
    const QCommandLineOption &config = line.config;
    parser.process(app);

    vkt::AppSession session;
    const std::string configPath = vkt::AppConfig::FindPath(parser.value(config).toStdString());

    std::unique_ptr<vkt::SimulatedRadio> radio;
    std::unique_ptr<vkt::PtyRadioHost> host;
    int simulatedPort = 0;
    if (parser.isSet(simulate)) {
        radio = std::make_unique<vkt::SimulatedRadio>();
        vkt::LoadSampleIntoRadio(*radio);
        host = std::make_unique<vkt::PtyRadioHost>(*radio);
        std::string error;
        if (host->start(error))
            simulatedPort = session.line->portMap().add(QString::fromStdString(host->devicePath()));
        else
            QMessageBox::warning(nullptr, QStringLiteral("vkt410"),
                                 QStringLiteral("The simulated radio could not be started: %1")
                                     .arg(QString::fromStdString(error)));
    }

    vkt::TForm1 window(session, configPath);
    if (simulatedPort > 0)
        window.useTemporaryPort(simulatedPort);
    window.show();
    // A project named on the command line (a file manager's "Open with")
    // opens as File -> Open opens it.
    if (!parser.positionalArguments().isEmpty())
        window.openProjectFile(parser.positionalArguments().front());
    const int rc = app.exec();
    if (host)
        host->stop();
    return rc;
}
