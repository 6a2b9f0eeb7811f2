// The editor control: a QScintilla view that holds the document as raw bytes,
// its lines joined by CR LF. Callers see byte offsets, lines and an edited
// signal; QScintilla's message interface, its document handle, its modified
// state and its QString text are kept to this class.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/encoding.h"
#include "editor/core/line_marks.h"

namespace travik {

class Editor : public QsciScintilla {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);
    ~Editor() override;

    /// Replaces the whole text with a file's lines, joined by CR LF: they are
    /// loaded into a fresh document that is shown only once it is complete.
    /// Clears undo history, change marks and the scroll width. Throws
    /// std::bad_alloc, with the text unchanged, when memory runs out.
    void loadFileBytes(std::string_view fileBytes);
    /// The same for text as the editor holds it (lines joined by CR LF), taken byte for byte.
    void loadEditorText(std::string_view text);
    /// The whole text; the view stays valid until the next edit.
    std::string_view textView();
    std::string textBytes();
    /// Copies the whole text, length() bytes, to out without moving
    /// Scintilla's gap: the text on either side of it is taken as it lies.
    void copyText(char* out);
    /// Bytes [start, end) of the text, contiguous without moving the rest;
    /// valid until the next edit.
    std::string_view rangeView(size_t start, size_t end);
    size_t length();
    /// Number of lines; an empty editor has none.
    int lineCount();
    std::string lineBytes(int line);

    /// Replaces bytes [start, end) as one undoable edit and marks the lines
    /// whose text changed. Lines keep their marks.
    void replaceRange(size_t start, size_t end, std::string_view text);
    /// The same for a replacement that keeps the number of lines and changes
    /// only the spans' lines, counted from the line that holds byte start.
    void replaceRange(size_t start, size_t end, std::string_view text, const std::vector<LineSpan>& changedLines);
    /// Edits made between these two calls undo and redo as one step.
    void beginEditGroup();
    void endEditGroup();
    /// Adds a step of the caller's own to the undo history, as a step by
    /// itself; undoing or redoing it emits ownUndoStep with the token.
    void addOwnUndoStep(int token);
    /// Marks the lines holding bytes from..to as changed since the last save.
    void markChangedLines(size_t from, size_t to);

    /// Turns the marks of unsaved changed lines into saved ones.
    void markChangesSaved();

    size_t selectionStartByte();
    size_t selectionEndByte();
    void setSelectionBytes(size_t start, size_t end);
    size_t caretByte();
    /// Moves the caret, without a selection, and scrolls it into view.
    void setCaretByte(size_t position);
    /// The same for a jump: a line that was not on the screen comes a third
    /// of the way down it, with the lines before it in view.
    void jumpToByte(size_t position);
    int caretLine();
    /// The 0-based line that holds byte offset pos.
    int lineAt(size_t pos);
    /// The caret's column, counted from 0 in characters, a tab reaching the next tab stop.
    int caretColumn();
    /// The selected ranges: one, or one a line for a rectangular selection.
    std::vector<std::pair<size_t, size_t>> selectionRanges();
    void gotoLine(int line);
    /// Byte offsets where a 0-based line starts and where its text ends (before its line break).
    size_t lineStartByte(int line);
    size_t lineEndByte(int line);
    std::string selectedBytes();
    /// Replaces the selection as one undoable edit; the caret ends after it.
    void replaceSelectedBytes(std::string_view text);
    /// The line that holds byte offset pos, on the screen.
    QRect lineScreenRect(size_t pos);
    /// Where the character at byte offset pos is drawn, in the viewport's
    /// coordinates: its left edge, and the top and height of its line.
    QRect characterRect(size_t pos);
    /// The whole text as two pieces, split where the editor's buffer has its
    /// gap, read without moving it; valid until the next edit.
    std::pair<std::string_view, std::string_view> textPieces();
    /// Reverts the last change of the undo history and marks its lines.
    void undo() override;
    /// Makes the last undone change again and marks its lines.
    void redo() override;
    void cut() override;
    void paste() override;

    int pointSize();
    void setPointSize(int points);

    /// Whether documents keep a style byte per text byte (needed to colour
    /// the text; off, they take half the memory). Switching moves the shown
    /// text, marks, selection and scroll into a new document; its undo
    /// history starts afresh.
    void setKeepsStyles(bool on);

