#include "language/completion.h"

#include <algorithm>
#include <unordered_set>

#include "language/builtins.h"
#include "language/snobol_lexer.h"

namespace travik {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool startsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// Case-insensitive order, the exact spelling breaking ties.
bool lessNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (upper(a[i]) != upper(b[i])) return upper(a[i]) < upper(b[i]);
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Compares the first prefix.size() characters of text with prefix, without case.
int comparePrefixNoCase(std::string_view text, std::string_view prefix) {
    const size_t n = std::min(text.size(), prefix.size());
    for (size_t i = 0; i < n; ++i)
        if (upper(text[i]) != upper(prefix[i])) return upper(text[i]) < upper(prefix[i]) ? -1 : 1;
    return text.size() < prefix.size() ? -1 : 0;
}

// The start of the name that ends at end: name characters back from end,
// past the dots of the name operator (".X" names X); npos when they are no
// name ("12", "1.5E"). end itself when there are none.
size_t nameStartBefore(std::string_view line, size_t end) {
    size_t start = end;
    while (start > 0 && isSnobolNameChar(line[start - 1])) --start;
    while (start < end && line[start] == '.') ++start;
    if (start < end && !isLetter(line[start])) return std::string_view::npos;
    return start;
}

// The lines of a text with their offsets, without their line breaks.
struct LineSpan {
    size_t start;
    std::string_view text;
};

template <typename F>
void forEachLine(std::string_view text, F&& f) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        if (!f(LineSpan{at, text.substr(at, end - at)})) return;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        at = end + 1;
        if (at == text.size() && end < text.size()) f(LineSpan{at, {}});  // the empty line after a final break
    }
}

// The statement lexed: each byte's style, and the state after its last line.
struct LexedStatement {
    std::vector<SnobolStyle> styles;  // one per byte of the statement; line breaks are Default
    std::string_view lastLine;
    size_t lastLineStart = 0;
    SnobolLineState stateBeforeLast, stateAfter;
};

LexedStatement lexStatement(std::string_view statement) {
    LexedStatement out;
    out.styles.assign(statement.size(), SnobolStyle::Default);
    SnobolLineState state;
    bool any = false;
    forEachLine(statement, [&](LineSpan line) {
        out.stateBeforeLast = state;
        state = lexSnobolLine(line.text, state, out.styles.data() + line.start);
        out.lastLine = line.text;
        out.lastLineStart = line.start;
        any = true;
        return true;
    });
    if (!any) out.lastLineStart = 0;
    out.stateAfter = state;
    return out;
}

// Whether the caret, at the end of the lexed text, is inside a string: the
// last string run reaches the end and is not closed.
bool endsInOpenString(std::string_view text, const std::vector<SnobolStyle>& styles) {
    const size_t n = text.size();
    if (n == 0 || styles[n - 1] != SnobolStyle::String) return false;
    size_t start = n - 1;
    while (start > 0 && styles[start - 1] == SnobolStyle::String) --start;
    // Adjacent strings ('it''s') lex as runs of whole strings: walk them.
    size_t i = start;
    while (i < n) {
        const char quote = text[i];
        const size_t close = text.find(quote, i + 1);
        if (close == std::string_view::npos || close >= n) return true;
        i = close + 1;
    }
    return false;
}

std::string withCaseOf(std::string_view upperName, std::string_view prefix) {
    bool anyLetter = false, allLower = true, allUpper = true;
    for (char c : prefix) {
        if (!isLetter(c)) continue;
        anyLetter = true;
        if (c == upper(c)) allLower = false;
        else allUpper = false;
    }
    std::string out(upperName);
    if (!anyLetter || allUpper) return out;
    if (allLower) {
        for (char& c : out) c = lower(c);
        return out;
    }
    // Capitalised: the first letter upper, the others lower.
    bool first = true, capitalised = true;
    for (char c : prefix) {
        if (!isLetter(c)) continue;
        if (first ? c != upper(c) : c != lower(c)) capitalised = false;
        first = false;
    }
    if (capitalised) {
        bool seen = false;
        for (char& c : out) {
            if (!isLetter(c)) continue;
            c = seen ? lower(c) : upper(c);
            seen = true;
        }
    }
    return out;
}

