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

namespace travik {

struct LineSpan;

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
    /// The whole text; the view stays valid until the next edit.
    std::string_view textView();
    std::string textBytes();
    /// Bytes [start, end) of the text, contiguous without moving the rest;
    /// valid until the next edit.
    std::string_view rangeView(size_t start, size_t end);
    size_t length();
    /// Number of lines; an empty editor has none.
    int lineCount();
    std::string lineBytes(int line);

    /// Replaces bytes [start, end) as one undoable edit; marks the lines
    /// whose text changed unless markLines is false. Lines keep their marks.
    void replaceRange(size_t start, size_t end, std::string_view text, bool markLines = true);
    /// Marks the lines holding bytes from..to as changed since the last save.
    void markChangedLines(size_t from, size_t to);
    /// Marks lines as changed: each span counts its lines from the one that holds byte start.
    void markChangedSpans(size_t start, const std::vector<LineSpan>& spans);

    /// Turns the marks of unsaved changed lines into saved ones.
    void markChangesSaved();

    size_t selectionStartByte();
    size_t selectionEndByte();
    void setSelectionBytes(size_t start, size_t end);
    size_t caretByte();
    /// Moves the caret, without a selection, and scrolls it into view.
    void setCaretByte(size_t position);
    int caretLine();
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
    /// Reverts the last change of the undo history and marks its lines.
    void undo() override;
    /// Makes the last undone change again and marks its lines.
    void redo() override;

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

    /// Lines (0-based, ascending) that carry the marker.
    std::vector<int> markerLines(int marker);
    /// Width in pixels the horizontal scroll bar covers.
    int scrollWidth();

    enum Markers { kBookmarkFirst = 0, kUnsavedMarker = 10, kSavedMarker = 11 };
    enum Margins { kBookmarkMargin, kNumberMargin, kChangeMargin, kSeparatorMargin, kFoldMargin };

signals:
    /// The text was changed by an edit (typing, a command, undo); loading does not count.
    void edited();
    /// The font was set again, which gave every style the default look.
    void stylesReset();
    /// A file's text replaced the document (loadFileBytes).
    void loaded();

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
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
    /// Enter that starts the new line with the indentation of the line
    /// before it, as one undo step; false when Scintilla's own Enter does.
    bool newLineKeepingIndent();
    void applyFont(int points);
    void updateNumberMarginWidth();
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                    int);
    /// Marks the lines of the pending undo or redo step, once it is done.
    void finishUndoStep();
    /// Keeps the marks of the lines holding bytes from..to before an edit
    /// replaces them (Scintilla merges a deleted line's marks into the line above).
    void keepLineMarks(size_t from, size_t to);
    /// How the lines of a replaced text match those of its replacement: line
    /// by line when their number is the same, else the common first and last lines.
    struct LineMatch {
        size_t oldLines = 0, newLines = 0, head = 0, tail = 0;
        std::vector<bool> differs;  // per line, when the counts are the same
    };
    static LineMatch matchLines(std::string_view oldText, std::string_view newText);
    /// The same, for a replaced text known by the hashes of its lines.
    static LineMatch matchLines(const std::vector<uint64_t>& oldLines, std::string_view newText);
    static std::vector<uint64_t> lineHashes(std::string_view text);
    template <typename Before, typename After>
    static LineMatch matchLineSequences(const Before& oldLines, const After& newLines);
    /// After a replacement at position: gives the kept marks back to the lines
    /// and, if markChanges, marks the lines whose text differs.
    void restoreLineMarks(size_t position, const LineMatch& match, bool markChanges);
    // Scintilla's direct function takes pointer-sized arguments; QScintilla's
    // SendScintilla takes long, which cannot carry a pointer on 64-bit Windows.
    using DirectFunction = intptr_t (*)(void*, unsigned int, uintptr_t, intptr_t);
    intptr_t send(unsigned msg, uintptr_t w = 0, intptr_t l = 0) const { return direct_(directPointer_, msg, w, l); }
    template <typename T>
    intptr_t send(unsigned msg, uintptr_t w, const T* pointer) const {
        return send(msg, w, reinterpret_cast<intptr_t>(pointer));
    }

    void undoRedo(unsigned message);
    /// Marks one line as changed since the last save.
    void markLineChanged(size_t line);

    DirectFunction direct_ = nullptr;
    void* directPointer_ = nullptr;
    // The document QScintilla's own handle names; kept alive while this
    // editor shows documents of its own, so the handle never dangles.
    void* firstDocument_ = nullptr;
    // An undo or redo step is a deletion, an insertion, or a deletion and an
    // insertion at the same place (a replaced range). Scintilla's notices
    // before each part give where and how much; the lines are marked once
    // the step is done, by comparing the lines it removed with the text now
    // there. The removed lines are kept as hashes, 8 bytes a line where a
    // copy of a whole document's text would be all of it.
    struct UndoStep {
        bool pending = false;
        size_t position = 0;
        std::vector<uint64_t> removedLines;  // hash of each line of the removed text
        size_t inserted = 0;  // length of the inserted text
    } undoStep_;
    struct KeptMark {
        uint32_t line;  // offset from the first line of the edit
        uint32_t mask;  // Scintilla has 32 markers
    };
    std::vector<KeptMark> keptMarks_;  // ascending lines
    int numberDigits_ = 0;
    bool keepsStyles_ = false;
    QByteArray fontFamily_;
};

}  // namespace travik
