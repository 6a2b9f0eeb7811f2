// Find and Replace: a forward search from searchPos that never wraps by
// itself, Replace of the found match, and Replace All as one edit.
#include <QLineEdit>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "document/core/search_session.h"
#include "platform/editor.h"

namespace travik {

namespace {

// A selection within one line is what the user wants to find; otherwise the
// Replace dialog takes up the text last searched in either dialog.
void prefillFindText(FindDialog* dialog, Editor& editor, const std::string* lastSearched) {
    const std::string_view selected = editor.rangeView(editor.selectionStartByte(), editor.selectionEndByte());
    if (!selected.empty() && selected.find_first_of("\r\n") == std::string_view::npos)
        dialog->findEdit()->setText(QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())));
    else if (lastSearched && !lastSearched->empty())
        dialog->findEdit()->setText(QString::fromStdString(*lastSearched));
}

void showDialog(FindDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->findEdit()->setFocus();
    dialog->findEdit()->selectAll();
}

// Selection end := selection start + count.
void extendSelection(Editor& editor, size_t count) {
    const size_t start = editor.selectionStartByte();
    editor.setSelectionBytes(start, start + count);
}

}  // namespace

void TTMainForm::findMenuItemClick() {
    search_.restart();
    prefillFindText(FindDialog1, *editWin_, nullptr);
    showDialog(FindDialog1);
}

void TTMainForm::replaceMenuItemClick() {
    search_.restart();
    prefillFindText(ReplaceDialog1, *editWin_, &search_.lastSearched());
    showDialog(ReplaceDialog1);
}

void TTMainForm::findStep(FindDialog* dialog, const QString& caption, bool showNotFound) {
    // Only the text after the search position is looked at; Scintilla keeps
    // the part before it where it is.
    const auto found = search_.find(editWin_->rangeView(search_.searchPos(), editWin_->length()),
                                    dialog->findText(), dialog->matchCase());
    if (!found) {
        if (showNotFound) {
            ui_->messageBox(this, QStringLiteral("Text was not found!"), caption, IconExclamation);
            // Closing the box activates the window it belongs to; the dialog
            // that searched had the focus and gets it back.
            if (dialog->isVisible()) dialog->activateWindow();
        }
        return;
    }
    editWin_->setFocus();
    editWin_->setSelectionBytes(found->start, found->end);
    if (dialog->isVisible()) dialog->keepClearOf(editWin_->lineScreenRect(found->start));
}

void TTMainForm::FindDialog1Find() { findStep(FindDialog1, QStringLiteral("Find"), true); }

void TTMainForm::ReplaceDialog1Find() {
    findStep(ReplaceDialog1, QStringLiteral("Replace"), !ReplaceDialog1->replaceAllOption());
}

void TTMainForm::ReplaceDialog1Replace() {
    if (!search_.lastFindOk()) ReplaceDialog1Find();
    const Selection selected{editWin_->selectionStartByte(), editWin_->selectionEndByte()};
    const std::string replacement = ReplaceDialog1->replaceText();
    if (!ReplaceDialog1->replaceAllOption()) {
        if (const auto edit = search_.replace(selected, replacement)) editWin_->replaceSelectedBytes(edit->text);
        extendSelection(*editWin_, 0);
        return;
    }

    ReplaceEdit edit = search_.replaceAll(editWin_->textView(), selected, ReplaceDialog1->findText(), replacement,
                                          ReplaceDialog1->matchCase());
    if (edit.count) {
        // Only the lines that received a replacement count as changed. They
        // are found first, so that the edit's offsets are gone before the
        // edit takes its memory.
        const std::vector<LineSpan> changed = piecesLines(edit.text, edit.replacedAt, replacement.size());
        std::vector<size_t>().swap(edit.replacedAt);
        editWin_->replaceRange(edit.start, edit.end, edit.text, changed);
        const size_t caret = edit.start + edit.text.size();
        std::string().swap(edit.text);
        editWin_->setSelectionBytes(caret, caret);
    }
    extendSelection(*editWin_, 0);
    ui_->messageBox(this, QString::number(edit.count) + QStringLiteral("  replacements made."),
                    QStringLiteral("Replace"), IconInformation);
}

}  // namespace travik
