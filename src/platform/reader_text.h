// What the read-only texts have in common (the viewer's, and the output of a
// program run in the window): a Scintilla view over raw bytes, set up only
// for reading, in the editor's face.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <cstddef>
#include <cstdint>

namespace travik {

class ReaderText : public QsciScintilla {
    Q_OBJECT
public:
    /// Lines longer than this are shown broken into lines of this many bytes
    /// (up to three more to end a UTF-8 character): Scintilla lays out a
    /// whole line whenever a part of it is shown.
    static constexpr size_t kLongestLine = 4096;

protected:
    /// No margins, no wrapping, no caret line, no change notices; the editor's face and size.
    explicit ReaderText(QWidget* parent = nullptr);

    /// Sets up the document shown for reading: UTF-8, tabs of eight, no undo, read-only.
    void setUpDocument();

    using DirectFunction = intptr_t (*)(void*, unsigned int, uintptr_t, intptr_t);
    intptr_t send(unsigned msg, uintptr_t w = 0, intptr_t l = 0) const { return direct_(directPointer_, msg, w, l); }

private:
    DirectFunction direct_ = nullptr;
    void* directPointer_ = nullptr;
};

}  // namespace travik
