// The Pretty, Cross Ref and Warnings buttons: save, read back, write, show.
#include "app/main_window.h"
#include "document/core/text.h"
#include "editor/editor.h"
#include "platform/file_io.h"
#include "tools/core/cross_reference.h"
#include "tools/core/pretty_printer.h"
#include "tools/core/source_warnings.h"

namespace travik {

void TTMainForm::newUnitppClick() { doPrettyPrint(); }

void TTMainForm::doPrettyPrint() {
    if (currentFile().isEmpty())
        throw FileError("Cannot create file: the program has no file name yet. Save it first.");
    if (!saveToCurrentFile()) return;
    document_->setModified(true);
    writeGeneratedFile(document_->pathBeside("backup-pretty-sno.txt"),
                       [this](const ByteSink& sink) { document_->fileBytes(sink); });

    const std::string_view text = editWin_->textView();
    const PrettyResult result = prettyPrintText(text);
    editWin_->replaceRange(0, text.size(), result.text);
    document_->setModified(true);
    markerCounts_ = result.counts;
    for (const std::string& warning : unmatchedMarkerMessages(result.counts))
        ui_->showMessage(this, QString::fromStdString(warning));
}

void TTMainForm::XrefSpellButtonClick() {
    if (currentFile().isEmpty()) {
        ui_->showMessage(this, QStringLiteral("Please save the file first"));
        return;
    }
    if (!saveToCurrentFile()) return;
    const QString result = document_->pathBeside("crossref-result.txt");
    // Made from the editor's lines, which the file now holds, not from the file read back.
    const std::string_view text = editWin_->textView();
    writeGeneratedFile(result, [&](const ByteSink& sink) {
        crossReferenceSaved(currentFile().toStdString(), text, sink);
    });
    showHandOverFailure(shell_->openDocument(result));
}

void TTMainForm::warnClick() {
    if (currentFile().isEmpty()) {
        ui_->showMessage(this, QStringLiteral("Please save the file first"));
        return;
    }
    if (!saveToCurrentFile()) return;
    // The file now holds the editor's lines, each with the document's line
    // break; the report depends on the lines alone, so it is made from the
    // editor's own bytes rather than from the file read back.
    ui_->showReport(this, QString::fromStdString(warningsReport(editWin_->textView())));
}

}  // namespace travik
