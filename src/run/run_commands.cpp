// The Run command and the command-line template commands.
#include <QDir>
#include <QListWidget>

#include "app/main_window.h"
#include "document/core/paths.h"
#include "editor/editor.h"
#include "platform/file_io.h"
#include "run/core/batch_file.h"
#include "run/core/console_encoding.h"

namespace travik {

void TTMainForm::runButtonClick() {
    if (currentFile().isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No program !  (not saved?)"));
    } else if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No Snobol system has been set up - please see:  Tools | Configure."));
    } else {
        interpretApplic();
    }
}

namespace {

// Where a backslash is no separator, a final one would escape the closing quote.
#ifdef Q_OS_WIN
constexpr bool kFinalBackslashEscapes = false;
#else
constexpr bool kFinalBackslashEscapes = true;
#endif

// The first path that the run script cannot carry intact, as a message; empty when both can.
QString unrunnablePath(const QString& snobolSystem, const QString& source) {
    for (const QString& path : {source, snobolSystem}) {
        const std::string fault = batchPathFault(path.toStdString(), kFinalBackslashEscapes);
        if (!fault.empty())
            return QStringLiteral("Cannot run: the path \"%1\" %2, which cannot be passed to the SNOBOL system.")
                .arg(path, QString::fromStdString(fault));
    }
    return {};
}

}  // namespace

void TTMainForm::interpretApplic() {
    // Nothing is saved, written or started for a path the run script would garble.
    if (const QString refusal = unrunnablePath(snobolSystem_, currentFile()); !refusal.isEmpty()) {
        ui_->showMessage(this, refusal);
        return;
    }
    errorListBox_->clear();
    if (!saveToCurrentFile()) return;
    const QString batch = document_->pathBeside("docomp.bat");
    const ConsoleScript script = consoleBatchFile(snobolSystem_.toStdString(), currentFile().toStdString(),
                                                  commandLineTemplate_.toStdString(), consoleCodePage());
    if (!script.failure.empty()) {
        ui_->showMessage(this, QString::fromStdString(script.failure));
        return;
    }
    writeGeneratedFile(batch, script.text);
    QDir::setCurrent(document_->folder());  // a failure is ignored
    showHandOverFailure(shell_->runScript(
        batch, QStringLiteral("Travik: ") + QString::fromStdString(namePart(currentFile().toStdString()))));
}

void TTMainForm::setCommandLineArgsClickClick() {
    QString value = commandLineTemplate_;
    if (ui_->inputQuery(this, QStringLiteral("Enter Command-Line, "),
                        QStringLiteral("Enter command-line , using MYFILE to stand for your source file name"), value))
        commandLineTemplate_ = value;
}

void TTMainForm::showCommLineArgsMenuClick() {
    if (commandLineTemplate_.isEmpty()) ui_->showMessage(this, QStringLiteral("Command line unset."));
    else ui_->showMessage(this, QStringLiteral("Command line is:\n\n") + commandLineTemplate_);
}

void TTMainForm::ClearCLAClick() { commandLineTemplate_.clear(); }

}  // namespace travik
