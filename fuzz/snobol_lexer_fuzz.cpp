// The SNOBOL4 lexer: every byte of a line gets a style, nothing outside the
// line is read or written, and what a line leaves depends only on the line
// and the state it started in.
#include <memory>
#include <string>
#include <vector>

#include "language/snobol_lexer.h"
#include "fuzz_check.h"

using namespace travik;

namespace {

// Lexes a copy of line in a buffer of its exact size, so that a read past
// either end is caught by the address sanitizer.
SnobolLineState lexExact(std::string_view line, SnobolLineState state, std::vector<SnobolStyle>& styles) {
    std::unique_ptr<char[]> copy(new char[line.size()]);
    std::copy(line.begin(), line.end(), copy.get());
    styles.assign(line.size(), static_cast<SnobolStyle>(0xee));
    return lexSnobolLine(std::string_view(copy.get(), line.size()), state, styles.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const SnobolLineState start = SnobolLineState::fromInt(input.byte());
    std::vector<std::string_view> lines;
    const std::string_view text = input.rest();
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }

    std::vector<SnobolLineState> before;
    std::vector<std::vector<SnobolStyle>> styled;
    SnobolLineState state = start;
    for (std::string_view line : lines) {
        before.push_back(state);
        std::vector<SnobolStyle> styles;
        const SnobolLineState next = lexExact(line, state, styles);
        for (SnobolStyle s : styles) FUZZ_CHECK(static_cast<int>(s) < kSnobolStyleCount);
        if (state.afterEnd) {
            FUZZ_CHECK(next == state);
            for (SnobolStyle s : styles) FUZZ_CHECK(s == SnobolStyle::Data);
        }
        if (!line.empty() && line[0] == '*' && !state.afterEnd) {
            FUZZ_CHECK(next == state);
            for (SnobolStyle s : styles) FUZZ_CHECK(s == SnobolStyle::Comment);
        }
        FUZZ_CHECK(SnobolLineState::fromInt(next.toInt()) == next);
        styled.push_back(std::move(styles));
        state = next;
    }
    // The quick look for the END line finds the first line (lines end at
    // CR LF, CR or LF) that the lexer takes for END, in a buffer of its exact size.
    {
        std::unique_ptr<char[]> copy(new char[text.size()]);
        std::copy(text.begin(), text.end(), copy.get());
        const std::string_view exact(copy.get(), text.size());
        size_t expected = std::string_view::npos;
        for (size_t at = 0; at < exact.size();) {
            size_t brk = at;
            while (brk < exact.size() && exact[brk] != '\r' && exact[brk] != '\n') ++brk;
            std::vector<SnobolStyle> styles;
            if (lexExact(exact.substr(at, brk - at), SnobolLineState(), styles).afterEnd) {
                expected = at;
                break;
            }
            at = brk + (brk + 1 < exact.size() && exact[brk] == '\r' && exact[brk + 1] == '\n' ? 2 : 1);
        }
        FUZZ_CHECK(findSnobolEndLine(exact) == expected);
    }
    // Starting again at any line with the state recorded there gives the same
    // styles and states: nothing else is carried from line to line.
    for (size_t from = lines.size() / 2; from < lines.size(); ++from) {
        std::vector<SnobolStyle> again;
        const SnobolLineState next = lexExact(lines[from], before[from], again);
        FUZZ_CHECK(again == styled[from]);
        if (from + 1 < lines.size()) FUZZ_CHECK(next == before[from + 1]);
    }
    return 0;
}
