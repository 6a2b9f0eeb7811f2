// The Pretty, Cross Ref and Warnings buttons: save, read back, write, show.
#include "app/main_window.h"
#include "document/core/paths.h"
#include "document/core/text.h"
#include "platform/editor.h"
#include "platform/file_io.h"
#include "tools/core/cross_reference.h"
#include "tools/core/source_warnings.h"

namespace travik {

void TTMainForm::newUnitppClick() { doPrettyPrint(); }

void TTMainForm::doPrettyPrint() {
    if (currentFile_.isEmpty())
        throw FileError("Cannot create file: the program has no file name yet. Save it first.");
    saveToCurrentFile();
    const std::string folder = folderOf(currentFile_.toStdString());
    editWin_->setModifiedFlag(true);
    writeGeneratedFile(QString::fromStdString(inFolder(folder, "backup-pretty-sno.txt")),
                       toFileText(editWin_->textView(), lineBreakChars(lineBreak_)));

    const std::string_view text = editWin_->textView();
    const PrettyResult result = prettyPrint(editorLines(text));
    editWin_->replaceRange(0, text.size(), result.text);
    editWin_->setModifiedFlag(true);
    markerCounts_ = result.counts;
    for (const std::string& warning : unmatchedMarkerMessages(result.counts))
        ui_->showMessage(this, QString::fromStdString(warning));
}

void TTMainForm::XrefSpellButtonClick() {
    if (currentFile_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("Please save the file first"));
        return;
    }
    const std::string folder = folderOf(currentFile_.toStdString());
    saveToCurrentFile();
    const QString result = QString::fromStdString(inFolder(folder, "crossref-result.txt"));
    writeGeneratedFile(result, crossReferenceFile(currentFile_.toStdString(), readFileBytes(currentFile_)));
    shell_->openDocument(result);
}

void TTMainForm::warnClick() {
    if (currentFile_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("Please save the file first"));
        return;
    }
    saveToCurrentFile();
    ui_->showMessage(this, QString::fromStdString(warningsReport(readFileBytes(currentFile_))));
}

}  // namespace travik
