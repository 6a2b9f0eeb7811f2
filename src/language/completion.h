// Completion and argument hints for SNOBOL4 source: what the text before the
// caret asks for (a name, a keyword after '&', a label in a goto field), the
// names that fit what has been typed, and the argument list of the function
// whose call the caret is in. The program's own names come in a ProgramNames,
// which scanProgramNames fills from the text with the lexer (the program
// model keeps one per block of lines, and mergeProgramNames joins them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

/// A function the program defines with DEFINE, or a data type it declares
/// with DATA (whose constructor takes the fields), from the prototype string.
struct FunctionPrototype {
    std::string name;                    ///< as written
    std::vector<std::string> arguments;  ///< as written
    bool dataType = false;
};

/// What the program itself names.
struct ProgramNames {
    /// Identifiers the program's code uses (not the built-ins), as written,
    /// sorted without regard to case, each spelling once (sortForCompletion).
    std::vector<std::string> names;
    /// The labels of its statements, sorted the same way.
    std::vector<std::string> labels;
    /// Its DEFINE and DATA prototypes, in the order they appear.
    std::vector<FunctionPrototype> functions;
    /// The 0-based line of its END statement, or -1.
    int endLine = -1;
};

/// Sorts the names and labels as completion reads them (without regard to
/// case, the exact spelling breaking ties) and drops repeated spellings; for
/// a ProgramNames filled elsewhere.
void sortForCompletion(ProgramNames& names);

/// The names, labels and prototypes of a program's text (lines broken by CR
/// LF, LF or CR), up to its END line. An identifier that holds or touches
/// byte skipAt is left out: it is the word being typed.
ProgramNames scanProgramNames(std::string_view text, size_t skipAt = std::string_view::npos);

/// The names of several parts of a program (blocks of its text, the files it
/// includes) as one: each spelling once, sorted for completion, the
/// prototypes in the order of the parts. Its endLine is -1: the caller knows it.
ProgramNames mergeProgramNames(const std::vector<std::shared_ptr<const ProgramNames>>& parts);

enum class CompletionKind : uint8_t {
    None,     ///< nothing to offer: a comment, a string, a label being written, ...
    Name,     ///< a variable or function name
    Keyword,  ///< after '&'
    Label,    ///< a goto's target, or the label after END
};

struct CompletionContext {
    CompletionKind kind = CompletionKind::None;
    size_t wordStart = 0;  ///< where the word typed so far starts (after the '&' of a keyword)
};

/// What the caret asks for. statement is the text of the caret's statement
/// from the start of its first line to the caret (continuation lines
/// included, broken by CR LF or LF); offsets count in it.
CompletionContext completionContext(std::string_view statement);

struct Candidate {
    std::string text;    ///< what goes in place of the word, in the case wanted
    std::string detail;  ///< what it is: "function", "keyword", "label (Macro SPITBOL only)", ...
};

/// The names that start with prefix (any case), sorted without regard to
/// case, at most limit of them, each in the case of the prefix (all lower,
/// all upper or capitalised); a name of the program's own keeps its spelling
/// where the prefix is typed that way. The prefix itself is not offered.
std::vector<Candidate> completionCandidates(CompletionKind kind, std::string_view prefix, const ProgramNames& program,
                                            size_t limit = 500);

/// The call whose argument list holds the end of statement (strings,
/// nesting and array subscripts respected): the called name, which
/// argument (0-based) the caret is in, and the offset of its '('.
struct CallAtCaret {
    std::string name;
    int argument = 0;
    size_t openParen = 0;
};
std::optional<CallAtCaret> callAtCaret(std::string_view statement);
/// Every call the end of statement is in, the innermost first.
std::vector<CallAtCaret> callsAtCaret(std::string_view statement);

/// A hint for a call: its first line is NAME(ARG1, ARG2, ...), the second
/// says what it does and which system has it; bytes [highlightStart,
/// highlightEnd) of the text are the current argument (empty when the call
/// has more arguments than the function takes).
struct ArgumentHint {
    std::string text;
    size_t highlightStart = 0, highlightEnd = 0;
};
/// The hint for a call of name (a built-in function or one the program
/// defines) at argument, or nothing when name is neither.
std::optional<ArgumentHint> argumentHint(std::string_view name, int argument, const ProgramNames& program);

/// Whether c may be part of a name: letters, digits, '_' and '.'.
inline bool isSnobolNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

}  // namespace travik