// A name of the program's own: as the program writes it where the prefix is
// typed that way too, else in the prefix's case (both systems fold case).
std::string inCaseOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) == prefix) return std::string(name);
    std::string upperName(name);
    for (char& c : upperName) c = upper(c);
    return withCaseOf(upperName, prefix);
}

std::string builtinDetail(const Builtin& b) {
    std::string detail;
    switch (b.kind) {
        case BuiltinKind::Function: detail = "function"; break;
        case BuiltinKind::PatternFunction: detail = "pattern function"; break;
        case BuiltinKind::Pattern: detail = "pattern"; break;
        case BuiltinKind::Variable: detail = "variable"; break;
        case BuiltinKind::Label: detail = "label"; break;
        case BuiltinKind::Keyword: detail = "keyword"; break;
    }
    if (const std::string_view note = systemsNote(b.systems); !note.empty()) {
        detail += " (";
        detail += note;
        detail += ")";
    }
    return detail;
}

// Splits "NAME(A,B)LOCAL1,LOCAL2" into its parts, blanks trimmed.
struct ParsedPrototype {
    std::string_view name;
    std::vector<std::string_view> arguments, locals;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

void splitList(std::string_view list, std::vector<std::string_view>& out) {
    size_t at = 0;
    while (at <= list.size()) {
        const size_t comma = std::min(list.find(',', at), list.size());
        const std::string_view item = trimmed(list.substr(at, comma - at));
        if (!item.empty()) out.push_back(item);
        at = comma + 1;
    }
}

std::optional<ParsedPrototype> parsePrototype(std::string_view proto) {
    proto = trimmed(proto);
    const size_t open = proto.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = proto.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    ParsedPrototype out;
    out.name = trimmed(proto.substr(0, open));
    if (out.name.empty() || !isLetter(out.name[0]) ||
        !std::all_of(out.name.begin(), out.name.end(), isSnobolNameChar))
        return std::nullopt;
    splitList(proto.substr(open + 1, close - open - 1), out.arguments);
    splitList(proto.substr(close + 1), out.locals);
    return out;
}

bool isBuiltinName(std::string_view name) {
    for (const Builtin& b : snobolBuiltins())
        if (equalsNoCase(name, b.name)) return true;
    return false;
}

}  // namespace

