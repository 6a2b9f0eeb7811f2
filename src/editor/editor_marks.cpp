// The editor's change marks and edits as they bear on them: the marks of
// every line live in a LineMarks; Scintilla's markers show those of the lines
// in view only, so an edit of a million lines sets no million markers, and
// undo and redo give the lines their marks from the record of each edit.
#include <QPaintEvent>
#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"

namespace travik {

namespace {

// Removed text kept to compare lines after an undo step that no record
// describes (typing, block indent): such steps are short.
constexpr size_t kCompareLimit = 64 * 1024;

size_t linesIn(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

}  // namespace

void Editor::replaceRange(size_t start, size_t end, std::string_view text) {
    // Lines are compared before the edit, so the old text needs no copy.
    LineChange change = LineChange::compare(rangeView(start, end), text);
    replaceRangeAs(start, end, text, std::move(change));
}

void Editor::replaceRange(size_t start, size_t end, std::string_view text, const std::vector<LineSpan>& changedLines) {
    const auto lines = static_cast<size_t>(send(SCI_LINEFROMPOSITION, std::min(end, length())) -
                                           send(SCI_LINEFROMPOSITION, start)) + 1;
    replaceRangeAs(start, end, text, LineChange::ofSpans(lines, changedLines));
}

void Editor::replaceRangeAs(size_t start, size_t end, std::string_view text, LineChange change) {
    end = std::min(end, length());
    if (start >= end && text.empty()) return;
    finishEdit();
    hideChangeMarkers();
    keepBookmarks(start, end);
    const auto first = static_cast<size_t>(send(SCI_LINEFROMPOSITION, start));
    const intptr_t linesBefore = send(SCI_GETLINECOUNT);
    // Bulk edits go without Scintilla's change notices: QScintilla walks the
    // whole document for each one. The flag and the change marks are kept here.
    const intptr_t mask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, 0);
    send(SCI_BEGINUNDOACTION);
    send(SCI_SETTARGETRANGE, start, static_cast<intptr_t>(end));
    send(SCI_REPLACETARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
    send(SCI_ENDUNDOACTION);
    send(SCI_SETMODEVENTMASK, mask);
    emit edited();
    // A caller that said the line count stays was wrong: every line counts as changed.
    const intptr_t added = send(SCI_GETLINECOUNT) - linesBefore;
    if (static_cast<intptr_t>(change.newLines) - static_cast<intptr_t>(change.oldLines) != added)
        change = LineChange::whole(change.oldLines, static_cast<size_t>(static_cast<intptr_t>(change.oldLines) + added));
    marks_.apply(first, change);
    changeMarksChanged();
    restoreBookmarks(first, change);
    emit replaced(start, end - start, text.size(), first, change.oldLines, change.newLines);
    bulk_.erase(bulk_.begin() + static_cast<ptrdiff_t>(bulkDone_), bulk_.end());
    bulk_.push_back({start, end - start, text.size(), std::move(change)});
    bulkDone_ = bulk_.size();
    updateNumberMarginWidth();
}

void Editor::beginEditGroup() { send(SCI_BEGINUNDOACTION); }

void Editor::endEditGroup() { send(SCI_ENDUNDOACTION); }

void Editor::markChangedLines(size_t from, size_t to) {
    marks_.markChanged(static_cast<size_t>(send(SCI_LINEFROMPOSITION, from)),
                       static_cast<size_t>(send(SCI_LINEFROMPOSITION, to)));
    changeMarksChanged();
}

void Editor::markChangesSaved() {
    finishEdit();
    marks_.markSaved();
    changeMarksChanged();
    send(SCI_SETSAVEPOINT);
}

void Editor::changeMarksChanged() {
    ++marksVersion_;
    // The gutter up to the change marks is painted again (where paintEvent
    // shows the marks of the lines in view); the text shows its own changes.
    // A whole view painted for each key typed would take about a millisecond.
    int width = static_cast<int>(send(SCI_GETMARGINLEFT));
    for (int m = 0; m <= kChangeMargin; ++m)
        width += static_cast<int>(send(SCI_GETMARGINWIDTHN, static_cast<uintptr_t>(m)));
    viewport()->update(QRect(0, 0, width, viewport()->height()));
}

void Editor::undo() { undoRedo(SCI_UNDO); }

void Editor::redo() { undoRedo(SCI_REDO); }

void Editor::undoRedo(unsigned message) {
    // The notices after each step would make QScintilla copy the undone text
    // and convert it to UTF-16 (a whole document for a Pretty or Replace All),
    // even while an assistive technology takes them for the others.
    // The notices before each step say as much: where the step acts, what it
    // removes and how long its insertion is; the last step is done at the end.
    finishEdit();
    hideChangeMarkers();
    const intptr_t mask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CONTAINER);
    send(message);
    send(SCI_SETMODEVENTMASK, mask);
    finishEdit();
    updateNumberMarginWidth();
}

void Editor::addOwnUndoStep(int token) {
    send(SCI_BEGINUNDOACTION);
    send(SCI_ADDUNDOACTION, static_cast<uintptr_t>(token), 0);  // never merged with other steps
    send(SCI_ENDUNDOACTION);
}

void Editor::onModified(int position, int type, const char*, int length, int, int, int, int, int token, int) {
    if (type & SC_MOD_CONTAINER) {
        if (type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO)) emit ownUndoStep(token, type & SC_PERFORMED_REDO);
        return;
    }
    // Every change is heard of before it is made (the notices after it come
    // only while an assistive technology listens, and are QScintilla's): it
    // is marked and told of by finishEdit() once it is done.
    if (!(type & (SC_MOD_BEFOREDELETE | SC_MOD_BEFOREINSERT))) return;
    const auto from = static_cast<size_t>(position);
    const auto size = static_cast<size_t>(length);
    const bool undoRedo = type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO);
    // Scintilla would move the change markers with the lines: they go, unless
    // the edit keeps the lines (a typed character, a deletion within a line),
    // which spares the gutter a repaint for each key.
    const bool keepsLines = !undoRedo && ((type & SC_MOD_BEFOREINSERT) ? insertsNoLineBreak_
                                                                        : send(SCI_LINEFROMPOSITION, from) ==
                                                                              send(SCI_LINEFROMPOSITION, from + size));
    if (!keepsLines) hideChangeMarkers();
    if (undoRedo) {
        UndoStep& step = undoStep_;
        const bool secondHalf = (type & SC_MOD_BEFOREINSERT) && step.pending && step.position == from &&
                                step.inserted == 0 && step.removed > 0;
        if (!secondHalf) {
            finishEdit();
            step = UndoStep();
            step.pending = true;
            step.redo = type & SC_PERFORMED_REDO;
            step.position = from;
            keepBookmarks(from, (type & SC_MOD_BEFOREDELETE) ? from + size : from);
        }
        if (type & SC_MOD_BEFOREDELETE) {
            step.removed = size;
            // A replaceRange's step has its lines on record; others are read.
            const BulkEdit* record = step.redo ? (bulkDone_ < bulk_.size() ? &bulk_[bulkDone_] : nullptr)
                                               : (bulkDone_ > 0 ? &bulk_[bulkDone_ - 1] : nullptr);
            if (record && record->position == from && (step.redo ? record->oldLength : record->newLength) == size) {
                step.removedLines = step.redo ? record->change.oldLines : record->change.newLines;
                step.keptText = false;
            } else {
                const std::string_view removed = rangeView(from, from + size);
                step.removedLines = linesIn(removed);
                step.keptText = size <= kCompareLimit;
                if (step.keptText) step.removedText.assign(removed);
            }
        } else {
            step.inserted = size;
        }
    } else {
        finishEdit();
        edit_ = {true, (type & SC_MOD_BEFOREINSERT) != 0, from, size, send(SCI_GETLINECOUNT)};
    }
    // An edit made outside the editor's events and commands (a context menu's,
    // another view's of the same document) is done by the loop's next turn.
    if (!finishQueued_) {
        finishQueued_ = true;
        QMetaObject::invokeMethod(this, [this] {
            finishQueued_ = false;
            finishEdit();
        }, Qt::QueuedConnection);
    }
}