    void toggleBookmark(int number);
    void gotoBookmark(int number);
    void blockIndent(bool indent);

    /// How the document's bytes are read as characters (its code page).
    TextEncoding encoding() const;
    /// Shows the document's bytes as UTF-8 (as loading does) or as Latin-1,
    /// one byte a character; the bytes stay as they are.
    void setEncoding(TextEncoding encoding);

    /// Lines (0-based, ascending) that carry the marker; for the change
    /// marks, every line of the document that has one.
    std::vector<int> markerLines(int marker);
    /// Lines whose gutter shows the marker now: change marks are shown only
    /// for the lines in view.
    std::vector<int> markersShown(int marker);
    /// Width in pixels the horizontal scroll bar covers.
    int scrollWidth();

    /// Asks Scintilla for the change notices it needs: those after each
    /// change too while an assistive technology listens (QScintilla turns
    /// them into its text events). Called again when that changes.
    void applyChangeNotices();

    enum Markers { kBookmarkFirst = 0, kUnsavedMarker = 10, kSavedMarker = 11 };
    static constexpr int kBookmarkMask = 0x3FF;
    enum Margins { kBookmarkMargin, kNumberMargin, kChangeMargin, kSeparatorMargin, kFoldMargin };

signals:
    /// The text was changed by an edit (typing, a command, undo); loading does not count.
    /// After a typed or pasted change the editor also gives QScintilla's SCN_MODIFIED
    /// (SC_MOD_INSERTTEXT or SC_MOD_DELETETEXT, with position, length and lines
    /// added, without the text), which Scintilla is not asked to give.
    void edited();
    /// The font was set again, which gave every style the default look.
    void stylesReset();
    /// A file's text replaced the document (loadFileBytes).
    void loaded();
    /// A step added with addOwnUndoStep was undone, or redone.
    void ownUndoStep(int token, bool redone);
    /// An edit replaced bytes [position, position + removed) by inserted
    /// bytes, and with them lines [firstLine, firstLine + oldLines) by
    /// newLines lines (each count at least 1).
    void replaced(size_t position, size_t removed, size_t inserted, size_t firstLine, size_t oldLines, size_t newLines);
    /// Typed, pasted or dropped text held characters a Latin-1 document cannot
    /// store, and was not put in.
    void textRefused() const;

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    /// What an input method reads around the caret: the caret's line, at most
    /// a few hundred characters each side, in place of QScintilla's paragraph.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

    /// True when the document can store every character of text as it stands:
    /// a Latin-1 document holds only the characters up to U+00FF.
    bool canStore(const QString& text) const;

private:
    friend class DiagnosticMarks;  // its markers and indicators, through send()

    // QScintilla's interface that would bypass this adapter.
    using QsciScintillaBase::SendScintilla;
    using QsciScintillaBase::SendScintillaPtrResult;
    using QsciScintilla::append;
    using QsciScintilla::document;
    using QsciScintilla::insert;
    using QsciScintilla::insertAt;
    using QsciScintilla::isModified;
    using QsciScintilla::selectedText;
    using QsciScintilla::setDocument;
    using QsciScintilla::setModified;
    using QsciScintilla::setText;
    using QsciScintilla::text;

