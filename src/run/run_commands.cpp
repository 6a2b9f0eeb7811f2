// The Run command and the command-line template commands.
#include <QDir>
#include <QListWidget>

#include "app/main_window.h"
#include "document/core/paths.h"
#include "platform/editor.h"
#include "platform/file_io.h"
#include "run/core/batch_file.h"

namespace travik {

void TTMainForm::runButtonClick() {
    if (currentFile_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No program !  (not saved?)"));
    } else if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No Snobol system has been set up - please see:  Tools | Configure."));
    } else {
        interpretApplic();
    }
}

void TTMainForm::interpretApplic() {
    errorListBox_->clear();
    const std::string folder = folderOf(currentFile_.toStdString());
    saveToCurrentFile();
    const QString batch = QString::fromStdString(inFolder(folder, "docomp.bat"));
    writeFileAtomic(batch, batchFileText(snobolSystem_.toStdString(), currentFile_.toStdString(),
                                         commandLineTemplate_.toStdString()));
    QDir::setCurrent(QString::fromStdString(folder));  // a failure is ignored
    shell_->openDocument(batch);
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
