#include "language/builtins.h"

#include <algorithm>

namespace travik {

namespace {

using K = BuiltinKind;
constexpr uint8_t B = kBothSystems, C = kCsnobol4, S = kSpitbol;

// Sorted by name. The argument lists follow the manuals' own: where the two
// systems take a different number, the longer list, with the summary saying
// which system reads the last arguments.
constexpr Builtin kBuiltins[] = {
    {"ABORT", K::Label, B, {}, {}},
    {"ABORT", K::Pattern, B, {}, "ends the whole match, failing"},
    {"ANY", K::PatternFunction, B, "S", "matches one character that is in S"},
    {"APPLY", K::Function, B, "F, ARG1, ...", "calls the function named F with the arguments"},
    {"ARB", K::Pattern, B, {}, "matches any string, shortest first"},
    {"ARBNO", K::PatternFunction, B, "P", "matches P repeated zero or more times"},
    {"ARG", K::Function, B, "F, N", "the name of function F's Nth argument"},
    {"ARRAY", K::Function, B, "PROTO, V", "a new array of shape PROTO ('3', '2,5', '-1:1'), each element V"},
    {"ATAN", K::Function, B, "R", "the arc tangent of R"},
    {"BACKSPACE", K::Function, B, "UNIT", "moves the file of UNIT back one record"},
    {"BAL", K::Pattern, B, {}, "matches a string balanced in parentheses"},
    {"BREAK", K::PatternFunction, B, "S", "matches up to the first character that is in S"},
    {"BREAKX", K::PatternFunction, B, "S", "BREAK(S) that extends past a character of S on retry"},
    {"CHAR", K::Function, B, "N", "the character of code N"},
    {"CHOP", K::Function, B, "R", "R without its fraction, as a real"},
    {"CLEAR", K::Function, B, "S", "sets every variable to the null string (SPITBOL keeps those S names)"},
    {"CODE", K::Function, B, "S", "compiles the statements in S into code to go to with :<...>"},
    {"COLLECT", K::Function, B, "N", "collects garbage; fails unless N units are free after it"},
    {"CONTINUE", K::Label, B, {}, {}},
    {"CONVERT", K::Function, B, "V, TYPE", "V converted to the data type named TYPE"},
    {"COPY", K::Function, B, "V", "a copy of the array, table or data object V"},
    {"COS", K::Function, B, "R", "the cosine of R (radians)"},
    {"DATA", K::Function, B, "PROTO", "declares a data type: 'NAME(FIELD1,FIELD2)'"},
    {"DATATYPE", K::Function, B, "V", "the name of V's data type"},
    {"DATE", K::Function, B, "N", "the date and time; N chooses the form"},
    {"DEFINE", K::Function, B, "PROTO, LABEL", "defines a function: 'NAME(ARG1,ARG2)LOCAL1,LOCAL2', entered at LABEL"},
    {"DELETE", K::Function, C, "FILE", "removes the file; fails if it cannot"},
    {"DETACH", K::Function, B, "NAME", "ends the input and output associations of NAME"},
    {"DIFFER", K::Function, B, "V1, V2", "succeeds if V1 and V2 are not identical"},
    {"DUMP", K::Function, B, "N", "lists the variables' values when N is not zero"},
    {"DUPL", K::Function, B, "S, N", "S repeated N times"},
    {"EJECT", K::Function, B, "UNIT", "starts a new page on the output of UNIT"},
    {"END", K::Label, B, {}, {}},
    {"ENDFILE", K::Function, B, "UNIT", "closes the file of UNIT"},
    {"EQ", K::Function, B, "N1, N2", "succeeds if N1 equals N2"},
    {"EVAL", K::Function, B, "V", "the value of the expression V"},
    {"EXIT", K::Function, B, "V, S", "ends the run to do V: run a command, or (SPITBOL) save the program"},
    {"EXP", K::Function, B, "R", "e raised to the power R"},
    {"EXTERNAL_DATATYPE", K::Function, C, "X", "the data type name of the external value X"},
    {"EXTERNAL_MODULE_NAME", K::Function, C, "X", "the name of the module that made the external value X"},
    {"EXTERNAL_MODULE_PATH", K::Function, C, "X", "the file of the module that made the external value X"},
    {"FAIL", K::Pattern, B, {}, "a pattern that always fails, so the match tries again"},
    {"FENCE", K::Pattern, B, {}, "matches the null string; going back through it fails the match"},
    {"FENCE", K::PatternFunction, S, "P", "matches P; going back into it fails"},
    {"FIELD", K::Function, B, "DATATYPE, N", "the name of the Nth field of the data type"},
    {"FILE", K::Function, C, "FILE", "succeeds if the file exists"},
    {"FILE_ABSPATH", K::Function, C, "PATH", "succeeds if PATH is absolute"},
    {"FILE_ISDIR", K::Function, C, "PATH", "succeeds if PATH is a folder"},
    {"FREEZE", K::Function, C, "T", "stops table T from making entries on lookup"},
    {"FRETURN", K::Label, B, {}, {}},
    {"FUNCTION", K::Function, C, "NAME", "succeeds if a function of that name is defined"},
    {"GE", K::Function, B, "N1, N2", "succeeds if N1 is at least N2"},
    {"GT", K::Function, B, "N1, N2", "succeeds if N1 is greater than N2"},
    {"HOST", K::Function, B, "N, ARG1, ...", "asks the operating system: N says what"},
    {"IDENT", K::Function, B, "V1, V2", "succeeds if V1 and V2 are identical"},
    {"INPUT", K::Function, B, "NAME, UNIT, OPTIONS, FILE", "reads NAME from the file of UNIT (SPITBOL: FILE in OPTIONS)"},
    {"INTEGER", K::Function, B, "V", "succeeds if V is an integer"},
    {"IO_FINDUNIT", K::Function, C, {}, "an input/output unit not yet in use"},
    {"ITEM", K::Function, B, "A, I1, ...", "the element of array or table A at I1, ..."},
    {"LABEL", K::Function, C, "NAME", "succeeds if a statement has that label"},
    {"LABELCODE", K::Function, C, "NAME", "the code of the statement labelled NAME"},
    {"LE", K::Function, B, "N1, N2", "succeeds if N1 is at most N2"},
    {"LEN", K::PatternFunction, B, "N", "matches any N characters"},
    {"LEQ", K::Function, B, "S1, S2", "succeeds if S1 and S2 are the same string"},
    {"LGE", K::Function, B, "S1, S2", "succeeds if S1 sorts after or equal to S2"},
    {"LGT", K::Function, B, "S1, S2", "succeeds if S1 sorts after S2"},
    {"LLE", K::Function, B, "S1, S2", "succeeds if S1 sorts before or equal to S2"},
    {"LLT", K::Function, B, "S1, S2", "succeeds if S1 sorts before S2"},
    {"LN", K::Function, B, "R", "the natural logarithm of R"},
    {"LNE", K::Function, B, "S1, S2", "succeeds if S1 and S2 differ as strings"},
    {"LOAD", K::Function, B, "PROTO, FILE", "loads an external function from FILE"},
    {"LOCAL", K::Function, B, "F, N", "the name of function F's Nth local variable"},
    {"LPAD", K::Function, B, "S, N, C", "S padded on the left with C to N characters"},
    {"LT", K::Function, B, "N1, N2", "succeeds if N1 is less than N2"},
    {"NE", K::Function, B, "N1, N2", "succeeds if N1 differs from N2"},
    {"NOTANY", K::PatternFunction, B, "S", "matches one character that is not in S"},
    {"NRETURN", K::Label, B, {}, {}},
    {"OPSYN", K::Function, B, "NEW, OLD, N", "makes NEW a synonym of OLD (N: 1 unary, 2 binary operator)"},
    {"ORD", K::Function, C, "S", "the code of S's first character"},
    {"OUTPUT", K::Function, B, "NAME, UNIT, OPTIONS, FILE", "writes NAME to the file of UNIT (SPITBOL: FILE in OPTIONS)"},
    {"POS", K::PatternFunction, B, "N", "matches the null string at position N from the start"},
    {"PROTOTYPE", K::Function, B, "A", "the shape of array A"},
    {"REM", K::Pattern, B, {}, "matches the rest of the subject"},
    {"REMDR", K::Function, B, "N1, N2", "the remainder of N1 divided by N2"},
    {"RENAME", K::Function, C, "NEW, OLD", "renames the file OLD to NEW"},
    {"REPLACE", K::Function, B, "S1, S2, S3", "S1 with each character of S2 replaced by the one of S3 in its place"},
    {"RETURN", K::Label, B, {}, {}},
    {"REVERSE", K::Function, B, "S", "S backwards"},
    {"REWIND", K::Function, B, "UNIT", "starts the file of UNIT again from its beginning"},
    {"RPAD", K::Function, B, "S, N, C", "S padded on the right with C to N characters"},
    {"RPOS", K::PatternFunction, B, "N", "matches the null string at position N from the end"},
    {"RSORT", K::Function, B, "TA, C", "table or array TA sorted in descending order (by column or field C)"},
    {"RTAB", K::PatternFunction, B, "N", "matches up to position N from the end"},
    {"SCONTINUE", K::Label, B, {}, {}},
    {"SERV_LISTEN", K::Function, C, "FAMILY, TYPE, SERVICE", "waits for network clients, one process each"},
    {"SET", K::Function, C, "UNIT, OFFSET, WHENCE", "moves the file position of UNIT"},
    {"SETEXIT", K::Function, B, "LABEL", "goes to LABEL on a later error (with &ERRLIMIT above zero)"},
    {"SIN", K::Function, B, "R", "the sine of R (radians)"},
    {"SIZE", K::Function, B, "S", "the number of characters in S"},
    {"SORT", K::Function, B, "TA, C", "table or array TA sorted in ascending order (by column or field C)"},
    {"SPAN", K::PatternFunction, B, "S", "matches the longest run of characters in S"},
    {"SQRT", K::Function, B, "R", "the square root of R"},
    {"SSET", K::Function, C, "UNIT, OFFSET, WHENCE, SCALE", "SET with OFFSET times SCALE, for large files"},
    {"STOPTR", K::Function, B, "NAME, TYPE", "stops the tracing of NAME"},
    {"SUBSTR", K::Function, B, "S, I, N", "the N characters of S from position I"},
    {"SUCCEED", K::Pattern, B, {}, "matches the null string, again on every retry"},
    {"TAB", K::PatternFunction, B, "N", "matches up to position N from the start"},
    {"TABLE", K::Function, B, "N, M, V", "a new table for N entries, growing by M (SPITBOL: V for entries not there)"},
    {"TAN", K::Function, B, "R", "the tangent of R (radians)"},
    {"TERMINAL", K::Variable, B, {}, {}},
    {"THAW", K::Function, C, "T", "lets table T make entries on lookup again"},
    {"TIME", K::Function, B, {}, "the milliseconds the program has run"},
    {"TRACE", K::Function, B, "NAME, TYPE, TAG, F", "traces NAME: TYPE is VALUE, CALL, RETURN, FUNCTION, LABEL or KEYWORD"},
    {"TRIM", K::Function, B, "S", "S without its trailing blanks"},
    {"UNLOAD", K::Function, B, "F", "removes the definition of function F"},
    {"VALUE", K::Function, C, "NAME", "the value of the variable NAME"},
    {"VDIFFER", K::Function, C, "V1, V2", "V1 if it differs from V2, else failure"},
};

constexpr Builtin kKeywords[] = {
    {"ABEND", K::Keyword, B, {}, {}},      {"ABORT", K::Keyword, B, {}, {}},    {"ALPHABET", K::Keyword, B, {}, {}},
    {"ANCHOR", K::Keyword, B, {}, {}},     {"ARB", K::Keyword, B, {}, {}},      {"BAL", K::Keyword, B, {}, {}},
    {"CASE", K::Keyword, B, {}, {}},       {"CODE", K::Keyword, B, {}, {}},     {"COMPARE", K::Keyword, S, {}, {}},
    {"COMPNO", K::Keyword, C, {}, {}},     {"DIGITS", K::Keyword, C, {}, {}},   {"DUMP", K::Keyword, B, {}, {}},
    {"ERRLIMIT", K::Keyword, B, {}, {}},   {"ERRTEXT", K::Keyword, B, {}, {}},  {"ERRTYPE", K::Keyword, B, {}, {}},
    {"FAIL", K::Keyword, B, {}, {}},       {"FATAL", K::Keyword, C, {}, {}},    {"FATALLIMIT", K::Keyword, C, {}, {}},
    {"FENCE", K::Keyword, B, {}, {}},      {"FILE", K::Keyword, B, {}, {}},     {"FILL", K::Keyword, C, {}, {}},
    {"FNCLEVEL", K::Keyword, B, {}, {}},   {"FTRACE", K::Keyword, B, {}, {}},   {"FULLSCAN", K::Keyword, B, {}, {}},
    {"GCTIME", K::Keyword, C, {}, {}},     {"GTRACE", K::Keyword, C, {}, {}},   {"INPUT", K::Keyword, B, {}, {}},
    {"LASTFILE", K::Keyword, B, {}, {}},   {"LASTLINE", K::Keyword, B, {}, {}}, {"LASTNO", K::Keyword, B, {}, {}},
    {"LCASE", K::Keyword, B, {}, {}},      {"LINE", K::Keyword, B, {}, {}},     {"MAXINT", K::Keyword, C, {}, {}},
    {"MAXLNGTH", K::Keyword, B, {}, {}},   {"OUTPUT", K::Keyword, B, {}, {}},   {"PARM", K::Keyword, C, {}, {}},
    {"PI", K::Keyword, C, {}, {}},         {"PROFILE", K::Keyword, S, {}, {}},  {"REM", K::Keyword, B, {}, {}},
    {"RTNTYPE", K::Keyword, B, {}, {}},    {"STCOUNT", K::Keyword, B, {}, {}},  {"STEXEC", K::Keyword, C, {}, {}},
    {"STFCOUNT", K::Keyword, C, {}, {}},   {"STLIMIT", K::Keyword, B, {}, {}},  {"STNO", K::Keyword, B, {}, {}},
    {"SUCCEED", K::Keyword, B, {}, {}},    {"TRACE", K::Keyword, B, {}, {}},    {"TRIM", K::Keyword, B, {}, {}},
    {"UCASE", K::Keyword, B, {}, {}},
};

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalsUpper(std::string_view text, std::string_view upperWord) {
    return text.size() == upperWord.size() &&
           std::equal(text.begin(), text.end(), upperWord.begin(), [](char a, char b) { return upper(a) == b; });
}

}  // namespace

std::span<const Builtin> snobolBuiltins() { return kBuiltins; }

std::span<const Builtin> snobolKeywords() { return kKeywords; }

const Builtin* findBuiltinFunction(std::string_view name) {
    const auto* it = std::lower_bound(std::begin(kBuiltins), std::end(kBuiltins), name, [](const Builtin& b, std::string_view n) {
        // Compare the entry's upper-case name with the name folded to upper case.
        for (size_t i = 0; i < b.name.size() && i < n.size(); ++i)
            if (b.name[i] != upper(n[i])) return b.name[i] < upper(n[i]);
        return b.name.size() < n.size();
    });
    for (; it != std::end(kBuiltins) && equalsUpper(name, it->name); ++it)
        if (it->kind == K::Function || it->kind == K::PatternFunction) return it;
    return nullptr;
}

std::string_view systemsNote(uint8_t systems) {
    switch (systems) {
        case kCsnobol4: return "CSNOBOL4 only";
        case kSpitbol: return "Macro SPITBOL only";
        default: return {};
    }
}

}  // namespace travik