    void applyDocumentSettings();
    /// loadFileBytes, or loadEditorText when fromFile is false.
    void loadText(std::string_view bytes, bool fromFile);
    /// Enter that starts the new line with the indentation of the line
    /// before it, as one undo step; false when Scintilla's own Enter does.
    bool newLineKeepingIndent();
    void applyFont(int points);
    void updateNumberMarginWidth();
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                    int);
    void replaceRangeAs(size_t start, size_t end, std::string_view text, LineChange change);
    /// Marks the lines of the edit or undo step that Scintilla announced
    /// last, and tells of it, once it is done. Called where every edit has
    /// ended: the next notice, the end of each event, the edit commands, the
    /// next screen update, and the event loop's next turn.
    void finishEdit();
    /// Marks the lines of the pending undo or redo step, once it is done.
    void finishUndoStep();
    /// Keeps the bookmarks of the lines holding bytes from..to before an edit
    /// replaces them (Scintilla merges a deleted line's marks into the line above).
    void keepBookmarks(size_t from, size_t to);
    /// After a replacement from line first: the kept bookmarks go to the lines
    /// that took the places of theirs.
    void restoreBookmarks(size_t first, const LineChange& change);
    /// The change marks of the lines in view go to Scintilla's markers; the
    /// others have none.
    void showChangeMarkers();
    /// Takes the change markers off the gutter, before an edit moves lines.
    void hideChangeMarkers();
    /// Drops the records that undo and redo read the marks from (the undo history went).
    void forgetUndoRecords();
    void changeMarksChanged();
    // Scintilla's direct function takes pointer-sized arguments; QScintilla's
    // SendScintilla takes long, which cannot carry a pointer on 64-bit Windows.
    using DirectFunction = intptr_t (*)(void*, unsigned int, uintptr_t, intptr_t);
    intptr_t send(unsigned msg, uintptr_t w = 0, intptr_t l = 0) const { return direct_(directPointer_, msg, w, l); }
    template <typename T>
    intptr_t send(unsigned msg, uintptr_t w, const T* pointer) const {
        return send(msg, w, reinterpret_cast<intptr_t>(pointer));
    }

    void undoRedo(unsigned message);

    DirectFunction direct_ = nullptr;
    void* directPointer_ = nullptr;
    // The document QScintilla's own handle names; kept alive while this
    // editor shows documents of its own, so the handle never dangles.
    void* firstDocument_ = nullptr;
    // Change marks of every line; Scintilla shows those of the lines in view.
    LineMarks marks_;
    unsigned marksVersion_ = 0;
    struct Shown {
        intptr_t top = -1, rows = 0;
        unsigned version = 0;
        std::vector<intptr_t> lines;  // lines that carry a change marker
    } shown_;
    // The replacements made through replaceRange, in the order of the undo
    // history; the first `bulkDone_` are done, the rest can be redone. Their
    // undo and redo mark the lines from this record.
    struct BulkEdit {
        size_t position, oldLength, newLength;
        LineChange change;
    };
    std::vector<BulkEdit> bulk_;
    size_t bulkDone_ = 0;
    // An undo or redo step is a deletion, an insertion, or a deletion and an
    // insertion at the same place (a replaced range). Scintilla's notices
    // before each part give where and how much; the lines are marked once
    // the step is done: from the record of a replaceRange, else by comparing
    // the lines it removed (kept when short) with the text now there.
    struct UndoStep {
        bool pending = false, redo = false;
        size_t position = 0;
        size_t removed = 0, removedLines = 1;
        bool keptText = true;
        std::string removedText;
        size_t inserted = 0;
    } undoStep_;
    // A typed or pasted change, a Scintilla command's, between Scintilla's
    // notice before it and finishEdit(). Scintilla's notices after a change
    // are not asked for: QScintilla counts the characters from the start of
    // the text to the change for each one (for its accessibility events, sent
    // or not), some 200 ms a key at the end of a million lines.
    struct PendingEdit {
        bool pending = false, insertion = false;
        size_t position = 0, length = 0;
        intptr_t linesBefore = 0;
    } edit_;
    bool finishQueued_ = false;
    // While a key or an input method puts in text without a line break: its
    // insertion leaves the lines, and their change markers, where they are.
    bool insertsNoLineBreak_ = false;
    struct KeptMark {
        uint32_t line;  // offset from the first line of the edit
        uint32_t mask;
    };
    std::vector<KeptMark> keptMarks_;  // ascending lines
    // Whether the document may hold a bookmark: Scintilla's search for the
    // next marker runs to the document's end, so edits skip it while none can be there.
    bool mayHaveBookmarks_ = false;
    int numberDigits_ = 0;
    bool keepsStyles_ = false;
    QByteArray fontFamily_;
};

/// Makes every edit while it lives one undo step, and ends the step however
/// the scope is left (an exception included), so later typing never joins it.
class EditGroup {
public:
    explicit EditGroup(Editor& editor) : editor_(editor) { editor_.beginEditGroup(); }
    ~EditGroup() { editor_.endEditGroup(); }
    EditGroup(const EditGroup&) = delete;
    EditGroup& operator=(const EditGroup&) = delete;

private:
    Editor& editor_;
};

}  // namespace travik