ProgramNames scanProgramNames(std::string_view text, size_t skipAt) {
    ProgramNames out;
    std::unordered_set<std::string_view> names, labels;
    std::vector<SnobolStyle> styles;
    SnobolLineState state;
    int lineNumber = -1;
    // Whether an identifier is a built-in (asked once per distinct spelling).
    std::unordered_set<std::string_view> builtinSpellings, ownSpellings;
    auto addName = [&](std::string_view name) {
        if (names.count(name) || builtinSpellings.count(name)) return;
        if (!ownSpellings.count(name)) {
            if (isBuiltinName(name)) {
                builtinSpellings.insert(name);
                return;
            }
            ownSpellings.insert(name);
        }
        names.insert(name);
    };
    forEachLine(text, [&](LineSpan line) {
        ++lineNumber;
        const std::string_view s = line.text;
        styles.resize(s.size());
        state = lexSnobolLine(s, state, styles.data());
        size_t i = 0;
        while (i < s.size()) {
            const SnobolStyle style = styles[i];
            if (style == SnobolStyle::End) {
                out.endLine = lineNumber;
                return false;  // the rest is data
            }
            if (style == SnobolStyle::Label) {
                size_t e = i;
                while (e < s.size() && styles[e] == SnobolStyle::Label) ++e;
                labels.insert(s.substr(i, e - i));
                i = e;
                continue;
            }
            if ((style != SnobolStyle::Default && style != SnobolStyle::Builtin) || !isLetter(s[i]) ||
                (i > 0 && isSnobolNameChar(s[i - 1]))) {
                ++i;
                continue;
            }
            size_t e = i;
            while (e < s.size() && isSnobolNameChar(s[e])) ++e;
            const std::string_view word = s.substr(i, e - i);
            const size_t at = line.start + i;
            if (!(skipAt >= at && skipAt <= at + word.size())) addName(word);
            // DEFINE('NAME(ARGS)LOCALS') and DATA('NAME(FIELDS)'): the prototype's names.
            const bool define = equalsNoCase(word, "DEFINE"), data = equalsNoCase(word, "DATA");
            if ((define || data) && e < s.size() && s[e] == '(') {
                size_t q = e + 1;
                while (q < s.size() && isBlank(s[q])) ++q;
                if (q < s.size() && styles[q] == SnobolStyle::String) {
                    const size_t close = s.find(s[q], q + 1);
                    if (close != std::string_view::npos) {
                        if (const auto proto = parsePrototype(s.substr(q + 1, close - q - 1))) {
                            FunctionPrototype f{std::string(proto->name), {}, data};
                            for (std::string_view a : proto->arguments) f.arguments.emplace_back(a);
                            out.functions.push_back(std::move(f));
                            addName(proto->name);
                            for (std::string_view a : proto->arguments) addName(a);
                            for (std::string_view l : proto->locals) addName(l);
                        }
                    }
                }
            }
            i = e;
        }
        return true;
    });
    out.names.assign(names.begin(), names.end());
    out.labels.assign(labels.begin(), labels.end());
    sortForCompletion(out);
    return out;
}

ProgramNames mergeProgramNames(const std::vector<std::shared_ptr<const ProgramNames>>& parts) {
    ProgramNames out;
    // Each spelling is copied once, however many parts use it.
    std::unordered_set<std::string_view> names, labels;
    for (const auto& part : parts) {
        if (!part) continue;
        names.insert(part->names.begin(), part->names.end());
        labels.insert(part->labels.begin(), part->labels.end());
        out.functions.insert(out.functions.end(), part->functions.begin(), part->functions.end());
    }
    out.names.assign(names.begin(), names.end());
    out.labels.assign(labels.begin(), labels.end());
    sortForCompletion(out);
    return out;
}

