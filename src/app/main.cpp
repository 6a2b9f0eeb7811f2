#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "app/main_window.h"
#include "platform/screen_fit.h"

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

#ifdef Q_OS_WIN
// A Windows program without a console of its own answers --help and --version where a user
// sees them: in the file or pipe its output is redirected to, else in the console it was
// started from (cmd, PowerShell), as a command-line tool does; started from Explorer or a
// shortcut, it has neither, and Qt shows the text in a message box. Qt alone would also box
// redirected output whenever the starter did not pass handles explicitly (as Wine's cmd does).
bool answerInAConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return true;
}
#endif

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
#ifdef Q_OS_WIN
        const bool help = parser.isSet(QStringLiteral("help"));
        if ((help || parser.isSet(QStringLiteral("version"))) && answerInAConsole()) {
            const QString text = help ? parser.helpText()
                                      : QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                                      QCoreApplication::applicationVersion());
            std::fputs(qPrintable(text), stdout);
            std::fflush(stdout);
            return 0;
        }
#endif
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
    TMainForm.offerRecovery();
    if (!files.isEmpty()) TMainForm.openStartupFile(files.constFirst());
    return QApplication::exec();
}
