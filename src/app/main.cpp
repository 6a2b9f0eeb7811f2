#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "app/main_window.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("An editor for SNOBOL4 programs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The program to open (optional)."),
                                 QStringLiteral("[file]"));
}

// A Windows program without a console of its own: started from a console (cmd, PowerShell), it
// answers --help and --version there, as a command-line tool does; with its output redirected,
// into the file or pipe; started from Explorer or a shortcut, in Qt's message box.
void answerInTheParentConsole() {
#ifdef Q_OS_WIN
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (GetConsoleWindow() || (startup.dwFlags & STARTF_USESTDHANDLES)) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Travik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TRAVIK_VERSION));
    {
        // --help and --version answer before any display is needed.
        QCoreApplication console(argc, argv);
        QCommandLineParser parser;
        describeOptions(parser);
        parser.parse(console.arguments());
        if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")) ||
            parser.isSet(QStringLiteral("help-all")))
            answerInTheParentConsole();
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
    travik::TTMainForm TMainForm;
    TMainForm.show();
    if (!files.isEmpty()) TMainForm.openStartupFile(files.constFirst());
    return QApplication::exec();
}
