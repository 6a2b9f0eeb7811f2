// Syntax colouring of SNOBOL4 in the editor: QScintilla asks for the lines it
// is about to show, and the core lexer styles them, each line starting from
// the state the line before left (kept as the editor's line state).
#pragma once

#include <Qsci/qscilexercustom.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "language/snobol_lexer.h"

namespace travik {

class Editor;

class SnobolQsciLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit SnobolQsciLexer(QObject* parent = nullptr);
    const char* language() const override { return "SNOBOL4"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    /// Styles the whole lines that hold bytes start..end. Far ahead of the
    /// styled text (a jump to the end) it styles from a statement shortly
    /// before the shown lines and leaves the lines between as a gap.
    void styleText(int start, int end) override;
    /// Styles the shown lines that lie in the gap (after a scroll back into it).
    void styleShownGap();

private:
    // Through Scintilla's direct function, whose arguments and result are
    // pointer-sized (QScintilla's `long` is 32 bits on 64-bit Windows).
    intptr_t send(unsigned msg, uintptr_t w = 0, intptr_t l = 0) const;
    long lineStart(long line) const;
    /// Styles lines first..last, the first starting in state.
    void styleLines(long first, long last, SnobolLineState state);
    /// The state line starts in; inside or just after the gap it is worked out
    /// from the state before the gap.
    SnobolLineState stateBefore(long line);
    /// The nearest line at or before line (not before floor) that starts a
    /// statement, or -1 within the lines looked at.
    long statementStart(long line, long floor) const;
    /// Forgets the part of the gap that an edit (which moves the editor's
    /// styled end back) made part of the unstyled text.
    void reconcileGap();
    /// Whether the gap holds an END line before line (in the gap or just after it).
    bool gapHasEndBefore(long line);
    /// Forgets what the look for END lines found, and the islands, beyond the gap's end.
    void keepEndScanInGap();
    bool inIsland(long line) const;
    void addIsland(long first, long last);

    std::vector<SnobolStyle> styles_;  // reused between calls
    using DirectFunction = intptr_t (*)(void*, unsigned, uintptr_t, intptr_t);
    mutable const QsciScintilla* directEditor_ = nullptr;  // the editor the two below belong to
    mutable DirectFunction direct_ = nullptr;
    mutable void* directPointer_ = nullptr;
    long gapFirst_ = -1, gapEnd_ = -1;  // lines [gapFirst_, gapEnd_) counted as styled but skipped
    // What the look for END lines in the gap found, so that each jump far
    // ahead reads only the gap's lines not read before: the gap's lines up to
    // scannedTo (exclusive) were read, and endLine is the first END line among
    // them, or -1. No text in the gap changes while it is one (an edit cuts
    // the gap short before itself), so what was found holds while it is there.
    struct EndScan {
        long scannedTo = -1, endLine = -1;
    };
    EndScan endScan_;
    // Lines of the gap that were styled after all (shown after a jump back,
    // or styled after the gap before it grew over them): lines [first, last],
    // in order and apart. They keep their styles and states as the gap does.
    std::vector<std::pair<long, long>> islands_;
};

/// Turns colouring on and off for one editor. Off, the editor is exactly as
/// without it: no lexer, documents without style bytes, the default look.
class SyntaxColouring : public QObject {
    Q_OBJECT
public:
    explicit SyntaxColouring(Editor* editor);
    bool isOn() const { return on_; }
    void setOn(bool on);

private:
    void applyColours();

    Editor* editor_;
    SnobolQsciLexer* lexer_;
    bool on_ = false;
};

}  // namespace travik
