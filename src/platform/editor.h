// The editor control: a QScintilla view that holds the document as raw bytes,
// its lines joined by CR LF. Callers see byte offsets, lines and a modified
// flag; nothing of QScintilla's own interface is needed outside this file.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

class Editor : public QsciScintilla {
    Q_OBJECT
public:
    explicit Editor(QWidget* parent = nullptr);

    /// Replaces the whole text with a file's lines, joined by CR LF, through
    /// Scintilla's document loader; clears undo history and change marks.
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

    /// Replaces bytes [start, end) as one undoable edit; marks the lines of
    /// the new text as changed unless markLines is false.
    void replaceRange(size_t start, size_t end, std::string_view text, bool markLines = true);
    /// Marks the lines holding bytes from..to as changed since the last save.
    void markChangedLines(size_t from, size_t to);
    /// Marks the lines of the pieces of text, which now stands at start, that
    /// begin at each offset and run for length bytes.
    void markChangedPieces(size_t start, std::string_view text, const std::vector<size_t>& offsets, size_t length);

    bool isModified() const { return modified_; }
    void setModifiedFlag(bool on) { modified_ = on; }
    /// Turns the marks of unsaved changed lines into saved ones.
    void markChangesSaved();

    size_t selectionStartByte();
    size_t selectionEndByte();
    void setSelectionBytes(size_t start, size_t end);
    std::string selectedBytes();
    /// Replaces the selection as one undoable edit; the caret ends after it.
    void replaceSelectedBytes(std::string_view text);
    /// The line that holds byte offset pos, on the screen.
    QRect lineScreenRect(size_t pos);

    int pointSize();
    void setPointSize(int points);

    void toggleBookmark(int number);
    void gotoBookmark(int number);
    void blockIndent(bool indent);

    enum Markers { kBookmarkFirst = 0, kUnsavedMarker = 10, kSavedMarker = 11 };
    enum Margins { kBookmarkMargin, kNumberMargin, kChangeMargin, kSeparatorMargin, kFoldMargin };

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void applyDocumentSettings();
    void applyFont(int points);
    void updateNumberMarginWidth();
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                    int);
    // Scintilla's direct function takes pointer-sized arguments; QScintilla's
    // SendScintilla takes long, which cannot carry a pointer on 64-bit Windows.
    using DirectFunction = intptr_t (*)(void*, unsigned int, uintptr_t, intptr_t);
    intptr_t send(unsigned msg, uintptr_t w = 0, intptr_t l = 0) const { return direct_(directPointer_, msg, w, l); }
    template <typename T>
    intptr_t send(unsigned msg, uintptr_t w, const T* pointer) const {
        return send(msg, w, reinterpret_cast<intptr_t>(pointer));
    }

    DirectFunction direct_ = nullptr;
    void* directPointer_ = nullptr;
    bool modified_ = false;
    int numberDigits_ = 0;
    QByteArray fontFamily_;
};

}  // namespace travik
