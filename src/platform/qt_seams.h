// The real Ui (Qt's message boxes, input dialog and file dialogs) and the
// real Shell (ShellExecuteW on Windows; a terminal or the desktop viewer
// elsewhere).
#pragma once

#include <QStringList>
#include <functional>

#include "platform/seams.h"

namespace travik {

class QtUi : public Ui {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    void showReport(QWidget* parent, const QString& text) override;
    int messageDlg(QWidget* parent, const QString& text, bool withCancel) override;
    void messageBox(QWidget* parent, const QString& text, const QString& caption, int flags) override;
    bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override;
    QString fileDialog(QWidget* parent, const FileDialogSetup& setup) override;
    bool errorBox(QWidget* parent, const QString& text) override;
    int choose(QWidget* parent, const QString& caption, const QString& text, const QStringList& buttons,
               int escapeButton) override;
};

class DesktopShell : public Shell {
public:
    /// Hands an absolute path to the desktop's viewer; false when it cannot
    /// start. A viewer that starts and then reports failure calls failed.
    using Opener = std::function<bool(const QString& path, const std::function<void()>& failed)>;
    /// Starts a program detached in a folder; false when it cannot.
    using Starter = std::function<bool(const QString& program, const QStringList& args, const QString& folder)>;

    /// The desktop's opener (xdg-open, its exit status watched) and
    /// QProcess::startDetached.
    DesktopShell();
    DesktopShell(Opener opener, Starter starter);

    QString openDocument(const QString& path) override;
    QString runScript(const QString& batchPath, const QString& title) override;

private:
    Opener opener_;
    Starter starter_;
};

/// Whether a message is too long for a plain message box; such a text is
/// shown in a scrolling box that fits the screen.
bool isLongMessage(const QString& text);

/// "Sno files  (*.sno)|*.sno" as Qt's name filters.
QStringList qtNameFilters(const QString& filter);

/// The commands that may show a run script in a terminal, in the order to
/// try: the terminal named by terminalVariable ($TERMINAL) when set, then
/// x-terminal-emulator, then xterm, each starting consoleRunner on batchPath.
/// Terminals of the xterm kind also get the window title; others only -e.
QList<QStringList> terminalCommands(const QString& batchPath, const QString& consoleRunner, const QString& title,
                                    const QString& terminalVariable);

}  // namespace travik
