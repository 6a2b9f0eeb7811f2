// What Travik knows of SNOBOL4's lexical shape, one line at a time: comment,
// control and continuation lines by their first column, labels, strings,
// numbers, keywords, built-in functions and patterns, the goto field, and the
// END line after which everything is data. Colouring and bracket matching
// share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace travik {

/// What each byte of a line is.
enum class SnobolStyle : uint8_t {
    Default = 0,  ///< blanks, operators, names the lexer does not know
    Comment,      ///< a line with '*' in column 1, or what follows ";*"
    Control,      ///< a line with '-' in column 1 (-INCLUDE, -LIST, ...)
    Continuation, ///< the '+' or '.' in column 1 of a continuation line
    Label,        ///< the label in column 1
    String,       ///< a literal in either quote, with its quotes
    Number,       ///< an integer or a real
    Keyword,      ///< &ANCHOR, &TRIM, ...
    Builtin,      ///< a built-in function or pattern (BREAK, SPAN, ...)
    Goto,         ///< the ':' of the goto field, S, F and the goto's brackets
    GotoLabel,    ///< a label named in the goto field
    End,          ///< the END label
    Data,         ///< the lines after END
};
constexpr int kSnobolStyleCount = static_cast<int>(SnobolStyle::Data) + 1;

/// What a line leaves for the next one: whether END has been passed, whether
/// the statement is inside its goto field, and how deep in brackets its body
/// is (a ':' inside brackets does not start the goto field), for the
/// continuation lines that follow.
struct SnobolLineState {
    static constexpr int kMaxDepth = 63;
    bool afterEnd = false;
    bool inGoto = false;
    uint8_t depth = 0;  ///< open ( < [ of the body, at most kMaxDepth

    /// The state as a small number (a line state of the editor) and back.
    int toInt() const { return (afterEnd ? 1 : 0) | (inGoto ? 2 : 0) | (depth << 2); }
    static SnobolLineState fromInt(int v) {
        return {(v & 1) != 0, (v & 2) != 0, static_cast<uint8_t>((v >> 2) & kMaxDepth)};
    }
    bool operator==(const SnobolLineState&) const = default;
};

/// Styles one line (without its line break): writes line.size() styles to
/// styles, one per byte, and returns the state for the next line.
SnobolLineState lexSnobolLine(std::string_view line, SnobolLineState state, SnobolStyle* styles);

/// Where the first END line of text starts, or npos when it has none. text
/// starts at the start of a line; lines end at CR LF, CR or LF. Looks at
/// eight or sixteen bytes a step: it reads through millions of lines at a time.
size_t findSnobolEndLine(std::string_view text);

/// Whether a name (any case) is a built-in function or pattern.
bool isSnobolBuiltin(std::string_view name);

/// Whether a style is part of a statement's code, where brackets count:
/// not a string, comment, control line or data.
inline bool isCodeStyle(SnobolStyle s) {
    return s != SnobolStyle::String && s != SnobolStyle::Comment && s != SnobolStyle::Control &&
           s != SnobolStyle::Data;
}

}  // namespace travik
