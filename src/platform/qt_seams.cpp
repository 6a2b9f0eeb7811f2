#include "platform/qt_seams.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/text_viewer.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace travik {

void QtUi::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ShowMessage"));
    box.exec();
}

int QtUi::messageDlg(QWidget* parent, const QString& text, bool withCancel) {
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageDlg"));
    switch (box.exec()) {
    case QMessageBox::Yes: return ResultYes;
    case QMessageBox::No: return ResultNo;
    case QMessageBox::Cancel: return ResultCancel;
    default: return ResultNone;
    }
}

void QtUi::messageBox(QWidget* parent, const QString& text, const QString& caption, int flags) {
    const auto icon = flags == IconExclamation ? QMessageBox::Warning
                      : flags == IconInformation ? QMessageBox::Information
                                                 : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.exec();
}

bool QtUi::inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
    QInputDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("InputQuery"));
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    if (dlg.exec() != QDialog::Accepted) return false;
    value = dlg.textValue();
    return true;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (description.contains(QLatin1Char('(')) ? description
                                                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

QString QtUi::fileDialog(QWidget* parent, const FileDialogSetup& setup) {
    QFileDialog dlg(parent, setup.title, setup.initialDir);
    dlg.setObjectName(setup.objectName);
    if (!setup.filter.isEmpty()) dlg.setNameFilters(qtNameFilters(setup.filter));
    dlg.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks about overwriting itself and adds no extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setDefaultSuffix(QString());
    if (!setup.fileName.isEmpty()) dlg.selectFile(setup.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

bool QtUi::errorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok | QMessageBox::Abort,
                    parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    return box.exec() != QMessageBox::Abort;
}

QList<QStringList> terminalCommands(const QString& batchPath, const QString& consoleRunner, const QString& title,
                                    const QString& terminalVariable) {
    // Debian's x-terminal-emulator alternatives all take -T and -e, as xterm does.
    static const QStringList xtermKind = {"xterm", "uxterm", "lxterm", "x-terminal-emulator", "rxvt", "urxvt",
                                          "rxvt-unicode"};
    QList<QStringList> commands;
    auto add = [&](QStringList command) {
        const bool takesTitle = xtermKind.contains(QFileInfo(command.constFirst()).fileName());
        if (takesTitle) command << QStringLiteral("-T") << title;
        command << QStringLiteral("-e") << consoleRunner << batchPath;
        commands << command;
    };
    const QStringList chosen = QProcess::splitCommand(terminalVariable);
    if (!chosen.isEmpty()) add(chosen);
    add({QStringLiteral("x-terminal-emulator")});
    add({QStringLiteral("xterm")});
    return commands;
}

DesktopShell::DesktopShell()
    : DesktopShell(
          [](const QString& path, const std::function<void()>& failed) {
#ifdef _WIN32
              Q_UNUSED(path);
              Q_UNUSED(failed);
              return true;
#else
              // Without xdg-open Qt only warns on standard error; the viewer takes over.
              const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
              if (xdgOpen.isEmpty()) return false;
              // xdg-open reports by its exit status when no program could show the file.
              auto* process = new QProcess;
              process->setProcessChannelMode(QProcess::ForwardedChannels);
              QObject::connect(process, &QProcess::finished, process,
                               [process, failed](int code, QProcess::ExitStatus status) {
                                   if (status != QProcess::NormalExit || code != 0) failed();
                                   process->deleteLater();
                               });
              QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
                  if (e != QProcess::FailedToStart) return;
                  failed();
                  process->deleteLater();
              });
              process->start(xdgOpen, {path});
              return true;
#endif
          },
          [](const QString& program, const QStringList& args, const QString& folder) {
              return QProcess::startDetached(program, args, folder);
          }) {
}

DesktopShell::DesktopShell(Opener opener, Starter starter) : opener_(std::move(opener)), starter_(std::move(starter)) {}

QString DesktopShell::openDocument(const QString& path) {
#ifdef _WIN32
    // The shell's result is not used on Windows.
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(path.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
    return QString();
#else
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive))
        return runScript(path, QStringLiteral("Travik: ") + QFileInfo(absolute).fileName());
    // A file that cannot be read is reported here: the desktop's opener would fail without a word.
    QFile file(absolute);
    if (!QFileInfo(absolute).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot show %1: %2")
            .arg(QDir::toNativeSeparators(absolute),
                 file.exists() ? file.errorString() : QStringLiteral("No such file"));
    file.close();
    const auto showInViewer = [absolute] {
        QFile text(absolute);
        text.open(QIODevice::ReadOnly);
        auto* viewer = new TextViewer(QStringLiteral("%1 - Travik").arg(QFileInfo(absolute).fileName()), text.readAll());
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
    };
    if (!opener_(absolute, showInViewer)) showInViewer();
    return QString();
#endif
}

QString DesktopShell::runScript(const QString& batchPath, const QString& title) {
#ifdef _WIN32
    Q_UNUSED(title);
    return openDocument(batchPath);
#else
    const QString absolute = QFileInfo(batchPath).absoluteFilePath();
    const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/travik-console");
    const QString terminalVariable = qEnvironmentVariable("TERMINAL");
    QStringList tried;
    for (QStringList command : terminalCommands(absolute, runner, title, terminalVariable)) {
        const QString program = command.takeFirst();
        if (starter_(program, command, QDir::currentPath())) return QString();
        tried << program;
    }
    if (!QProcess::splitCommand(terminalVariable).isEmpty()) tried.first() = QStringLiteral("$TERMINAL (%1)").arg(tried.first());
    return QStringLiteral("No terminal could be started to run the program.\n\n"
                          "Tried: %1.\n\n"
                          "Install a terminal emulator (for example: sudo apt-get install xterm), or set the "
                          "TERMINAL environment variable to the terminal you use.\n\n"
                          "The run script is ready in %2")
        .arg(tried.join(QStringLiteral(", ")), QDir::toNativeSeparators(absolute));
#endif
}

}  // namespace travik
