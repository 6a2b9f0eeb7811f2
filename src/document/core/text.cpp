#include "document/core/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <stdexcept>

namespace travik {

std::string_view lineBreakChars(LineBreak style) {
    switch (style) {
    case LineBreak::CrLf: return "\r\n";
    case LineBreak::Lf: return "\n";
    case LineBreak::Cr: return "\r";
    }
    return "\r\n";
}

LineBreak platformLineBreak() {
#ifdef _WIN32
    return LineBreak::CrLf;
#else
    return LineBreak::Lf;
#endif
}

LineBreak detectLineBreak(std::string_view text, LineBreak fallback) {
    const size_t i = text.find_first_of("\r\n");
    if (i == std::string_view::npos) return fallback;
    if (text[i] == '\n') return LineBreak::Lf;
    return (i + 1 < text.size() && text[i + 1] == '\n') ? LineBreak::CrLf : LineBreak::Cr;
}

std::vector<std::string_view> fileLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    forEachLine(bytes, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::vector<std::string_view> editorLines(std::string_view text) {
    std::vector<std::string_view> lines;
    if (text.empty()) return lines;
    lines.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 2);
    if (forEachLine(text, [&](std::string_view line) { lines.push_back(line); }))
        lines.push_back(std::string_view());
    return lines;
}

void toEditorTextPieces(std::string_view fileBytes, const std::function<void(std::string_view)>& sink) {
    // A final line break starts no line: leave it out.
    std::string_view text = fileBytes;
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);

    size_t runStart = 0;
    BreakFinder breaks(text);
    for (size_t i = breaks.next(0); i != std::string_view::npos; i = breaks.next(i)) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            i += 2;  // already CR LF
            continue;
        }
        sink(text.substr(runStart, i - runStart));
        sink("\r\n");
        runStart = ++i;
    }
    if (runStart < text.size()) sink(text.substr(runStart));
}

std::string toEditorText(std::string_view fileBytes) {
    std::string out;
    out.reserve(fileBytes.size() + fileBytes.size() / 16);
    toEditorTextPieces(fileBytes, [&](std::string_view piece) { out += piece; });
    return out;
}

namespace {

// The flags of the bytes of word that are a CR or an LF: the high bit of each
// such byte. Bytes above a flagged one may be flagged falsely; the lowest flag
// is always right.
inline uint64_t breakBytes(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const uint64_t cr = word ^ (kOnes * '\r'), lf = word ^ (kOnes * '\n');
    return (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs;
}

}  // namespace

void toFileTextPieces(std::string_view editorText, std::string_view eol,
                      const std::function<void(std::string_view)>& sink) {
    if (editorText.empty()) return;
    // The bytes are copied into a buffer a megabyte at a time, 16 or 8 at a time
    // where no line break is among them: one pass, and one call of sink per
    // megabyte rather than two per line.
    constexpr size_t kBuffer = 1 << 20;
    if (eol.size() > 8) throw std::invalid_argument("toFileTextPieces: a line break of more than 8 bytes");
    // Room past full for what one step writes after the last check (a block
    // of 16 bytes, each a break, each written as eol), and the final line
    // break: the pieces are at least kBuffer.
    const std::unique_ptr<char[]> buffer(new char[kBuffer + 16 * 8 + 8 + 16]);
    char* const begin = buffer.get();
    char* const full = begin + kBuffer;
    char* out = begin;
    const char* p = editorText.data();
    const char* const end = p + editorText.size();
    while (p < end) {
        if (out >= full) {
            sink(std::string_view(begin, static_cast<size_t>(out - begin)));
            out = begin;
        }
#ifdef __SSE2__
        if (end - p >= 17) {
            // The block is stored as it stands; each break in it then puts
            // eol in its place and the bytes after it follow from the text.
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
            unsigned breaks = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')))));
            if (!breaks) {
                out += 16;
                p += 16;
                continue;
            }
            unsigned from = 0;  // bytes of the block written out
            while (breaks) {
                const auto at = static_cast<unsigned>(std::countr_zero(breaks));
                if (from > 0 && at > from) std::memcpy(out, p + from, at - from);  // the first run is in place
                out += at - from;
                const unsigned size = (p[at] == '\r' && p[at + 1] == '\n') ? 2 : 1;  // p[16] is in the text
                std::memcpy(out, eol.data(), eol.size());
                out += eol.size();
                from = at + size;
                breaks &= breaks - 1;
                if (size == 2) breaks &= ~(1u << (at + 1));
            }
            if (from < 16) {
                if (from > 0) std::memcpy(out, p + from, 16 - from);
                out += 16 - from;
            }
            p += from > 16 ? from : 16;
            continue;
        }
#endif
        if (std::endian::native == std::endian::little && end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            std::memcpy(out, &word, 8);
            const uint64_t breaks = breakBytes(word);
            // The bytes before the first break, all eight when there is none.
            const auto plain = breaks ? static_cast<size_t>(std::countr_zero(breaks) / 8) : size_t{8};
            out += plain;
            p += plain;
            if (plain == 8) continue;
        }
        const char c = *p++;
        if (c != '\r' && c != '\n') {
            *out++ = c;
            continue;
        }
        if (c == '\r' && p < end && *p == '\n') ++p;  // CR LF is one break
        std::memcpy(out, eol.data(), eol.size());
        out += eol.size();
    }
    // The last line, empty when the text ended with a break, and its eol.
    std::memcpy(out, eol.data(), eol.size());
    out += eol.size();
    sink(std::string_view(begin, static_cast<size_t>(out - begin)));
}

std::string toFileText(std::string_view editorText, std::string_view eol) {
    std::string out;
    if (editorText.empty()) return out;
    out.reserve(editorText.size() + editorText.size() / 16 + eol.size());
    toFileTextPieces(editorText, eol, [&](std::string_view piece) { out += piece; });
    return out;
}

std::string_view trimControls(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return text.substr(b, e - b);
}

std::string decimal(long long value) { return std::to_string(value); }

}  // namespace travik
