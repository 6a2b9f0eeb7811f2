#include "tools/core/cross_reference.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "document/core/text.h"

namespace travik {

namespace {

bool isAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isIdentifierChar(unsigned char c) { return isAlnum(c) || c == '@' || c == '_'; }

// Collation rank of every byte that can stand in an identifier.
constexpr std::array<uint8_t, 256> makeRanks() {
    std::array<uint8_t, 256> r{};
    for (auto& v : r) v = 255;
    r['@'] = 0;
    r['_'] = 1;
    for (int d = 0; d < 10; ++d) r['0' + d] = static_cast<uint8_t>(2 + d);
    for (int l = 0; l < 26; ++l) {
        r['a' + l] = static_cast<uint8_t>(12 + 2 * l);
        r['A' + l] = static_cast<uint8_t>(13 + 2 * l);
    }
    return r;
}
constexpr auto kRank = makeRanks();

}  // namespace

static_assert(sizeof(ScanPosition) > sizeof(int32_t) && sizeof(ScanPosition) >= sizeof(size_t),
              "a scan position must reach past 2 GiB and hold any text size");

void nextIdentifier(std::string_view text, ScanPosition& position, ScanPosition& line, std::string& identifier) {
    identifier.clear();
    const auto length = static_cast<ScanPosition>(text.size());
    auto at = [&](ScanPosition pos) { return static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]); };
    ScanPosition pos = position;
    if (pos < 1) pos = 1;
    while (pos <= length && !isAlnum(at(pos))) {
        if (at(pos) == '\r') ++line;
        ++pos;
    }
    if (pos > length) {
        position = pos;
        return;
    }
    const ScanPosition start = pos++;
    while (pos < length && isIdentifierChar(at(pos))) ++pos;
    identifier.assign(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(pos - start)));
    position = pos;
}

bool identifierLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return kRank[ca] != kRank[cb] ? kRank[ca] < kRank[cb] : ca < cb;
    }
    return a.size() < b.size();
}

namespace {

void appendNumber(std::string& out, long long n) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, static_cast<size_t>(r.ptr - buffer));
}

size_t digitsOf(long long n) {
    size_t d = 1;
    for (; n >= 10; n /= 10) ++d;
    return d;
}

// The identifiers met so far, each with the index of its first appearance:
// open addressing over a power-of-two table, keyed by the bytes.
class IdentifierIndex {
public:
    IdentifierIndex() : slots_(1024) {}
    /// The index of name; a new name gets the next one and inserted is set.
    size_t find(std::string_view name, bool& inserted) {
        const uint32_t hash = hashOf(name);
        size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.id == kEmpty) {
                inserted = true;
                slot = Slot{hash, static_cast<uint32_t>(names_.size())};
                names_.push_back(name);
                if (names_.size() * 2 > slots_.size()) grow();
                return names_.size() - 1;
            }
            if (slot.hash == hash && names_[slot.id] == name) {
                inserted = false;
                return slot.id;
            }
        }
    }
    const std::vector<std::string_view>& names() const { return names_; }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = kEmpty;
    };
    static uint32_t hashOf(std::string_view name) {
        uint32_t h = 2166136261u;  // FNV-1a
        for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 15);
    }
    void grow() {
        std::vector<Slot> bigger(slots_.size() * 2);
        const size_t mask = bigger.size() - 1;
        for (const Slot& slot : slots_) {
            if (slot.id == kEmpty) continue;
            size_t at = slot.hash & mask;
            while (bigger[at].id != kEmpty) at = (at + 1) & mask;
            bigger[at] = slot;
        }
        slots_.swap(bigger);
    }
    std::vector<Slot> slots_;
    std::vector<std::string_view> names_;
};

// Calls onLine for each line of the file the text is: for the editor's text
// (savedFrom), as the file it is saved to, whose last line is empty when the
// text ends with a line break.
template <typename F>
void forEachFileLine(std::string_view text, bool savedFrom, F&& onLine) {
    if (forEachLine(text, onLine) && savedFrom) onLine(std::string_view());
}

