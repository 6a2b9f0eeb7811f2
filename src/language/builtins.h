// What SNOBOL4 itself defines, as CSNOBOL4 and Macro SPITBOL have it: the
// built-in functions with their arguments, the predefined patterns and
// variables, the keywords that follow '&' and the labels a goto may name
// without a statement of the program's own. Completion and argument hints
// read it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace travik {

/// The systems that have a name.
enum SnobolSystems : uint8_t {
    kCsnobol4 = 1,
    kSpitbol = 2,
    kBothSystems = kCsnobol4 | kSpitbol,
};

enum class BuiltinKind : uint8_t {
    Function,         ///< a function: DUPL, SIZE, ...
    PatternFunction,  ///< a function that makes a pattern: BREAK, LEN, ...
    Pattern,          ///< a variable that holds a pattern: ARB, REM, ...
    Variable,         ///< a variable with a meaning of its own: TERMINAL
    Label,            ///< a label no statement defines: RETURN, END, ...
    Keyword,          ///< a keyword, named here without its '&'
};

struct Builtin {
    std::string_view name;       ///< upper case
    BuiltinKind kind;
    uint8_t systems;             ///< SnobolSystems
    std::string_view arguments;  ///< functions: "S1, S2, S3"; a last "..." repeats
    std::string_view summary;    ///< functions: what a call gives, in a line
};

/// Every built-in name except the keywords, sorted by name; a name may
/// appear under two kinds (FENCE is a pattern and a function).
std::span<const Builtin> snobolBuiltins();
/// The keywords, sorted by name.
std::span<const Builtin> snobolKeywords();
/// The built-in function of that name (any case), or null.
const Builtin* findBuiltinFunction(std::string_view name);

/// "CSNOBOL4 only", "Macro SPITBOL only", or empty for a name both have.
std::string_view systemsNote(uint8_t systems);

}  // namespace travik
