// Find and Replace: a forward search from searchPos that never wraps by
// itself, Replace of the found match, and Replace All as one edit.
#include <QLineEdit>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "document/core/search_session.h"
#include "editor/editor.h"

namespace travik {

namespace {

// A selection within one line is what the user wants to find; otherwise the
// Replace dialog takes up the text last searched in either dialog.
void prefillFindText(FindDialog* dialog, Editor& editor, const std::string* lastSearched) {
    const std::string_view selected = editor.rangeView(editor.selectionStartByte(), editor.selectionEndByte());
    const auto size = static_cast<qsizetype>(selected.size());
    if (!selected.empty() && selected.find_first_of("\r\n") == std::string_view::npos)
        dialog->findEdit()->setText(editor.encoding() == TextEncoding::Latin1 ? QString::fromLatin1(selected.data(), size)
                                                                              : QString::fromUtf8(selected.data(), size));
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

// Replace All's pieces: about a megabyte of whole lines from at, or the rest.
size_t pieceEnd(Editor& editor, size_t at, bool wholeText) {
    constexpr size_t kPiece = 1 << 20;
    const size_t length = editor.length();
    if (wholeText || at >= length || length - at <= kPiece) return length;
    const std::string_view ahead = editor.rangeView(at + kPiece, length);
    const size_t lineBreak = ahead.find('\n');
    return lineBreak == std::string_view::npos ? length : at + kPiece + lineBreak + 1;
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
                                    dialog->findText(), dialog->matchCase(), editWin_->encoding());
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
    const size_t from = editWin_->caretByte();
    editWin_->setSelectionBytes(found->start, found->end);
    noteJump(from);
    if (dialog->isVisible()) dialog->keepClearOf(editWin_->lineScreenRect(found->start));
}

void TTMainForm::FindDialog1Find() { findStep(FindDialog1, QStringLiteral("Find"), true); }

void TTMainForm::ReplaceDialog1Find() {
    findStep(ReplaceDialog1, QStringLiteral("Replace"), !ReplaceDialog1->replaceAllOption());
}

void TTMainForm::ReplaceDialog1Replace() {
    // The replacement goes in as the document's own bytes.
    const auto encoded = fromUtf8(ReplaceDialog1->replaceText(), editWin_->encoding());
    if (!encoded) {
        ui_->messageBox(this, QStringLiteral("The replacement text holds characters that a Latin-1 file cannot store."),
                        QStringLiteral("Replace"), IconExclamation);
        return;
    }
    const std::string& replacement = *encoded;
    if (!search_.lastFindOk()) ReplaceDialog1Find();
    const Selection selected{editWin_->selectionStartByte(), editWin_->selectionEndByte()};
    if (!ReplaceDialog1->replaceAllOption()) {
        if (const auto edit = search_.replace(selected, replacement)) editWin_->replaceSelectedBytes(edit->text);
        extendSelection(*editWin_, 0);
        return;
    }

    // The text is worked through a piece of whole lines at a time, each
    // piece replaced as soon as it is worked out, so that no copy of the
    // whole text is made; all of it is one undo step. A match never spans a
    // line break unless the find text holds one: then the piece is the text.
    const std::string needle = ReplaceDialog1->findText();
    const TextEncoding encoding = editWin_->encoding();
    // The later pieces are searched for the find text in the document's own
    // bytes; a text the encoding cannot hold is never found.
    const std::string needleBytes = encodedNeedle(needle, encoding);
    const bool wholeText = needle.find_first_of("\r\n") != std::string::npos;
    size_t count = 0, caret = 0;
    {
        const EditGroup group(*editWin_);
        // The first piece runs from the top past where the search starts: the
        // session takes its selected match and its search position there.
        size_t at = 0;
        size_t end = pieceEnd(*editWin_, std::max(search_.searchPos(), selected.end), wholeText);
        ReplaceEdit edit = search_.replaceAll(editWin_->rangeView(0, end), selected, needle, replacement,
                                              ReplaceDialog1->matchCase(), encoding);
        for (;;) {
            if (edit.count) {
                // Only the lines that received a replacement count as changed.
                const std::vector<LineSpan> changed = piecesLines(edit.text, edit.replacedAt, replacement.size());
                editWin_->replaceRange(at + edit.start, at + edit.end, edit.text, changed);
                count += edit.count;
                caret = at + edit.start + edit.text.size();
                end = end + edit.text.size() - (edit.end - edit.start);
            }
            at = end;
            if (at >= editWin_->length()) break;
            end = pieceEnd(*editWin_, at, wholeText);
            if (needleBytes.empty()) break;
            edit = replaceAllFrom(editWin_->rangeView(at, end), 0, needleBytes, replacement,
                                  ReplaceDialog1->matchCase(), encoding);
        }
    }
    if (count) editWin_->setSelectionBytes(caret, caret);
    extendSelection(*editWin_, 0);
    ui_->messageBox(this, QString::number(count) + QStringLiteral("  replacements made."),
                    QStringLiteral("Replace"), IconInformation);
}

}  // namespace travik
