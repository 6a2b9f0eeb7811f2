#include "platform/qt_seams.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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

QStringList terminalCommand(const QString& batchPath, const QString& consoleRunner) {
    QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (terminal.isEmpty()) terminal = QStringLiteral("xterm");
    return {terminal, QStringLiteral("-e"), consoleRunner, batchPath};
}

void DesktopShell::openDocument(const QString& path) {
#ifdef _WIN32
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(path.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
#else
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive)) {
        const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/travik-console");
        QStringList command = terminalCommand(absolute, runner);
        const QString program = command.takeFirst();
        QProcess::startDetached(program, command, QDir::currentPath());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
#endif
}

}  // namespace travik
