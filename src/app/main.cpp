#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "app/main_window.h"
#include "platform/screen_fit.h"

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("An editor for SNOBOL4 programs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The program to open (optional)."),
                                 QStringLiteral("[file]"));
}

}  // namespace

int main(int argc, char* argv[]) {
    // The user's own settings (recent files, colouring) live under this name.
    QCoreApplication::setOrganizationName(QStringLiteral("Travik"));
    QCoreApplication::setApplicationName(QStringLiteral("Travik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRAVIK_VERSION));
    {
        // --help and --version answer before any display is needed.
        QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        describeOptions(parser);
        parser.parse(console.arguments());
        if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
        if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
        if (parser.isSet(QStringLiteral("help-all"))) parser.process(console);  // prints and exits
    }
    QApplication app(argc, argv);
    // Qt's own options (-platform, -style, ...) are gone from the arguments now.
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Travik opens one file at a time.")));
        return 1;
    }
    // Every window and dialog keeps within the screen it appears on.
    const travik::ScreenFitter keepOnScreen;
    travik::TTMainForm TMainForm;
    TMainForm.show();
    if (!files.isEmpty()) TMainForm.openStartupFile(files.constFirst());
    return QApplication::exec();
}