void sortForCompletion(ProgramNames& names) {
    for (std::vector<std::string>* list : {&names.names, &names.labels}) {
        std::sort(list->begin(), list->end(), lessNoCase);
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
}

CompletionContext completionContext(std::string_view statement) {
    const LexedStatement lexed = lexStatement(statement);
    const std::string_view line = lexed.lastLine;
    const size_t base = lexed.lastLineStart;
    const SnobolStyle* styles = lexed.styles.data() + base;
    const size_t n = line.size();
    const size_t start = nameStartBefore(line, n);
    const size_t w = start == std::string_view::npos ? n : start;
    CompletionContext none{CompletionKind::None, base + w};
    if (n == 0 || start == std::string_view::npos) return none;  // column 1 is the label's
    const bool firstLine = base == 0;
    if (firstLine) {
        // Typing the statement's own label, or END and what it names.
        if (styles[0] == SnobolStyle::Label) {
            size_t e = 0;
            while (e < n && styles[e] == SnobolStyle::Label) ++e;
            if (w < e || e == n) return none;
        }
        if (styles[0] == SnobolStyle::End) {
            size_t e = 0;
            while (e < n && styles[e] == SnobolStyle::End) ++e;
            if (e == n) return none;
            return {CompletionKind::Label, base + w};
        }
    }
    const SnobolLineState state = lexed.stateAfter;
    if (state.afterEnd) return none;
    if (w < n) {
        switch (styles[w]) {
            case SnobolStyle::Keyword:
                return w > 0 && line[w - 1] == '&' ? CompletionContext{CompletionKind::Keyword, base + w} : none;
            case SnobolStyle::GotoLabel:
            case SnobolStyle::Goto:
                if (w > 0 && (line[w - 1] == '(' || line[w - 1] == '<')) return {CompletionKind::Label, base + w};
                return w > 0 && line[w - 1] == '$' ? CompletionContext{CompletionKind::Name, base + w} : none;
            case SnobolStyle::Default:
            case SnobolStyle::Builtin:
                return {CompletionKind::Name, base + w};
            default:
                return none;
        }
    }
    // Nothing typed yet: what the character before the caret leaves room for.
    const SnobolStyle last = styles[n - 1];
    if (last == SnobolStyle::Comment || last == SnobolStyle::Control || last == SnobolStyle::Data ||
        last == SnobolStyle::Number || endsInOpenString(line, std::vector<SnobolStyle>(styles, styles + n)))
        return none;
    if (last == SnobolStyle::Label || last == SnobolStyle::End) return none;
    if (isSnobolNameChar(line[n - 1]) && last != SnobolStyle::String) return none;  // "12" or "X." : not a name start
    const char before = line[n - 1];
    if (state.inGoto) {
        if (before == '(' || before == '<') return {CompletionKind::Label, base + n};
        return before == '$' ? CompletionContext{CompletionKind::Name, base + n} : none;
    }
    if (before == '&') return {CompletionKind::Keyword, base + n};
    return {CompletionKind::Name, base + n};
}

std::vector<Candidate> completionCandidates(CompletionKind kind, std::string_view prefix, const ProgramNames& program,
                                            size_t limit) {
    std::vector<Candidate> found;
    if (kind == CompletionKind::None) return found;
    auto offered = [&](std::string_view text, size_t upTo) {
        return equalsNoCase(text, prefix) ||
               std::any_of(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(upTo),
                           [&](const Candidate& c) { return equalsNoCase(c.text, text); });
    };
    // The built-ins first: a name the program spells its own way is then offered once.
    const auto builtins = kind == CompletionKind::Keyword ? snobolKeywords() : snobolBuiltins();
    for (const Builtin& b : builtins) {
        const bool fits = kind == CompletionKind::Keyword ||
                          (kind == CompletionKind::Label) == (b.kind == BuiltinKind::Label);
        if (fits && startsNoCase(b.name, prefix) && !offered(b.name, found.size()))
            found.push_back({withCaseOf(b.name, prefix), builtinDetail(b)});
    }
    const size_t builtinCount = found.size();
    if (kind == CompletionKind::Name) {
        for (const FunctionPrototype& f : program.functions)
            if (startsNoCase(f.name, prefix) && !offered(f.name, found.size()))
                found.push_back({inCaseOf(f.name, prefix), f.dataType ? "data type" : "function"});
    }
    if (kind != CompletionKind::Keyword) {
        // The program's names are sorted: those with the prefix follow one another.
        const std::vector<std::string>& own = kind == CompletionKind::Name ? program.names : program.labels;
        auto it = std::lower_bound(own.begin(), own.end(), prefix,
                                   [](const std::string& s, std::string_view p) { return comparePrefixNoCase(s, p) < 0; });
        for (size_t taken = 0; it != own.end() && taken < limit && startsNoCase(*it, prefix); ++it) {
            if (offered(*it, builtinCount)) continue;
            found.push_back({inCaseOf(*it, prefix), kind == CompletionKind::Label ? "label" : ""});
            ++taken;
        }
    }
    // Sorted without regard to case; a spelling both defined and used keeps its "function".
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return lessNoCase(a.text, b.text); });
    found.erase(std::unique(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.text == b.text; }),
                found.end());
    if (found.size() > limit) found.resize(limit);
    return found;
}

