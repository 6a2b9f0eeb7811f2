// Completion at any caret of any text: the scan of the program's names, what
// the caret asks for, the names offered and the hint of the call it is in
// stay within the text and keep their promises.
#include <algorithm>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "language/completion.h"

using namespace travik;

namespace {

bool startsNoCase(std::string_view text, std::string_view prefix) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [&](char a, char b) { return up(a) == up(b); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const size_t caretPick = input.byte() | (static_cast<size_t>(input.byte()) << 8);
    const std::string_view rest = input.rest();
    // An exact copy: a read past either end is caught by the address sanitizer.
    std::unique_ptr<char[]> copy(new char[rest.size() + 1]);
    std::copy(rest.begin(), rest.end(), copy.get());
    const std::string_view text(copy.get(), rest.size());
    const size_t caret = text.empty() ? 0 : caretPick % (text.size() + 1);

    const ProgramNames names = scanProgramNames(text, caret);
    FUZZ_CHECK(std::is_sorted(names.names.begin(), names.names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
            return up(x) < up(y);
        });
    }));
    for (const std::string& n : names.names) FUZZ_CHECK(!n.empty() && text.find(n) != std::string_view::npos);
    for (const std::string& l : names.labels) FUZZ_CHECK(!l.empty() && text.find(l) != std::string_view::npos);
    FUZZ_CHECK(names.endLine >= -1);

    const std::string_view statement = text.substr(0, caret);
    const CompletionContext context = completionContext(statement);
    FUZZ_CHECK(context.wordStart <= statement.size());
    const std::string_view prefix = statement.substr(context.wordStart);
    const auto offered = completionCandidates(context.kind, prefix, names, 50);
    FUZZ_CHECK(offered.size() <= 50);
    if (context.kind == CompletionKind::None) FUZZ_CHECK(offered.empty());
    for (const Candidate& c : offered) FUZZ_CHECK(startsNoCase(c.text, prefix) && c.text.size() > prefix.size());

    for (const CallAtCaret& call : callsAtCaret(statement)) {
        FUZZ_CHECK(call.openParen < statement.size() && statement[call.openParen] == '(');
        FUZZ_CHECK(call.openParen >= call.name.size() &&
                   statement.substr(call.openParen - call.name.size(), call.name.size()) == call.name);
        FUZZ_CHECK(call.argument >= 0);
        if (const auto hint = argumentHint(call.name, call.argument, names)) {
            FUZZ_CHECK(hint->highlightStart <= hint->highlightEnd && hint->highlightEnd <= hint->text.size());
            FUZZ_CHECK(hint->highlightEnd <= std::min(hint->text.find('\n'), hint->text.size()));
        }
    }
    return 0;
}
