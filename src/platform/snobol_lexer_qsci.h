// Syntax colouring of SNOBOL4 in the editor: QScintilla asks for the lines it
// is about to show, and the core lexer styles them, each line starting from
// the state the line before left (kept as the editor's line state).
#pragma once

#include <Qsci/qscilexercustom.h>

#include <vector>

#include "document/core/snobol_lexer.h"

namespace travik {

class Editor;

class SnobolQsciLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit SnobolQsciLexer(QObject* parent = nullptr);
    const char* language() const override { return "SNOBOL4"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    /// Styles the whole lines that hold bytes start..end.
    void styleText(int start, int end) override;

private:
    std::vector<SnobolStyle> styles_;  // one line's, reused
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