// Appends the cross reference to out, handing out to flush (which empties
// it) whenever it holds more than flushAt bytes.
template <typename Flush>
void appendCrossReference(std::string& out, std::string_view fileBytes, size_t flushAt, Flush&& flush,
                          bool editorText = false) {
    // Line numbers are kept per identifier in order of first appearance and
    // written out in identifier order at the end. Every line is scanned on
    // its own: an identifier never spans a line break, and the line it
    // stands on is its number.
    IdentifierIndex index;
    std::vector<std::vector<uint32_t>> occurrences;
    // The size of the whole output is worked out only when it is gathered whole.
    const bool whole = flushAt == static_cast<size_t>(-1);
    size_t lineCount = 0, listingBytes = 32;
    forEachFileLine(fileBytes, editorText, [&](std::string_view line) {
        ++lineCount;
        // A line number fits 32 bits while the file has fewer than 2^32 lines,
        // which a file below 4 GiB always has; it is kept compact for that.
        if (lineCount >= UINT32_MAX) throw std::length_error("too many lines for a cross-reference");
        if (whole) listingBytes += digitsOf(static_cast<long long>(lineCount)) + line.size() + 4;
        const size_t n = line.size();
        for (size_t i = 0; i < n;) {
            if (!isAlnum(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            const size_t start = i++;
            while (i < n && isIdentifierChar(static_cast<unsigned char>(line[i]))) ++i;
            bool inserted = false;
            const size_t id = index.find(line.substr(start, i - start), inserted);
            if (inserted) occurrences.emplace_back();
            occurrences[id].push_back(static_cast<uint32_t>(lineCount));
        }
    });
    const std::vector<std::string_view>& names = index.names();
    std::vector<size_t> order(names.size());
    size_t rowBytes = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
        if (!whole) continue;
        rowBytes += names[i].size() + 8;
        for (uint32_t n : occurrences[i]) rowBytes += digitsOf(n) + 2;
    }
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return identifierLess(names[x], names[y]); });

    auto mayFlush = [&] {
        if (out.size() > flushAt) flush(out);
    };
    if (whole) out.reserve(out.size() + listingBytes + rowBytes + 8);
    else out.reserve(flushAt + (1 << 16));
    long long number = 0;
    forEachFileLine(fileBytes, editorText, [&](std::string_view line) {
        appendNumber(out, ++number);
        out += "  ";
        out += line;
        out += "\r\n";
        mayFlush();
    });
    out += "\r\n------  Listing ------\r\n";
    for (size_t i : order) {
        const auto& lineNumbers = occurrences[i];
        out += names[i];
        out += "    ";
        appendNumber(out, lineNumbers[0]);
        out += ' ';
        for (size_t k = 1; k < lineNumbers.size(); ++k) {
            out += ", ";
            appendNumber(out, lineNumbers[k]);
            if ((k & 1023) == 0) mayFlush();
        }
        out += "\r\n";
        mayFlush();
    }
}

void noFlush(std::string&) {}

}  // namespace

std::string crossReference(std::string_view fileBytes) {
    std::string out;
    appendCrossReference(out, fileBytes, static_cast<size_t>(-1), noFlush);
    return out;
}

namespace {

void crossReferencePieces(std::string_view sourcePath, std::string_view text, bool editorText,
                          const std::function<void(std::string_view)>& sink) {
    constexpr size_t kPiece = 1 << 20;
    std::string out = "Cross-reference of: ";
    out += sourcePath;
    out += "\r\n\r\n";
    appendCrossReference(
        out, text, kPiece,
        [&](std::string& piece) {
            sink(piece);
            piece.clear();
        },
        editorText);
    out += "\r\n";
    sink(out);
}

}  // namespace

void crossReferenceFile(std::string_view sourcePath, std::string_view fileBytes,
                        const std::function<void(std::string_view)>& sink) {
    crossReferencePieces(sourcePath, fileBytes, false, sink);
}

void crossReferenceSaved(std::string_view sourcePath, std::string_view editorText,
                         const std::function<void(std::string_view)>& sink) {
    crossReferencePieces(sourcePath, editorText, true, sink);
}

std::string crossReferenceFile(std::string_view sourcePath, std::string_view fileBytes) {
    std::string out = "Cross-reference of: ";
    out += sourcePath;
    out += "\r\n\r\n";
    appendCrossReference(out, fileBytes, static_cast<size_t>(-1), noFlush);
    out += "\r\n";
    return out;
}

}  // namespace travik
