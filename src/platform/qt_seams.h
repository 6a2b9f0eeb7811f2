// The real Ui (Qt's message boxes, input dialog and file dialogs) and the
// real Shell (ShellExecuteW on Windows; a terminal or the desktop viewer
// elsewhere).
#pragma once

#include <QStringList>

#include "platform/seams.h"

namespace travik {

class QtUi : public Ui {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    int messageDlg(QWidget* parent, const QString& text, bool withCancel) override;
    void messageBox(QWidget* parent, const QString& text, const QString& caption, int flags) override;
    bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override;
    QString fileDialog(QWidget* parent, const FileDialogSetup& setup) override;
    bool errorBox(QWidget* parent, const QString& text) override;
};

class DesktopShell : public Shell {
public:
    void openDocument(const QString& path) override;
};

/// "Sno files  (*.sno)|*.sno" as Qt's name filters.
QStringList qtNameFilters(const QString& filter);

/// The program and arguments that show a run script in a terminal: the
/// terminal found on PATH (x-terminal-emulator, else xterm) and the console
/// runner next to this program.
QStringList terminalCommand(const QString& batchPath, const QString& consoleRunner);

}  // namespace travik