void Editor::finishEdit() {
    finishUndoStep();
    if (!edit_.pending) return;
    edit_.pending = false;
    // A new edit ends what could be redone.
    bulk_.erase(bulk_.begin() + static_cast<ptrdiff_t>(bulkDone_), bulk_.end());
    const intptr_t linesAdded = send(SCI_GETLINECOUNT) - edit_.linesBefore;
    const auto lines = static_cast<size_t>(std::abs(linesAdded));
    const auto line = static_cast<size_t>(send(SCI_LINEFROMPOSITION, edit_.position));
    if (linesAdded != 0 || marks_.at(line) != LineMark::Unsaved) {  // else the marks stay as they are
        marks_.apply(line, edit_.insertion ? LineChange::whole(1, lines + 1) : LineChange::whole(lines + 1, 1));
        changeMarksChanged();
    }
    const size_t length = edit_.length;
    const bool insert = edit_.insertion;
    emit replaced(edit_.position, insert ? 0 : length, insert ? length : 0, line, insert ? 1 : lines + 1,
                  insert ? lines + 1 : 1);
    if (linesAdded != 0) updateNumberMarginWidth();
    // Those who listen to Scintilla's notice after a change hear of it as
    // Scintilla would tell it (without the text) when it does not tell itself.
    if (!(send(SCI_GETMODEVENTMASK) & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        emit SCN_MODIFIED(static_cast<int>(edit_.position),
                          (edit_.insertion ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT) | SC_PERFORMED_USER, nullptr,
                          static_cast<int>(edit_.length), static_cast<int>(linesAdded), 0, 0, 0, 0, 0);
    emit edited();
}

void Editor::finishUndoStep() {
    UndoStep& step = undoStep_;
    if (!step.pending) return;
    step.pending = false;
    const size_t at = step.position;
    LineChange change;
    if (step.redo && bulkDone_ < bulk_.size() && bulk_[bulkDone_].position == at &&
        bulk_[bulkDone_].oldLength == step.removed && bulk_[bulkDone_].newLength == step.inserted) {
        change = bulk_[bulkDone_++].change;
    } else if (!step.redo && bulkDone_ > 0 && bulk_[bulkDone_ - 1].position == at &&
               bulk_[bulkDone_ - 1].newLength == step.removed && bulk_[bulkDone_ - 1].oldLength == step.inserted) {
        change = bulk_[--bulkDone_].change.reversed();
    } else {
        const std::string_view inserted = rangeView(at, at + step.inserted);
        change = step.keptText ? LineChange::compare(step.removedText, inserted)
                               : LineChange::whole(step.removedLines, linesIn(inserted));
    }
    const auto first = static_cast<size_t>(send(SCI_LINEFROMPOSITION, at));
    marks_.apply(first, change);
    changeMarksChanged();
    restoreBookmarks(first, change);
    step.removedText = std::string();
    emit replaced(at, step.removed, step.inserted, first, change.oldLines, change.newLines);
    updateNumberMarginWidth();
    emit edited();
}

void Editor::keepBookmarks(size_t from, size_t to) {
    keptMarks_.clear();
    if (!mayHaveBookmarks_) return;
    const auto first = send(SCI_LINEFROMPOSITION, from);
    const auto last = send(SCI_LINEFROMPOSITION, to);
    for (auto line = send(SCI_MARKERNEXT, first, kBookmarkMask); line >= 0 && line <= last;
         line = send(SCI_MARKERNEXT, line + 1, kBookmarkMask))
        keptMarks_.push_back(
            {static_cast<uint32_t>(line - first), static_cast<uint32_t>(send(SCI_MARKERGET, line) & kBookmarkMask)});
}

void Editor::restoreBookmarks(size_t first, const LineChange& change) {
    // Scintilla left the bookmarks of the replaced lines on lines of its
    // choosing within the replacement: they go back where they belong.
    if (keptMarks_.empty()) return;
    const auto last = static_cast<intptr_t>(first + change.newLines) - 1;
    for (auto line = send(SCI_MARKERNEXT, first, kBookmarkMask); line >= 0 && line <= last;
         line = send(SCI_MARKERNEXT, line + 1, kBookmarkMask))
        for (int b = 0; b < 10; ++b) send(SCI_MARKERDELETE, line, kBookmarkFirst + b);
    for (const KeptMark& kept : keptMarks_) {
        const size_t line = change.newLineOf(kept.line);
        if (line != static_cast<size_t>(-1)) send(SCI_MARKERADDSET, first + line, kept.mask);
    }
    keptMarks_.clear();
}

void Editor::paintEvent(QPaintEvent* e) {
    showChangeMarkers();
    QsciScintilla::paintEvent(e);
}

void Editor::showChangeMarkers() {
    const intptr_t top = send(SCI_GETFIRSTVISIBLELINE);
    const intptr_t rows = send(SCI_LINESONSCREEN) + 1;
    if (top == shown_.top && rows == shown_.rows && marksVersion_ == shown_.version) return;
    hideChangeMarkers();
    shown_.top = top;
    shown_.rows = rows;
    shown_.version = marksVersion_;
    const intptr_t lines = send(SCI_GETLINECOUNT);
    for (intptr_t row = top; row <= top + rows; ++row) {
        const intptr_t line = send(SCI_DOCLINEFROMVISIBLE, row);
        if (line >= lines) break;
        const LineMark mark = marks_.at(static_cast<size_t>(line));
        if (mark == LineMark::None) continue;
        send(SCI_MARKERADD, line, mark == LineMark::Unsaved ? kUnsavedMarker : kSavedMarker);
        shown_.lines.push_back(line);
    }
}

void Editor::forgetUndoRecords() {
    bulk_.clear();
    bulkDone_ = 0;
    undoStep_ = UndoStep();
}

void Editor::hideChangeMarkers() {
    for (const intptr_t line : shown_.lines) {
        send(SCI_MARKERDELETE, line, kUnsavedMarker);
        send(SCI_MARKERDELETE, line, kSavedMarker);
    }
    shown_.lines.clear();
    shown_.top = -1;
}

std::vector<int> Editor::markerLines(int marker) {
    std::vector<int> lines;
    if (marker == kUnsavedMarker || marker == kSavedMarker) {
        for (const size_t line : marks_.linesWith(marker == kUnsavedMarker ? LineMark::Unsaved : LineMark::Saved))
            lines.push_back(static_cast<int>(line));
        return lines;
    }
    return markersShown(marker);
}

std::vector<int> Editor::markersShown(int marker) {
    std::vector<int> lines;
    for (intptr_t line = send(SCI_MARKERNEXT, 0, 1 << marker); line >= 0;
         line = send(SCI_MARKERNEXT, static_cast<uintptr_t>(line) + 1, 1 << marker))
        lines.push_back(static_cast<int>(line));
    return lines;
}

}  // namespace travik