std::optional<CallAtCaret> callAtCaret(std::string_view statement) {
    std::vector<CallAtCaret> calls = callsAtCaret(statement);
    if (calls.empty()) return std::nullopt;
    return std::move(calls.front());
}

std::vector<CallAtCaret> callsAtCaret(std::string_view statement) {
    const LexedStatement lexed = lexStatement(statement);
    struct Frame {
        char open;
        size_t at;
        size_t nameStart, nameEnd;  // nameStart == nameEnd: not a call
        int commas;
    };
    std::vector<Frame> stack;
    const size_t n = statement.size();
    for (size_t i = 0; i < n; ++i) {
        const SnobolStyle style = lexed.styles[i];
        const char c = statement[i];
        if (style == SnobolStyle::Goto) {
            stack.clear();  // the goto field: the calls of the statement are over
            continue;
        }
        if (style != SnobolStyle::Default && style != SnobolStyle::Builtin) continue;
        switch (c) {
            case '(': {
                size_t start = i, end = i;
                if (i > 0 && isSnobolNameChar(statement[i - 1]) &&
                    (lexed.styles[i - 1] == SnobolStyle::Default || lexed.styles[i - 1] == SnobolStyle::Builtin)) {
                    // The name must be on the same line, right before the bracket.
                    size_t lineStart = i;
                    while (lineStart > 0 && statement[lineStart - 1] != '\n' && statement[lineStart - 1] != '\r') --lineStart;
                    const size_t name = nameStartBefore(statement.substr(lineStart, i - lineStart), i - lineStart);
                    if (name != std::string_view::npos) start = lineStart + name;
                }
                stack.push_back({c, i, start, end, 0});
                break;
            }
            case '<':
            case '[':
                stack.push_back({c, i, i, i, 0});
                break;
            case ')':
            case '>':
            case ']':
                if (!stack.empty()) stack.pop_back();
                break;
            case ',':
                if (!stack.empty()) ++stack.back().commas;
                break;
            case ';':
                stack.clear();
                break;
            default:
                break;
        }
    }
    std::vector<CallAtCaret> calls;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->open != '(' || it->nameStart == it->nameEnd) continue;
        calls.push_back({std::string(statement.substr(it->nameStart, it->nameEnd - it->nameStart)), it->commas, it->at});
    }
    return calls;
}

std::optional<ArgumentHint> argumentHint(std::string_view name, int argument, const ProgramNames& program) {
    std::string shownName;
    std::vector<std::string> arguments;
    std::string about;
    // The program's own definition comes first: it may redefine a built-in.
    const auto own = std::find_if(program.functions.rbegin(), program.functions.rend(),
                                  [&](const FunctionPrototype& f) { return equalsNoCase(f.name, name); });
    if (own != program.functions.rend()) {
        shownName = own->name;
        arguments = own->arguments;
        about = own->dataType ? "makes a data object of this program's type" : "a function this program defines";
    } else if (const Builtin* b = findBuiltinFunction(name)) {
        shownName = b->name;
        std::vector<std::string_view> parts;
        splitList(b->arguments, parts);
        for (std::string_view p : parts) arguments.emplace_back(p);
        about = b->summary;
        if (const std::string_view note = systemsNote(b->systems); !note.empty()) {
            about += " (";
            about += note;
            about += ")";
        }
    } else {
        return std::nullopt;
    }
    ArgumentHint hint;
    hint.text = shownName + "(";
    const bool repeats = !arguments.empty() && arguments.back() == "...";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) hint.text += ", ";
        const bool current = static_cast<size_t>(argument) == i ||
                             (repeats && i + 1 == arguments.size() && static_cast<size_t>(argument) >= i);
        if (current) hint.highlightStart = hint.text.size();
        hint.text += arguments[i];
        if (current) hint.highlightEnd = hint.text.size();
    }
    hint.text += ")";
    if (!about.empty()) hint.text += "\n" + about;
    return hint;
}

}  // namespace travik
