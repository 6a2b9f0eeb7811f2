// The window's two ways out to the world: dialogs and message boxes (Ui) and
// the hand-over of files to the desktop (Shell). Tests pass scripted fakes.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace travik {

/// Results of confirmation dialogs, compared as numbers.
enum DialogResult { ResultNone = 0, ResultCancel = 2, ResultYes = 6, ResultNo = 7 };

/// Icon flags of messageBox.
enum MessageBoxFlags { IconExclamation = 48, IconInformation = 64 };

/// What a file dialog is set up with; objectName names the dialog.
struct FileDialogSetup {
    QString objectName;
    QString title;       ///< empty: the platform's own
    QString filter;      ///< "Description|pattern" pairs; empty lists all files
    QString initialDir;  ///< empty: where the system puts it
    QString fileName;
    bool save = false;
};

class Ui {
public:
    virtual ~Ui() = default;
    /// A plain message with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    /// A plain message whose text is a table: shown in a fixed-pitch font.
    virtual void showReport(QWidget* parent, const QString& text) { showMessage(parent, text); }
    /// A confirmation with Yes/No (withCancel false) or Yes/No/Cancel; 6, 7, 2 or 0.
    virtual int messageDlg(QWidget* parent, const QString& text, bool withCancel) = 0;
    /// A message box with a caption and an icon (48 or 64) and an OK button.
    virtual void messageBox(QWidget* parent, const QString& text, const QString& caption, int flags) = 0;
    /// An input box editing value in place; false on Cancel (value unchanged).
    virtual bool inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) = 0;
    /// A modal file dialog; the chosen full path, or empty when cancelled.
    virtual QString fileDialog(QWidget* parent, const FileDialogSetup& setup) = 0;
    /// The error box for a failed command: true for OK (go on), false for Abort.
    virtual bool errorBox(QWidget* parent, const QString& text) = 0;
    /// A question answered by one of the buttons, captioned as given ("&"
    /// marks a mnemonic), the first the default; the index of the button
    /// pressed, escapeButton for Escape or the close button.
    virtual int choose(QWidget* parent, const QString& caption, const QString& text, const QStringList& buttons,
                       int escapeButton) {
        (void)parent, (void)caption, (void)text, (void)buttons;
        return escapeButton;
    }
};

class Shell {
public:
    virtual ~Shell() = default;
    /// Hands a file to the desktop to be opened with its default action;
    /// returns at once. A relative path is taken from the current folder.
    /// Returns an empty text, or why nothing could show the file.
    virtual QString openDocument(const QString& path) = 0;
    /// Runs a run script in a console window of its own, titled title where
    /// the console allows; returns at once. Returns an empty text, or why no
    /// console could be started (what was tried, how to fix it).
    virtual QString runScript(const QString& batchPath, const QString& title) = 0;
};

}  // namespace travik
