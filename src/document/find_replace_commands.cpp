// Find and Replace: a forward search from searchPos that never wraps by
// itself, Replace of the found match, and Replace All as one edit.
#include <QLineEdit>
#include <algorithm>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "document/core/find_engine.h"
#include "platform/editor.h"

namespace travik {

namespace {

void showDialog(FindDialog* dialog) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->findEdit()->setFocus();
}

// Selection end := selection start + count.
void extendSelection(Editor& editor, size_t count) {
    const size_t start = editor.selectionStartByte();
    editor.setSelectionBytes(start, start + count);
}

}  // namespace

void TTMainForm::findMenuItemClick() {
    searchPos_ = 0;
    showDialog(FindDialog1);
}

void TTMainForm::replaceMenuItemClick() {
    searchPos_ = 0;
    showDialog(ReplaceDialog1);
}

void TTMainForm::findStep(FindDialog* dialog, const QString& caption, bool showNotFound) {
    lastFindOk_ = false;
    const std::string needle = dialog->findText();
    // Only the text after the search position is looked at; Scintilla keeps
    // the part before it where it is.
    const size_t from = static_cast<size_t>(std::max(searchPos_, 0));
    const std::string_view rest = editWin_->rangeView(from, editWin_->length());
    auto match = findForward(rest, 0, needle, dialog->matchCase());
    if (match) match->start += from;
    if (!match) {
        if (showNotFound) ui_->messageBox(this, QStringLiteral("Text was not found!"), caption, IconExclamation);
        searchPos_ = 0;
        return;
    }
    editWin_->setFocus();
    editWin_->setSelectionBytes(match->start, match->start + match->length);
    lastFindOk_ = true;
    // The position of the match's last character: the next search starts after it.
    searchPos_ = static_cast<int>(match->start + match->length);
}

void TTMainForm::FindDialog1Find() { findStep(FindDialog1, QStringLiteral("Find"), true); }

void TTMainForm::ReplaceDialog1Find() {
    findStep(ReplaceDialog1, QStringLiteral("Replace"), !ReplaceDialog1->replaceAllOption());
}

void TTMainForm::ReplaceDialog1Replace() {
    if (!lastFindOk_) ReplaceDialog1Find();
    // Only a match that a search selected is replaced, never a selection left
    // over from before a failed search.
    const bool haveMatch = lastFindOk_ && editWin_->selectionEndByte() > editWin_->selectionStartByte();
    const std::string replacement = ReplaceDialog1->replaceText();
    if (!ReplaceDialog1->replaceAllOption()) {
        if (haveMatch) {
            // The next search starts after the inserted text: never inside it,
            // and never past a match that a shorter replacement moved back.
            const size_t start = editWin_->selectionStartByte();
            editWin_->replaceSelectedBytes(replacement);
            searchPos_ = static_cast<int>(start + replacement.size());
        }
        lastFindOk_ = false;
        extendSelection(*editWin_, 0);
        return;
    }

    // Replace All: the selected match and every later one, found in the text
    // as it stands, so that nothing inserted is searched again; one edit.
    const std::string_view text = editWin_->textView();
    size_t from = static_cast<size_t>(std::max(searchPos_, 0));
    size_t start = 0, end = 0;
    if (haveMatch) {
        start = editWin_->selectionStartByte();
        end = editWin_->selectionEndByte();
        from = std::max(from, end);
    }
    ReplaceEdit rest = replaceAllFrom(text, from, ReplaceDialog1->findText(), replacement, ReplaceDialog1->matchCase());
    const size_t count = rest.count + (haveMatch ? 1 : 0);
    std::string newText;
    std::vector<size_t> replacedAt;  // offsets in newText
    if (haveMatch) {
        replacedAt.push_back(0);
        newText = replacement;
        if (rest.count) {
            newText.reserve(newText.size() + rest.start - end + rest.text.size());
            newText.append(text.substr(end, rest.start - end));
            for (size_t offset : rest.replacedAt) replacedAt.push_back(newText.size() + offset);
            newText += rest.text;
            end = rest.end;
        }
    } else if (rest.count) {
        start = rest.start;
        end = rest.end;
        newText = std::move(rest.text);
        replacedAt = std::move(rest.replacedAt);
    }
    if (count) {
        editWin_->replaceRange(start, end, newText, false);
        // Only the lines that received a replacement count as changed.
        editWin_->markChangedPieces(start, newText, replacedAt, replacement.size());
        editWin_->setSelectionBytes(start + newText.size(), start + newText.size());
    }
    lastFindOk_ = false;
    searchPos_ = 0;
    extendSelection(*editWin_, 0);
    ui_->messageBox(this, QString::number(count) + QStringLiteral("  replacements made."), QStringLiteral("Replace"),
                    IconInformation);
}

}  // namespace travik
