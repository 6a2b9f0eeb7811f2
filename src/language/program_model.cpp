#include "language/program_model.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "language/completion.h"

namespace travik {

namespace {

// A block ends at the first line that starts a statement after this many lines.
constexpr size_t kBlockLines = 256;
// How far a statement's start is looked for above a line, and its end below.
constexpr size_t kLookBack = 2000;
constexpr size_t kLookAhead = 2000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the lexer begins a statement afresh at this line: not empty, and
// not a comment, control or continuation line.
bool startsStatement(std::string_view line) {
    return !line.empty() && line[0] != '*' && line[0] != '-' && line[0] != '+' && line[0] != '.';
}

// The next line of text from at (without its break: CR LF, LF or a lone CR, as the editor counts lines).
std::string_view nextLine(std::string_view text, size_t& at) {
    const size_t from = std::min(at, text.size());
    size_t brk = from;
    // Most bytes are above CR: one comparison each.
    while (brk < text.size() && (static_cast<unsigned char>(text[brk]) > '\r' || (text[brk] != '\n' && text[brk] != '\r')))
        ++brk;
    at = brk + (brk + 1 < text.size() && text[brk] == '\r' && text[brk + 1] == '\n' ? 2 : 1);
    return text.substr(from, brk - from);
}

// The file that a -INCLUDE or -COPY line names: its column and length; false
// for another control line. The name ends at its closing quote (or the line's
// end) and loses its trailing blanks, as the systems take it.
bool includeName(std::string_view line, size_t& column, size_t& length) {
    if (line.size() < 2 || line[0] != '-') return false;
    size_t i = 1;
    while (i < line.size() && isLetter(line[i])) ++i;
    const std::string_view word = line.substr(1, i - 1);
    if (!sameName(word, "INCLUDE") && !sameName(word, "COPY")) return false;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || (line[i] != '\'' && line[i] != '"')) return false;
    const size_t start = i + 1;
    size_t end = line.find(line[i], start);
    if (end == std::string_view::npos) end = line.size();
    while (end > start && isBlank(line[end - 1])) --end;
    if (end == start) return false;
    column = start;
    length = end - start;
    return true;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string foldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = upper(c);
    return out;
}

bool isSystemLabel(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kLabels = {"END",      "RETURN",    "FRETURN", "NRETURN",
                                                                "CONTINUE", "SCONTINUE", "ABORT"};
    return std::any_of(kLabels.begin(), kLabels.end(), [&](std::string_view l) { return sameName(name, l); });
}

// Reads lines one after another, gathers each statement (its line and its
// continuation lines) with the lexer's styles, and takes its facts out.
class BlockScanner {
public:
    using StoredFact = ProgramModel::StoredFact;

    explicit BlockScanner(bool withNames) : withNames_(withNames) {}

    SnobolLineState state;
    std::vector<StoredFact> facts;
    std::string names;
    size_t endLine = ProgramModel::kNone;

    /// The next line, numbered from wherever the caller counts.
    void feed(size_t lineNo, std::string_view line) {
        if (state.afterEnd || line.empty()) return;  // data; an empty line keeps the statement open
        const char first = line[0];
        if (first == '*') return;
        if (first == '-') {
            flush();
            size_t column = 0, length = 0;
            if (includeName(line, column, length)) add(FactKind::Include, lineNo, column, line.substr(column, length));
            return;
        }
        if (first != '+' && first != '.') flush();
        const size_t at = text_.size();
        text_.append(line);
        if (styles_.size() < text_.size()) styles_.resize(2 * text_.size());  // never cleared, only grown
        state = lexSnobolLine(line, state, styles_.data() + at);
        segments_.push_back({at, lineNo});
        if (state.afterEnd) flush();
    }
    void finish() { flush(); }
    /// Hands the facts over (the state stays).
    void takeInto(ProgramModel::Block& block) {
        block.facts = std::move(facts);
        block.names = std::move(names);
        block.endLine = endLine;
        facts.clear();
        names.clear();
        endLine = ProgramModel::kNone;
    }

private:
    struct Segment {
        size_t at;      // where its line starts in text_
        size_t lineNo;  // which line it is
    };

    void add(FactKind kind, size_t lineNo, size_t column, std::string_view name) {
        facts.push_back({static_cast<uint32_t>(lineNo), static_cast<uint32_t>(name.size()), column, names.size(), kind});
        names.append(name);
    }
    // A fact for text_[p, p + length), which lies on one line.
    void addAt(FactKind kind, size_t p, size_t length) {
        size_t s = segments_.size() - 1;
        while (s > 0 && segments_[s].at > p) --s;
        add(kind, segments_[s].lineNo, p - segments_[s].at, std::string_view(text_).substr(p, length));
    }
    // Blanks, tabs and the column-1 mark of continuation lines.
    size_t skipSpace(size_t p) const {
        while (p < text_.size() && (isBlank(text_[p]) || styles_[p] == SnobolStyle::Continuation)) ++p;
        return p;
    }
    // Names of the code in [from, to) (only when names are asked for).
    void addNames(size_t from, size_t to) {
        if (!withNames_) return;
        for (size_t p = from; p < to;) {
            const SnobolStyle s = styles_[p];
            if (isLetter(text_[p]) && (s == SnobolStyle::Default || s == SnobolStyle::Builtin ||
                                       s == SnobolStyle::GotoLabel)) {
                size_t e = p;
                while (e < to && isNameChar(text_[e]) && styles_[e] == s) ++e;
                addAt(FactKind::Name, p, e - p);
                p = e;
            } else {
                ++p;
            }
        }
    }

    void flush() {
        if (!text_.empty()) extract();
        text_.clear();
        segments_.clear();
    }

    void extract() {
        const size_t n = text_.size();
        size_t p = 0;
        if (styles_[0] == SnobolStyle::Label || styles_[0] == SnobolStyle::End) {
            const SnobolStyle s = styles_[0];
            while (p < n && styles_[p] == s) ++p;
            addAt(s == SnobolStyle::End ? FactKind::End : FactKind::Label, 0, p);
            if (s == SnobolStyle::End) {
                if (endLine == ProgramModel::kNone) endLine = segments_[0].lineNo;
                size_t q = p;
                const size_t lineEnd = segments_.size() > 1 ? segments_[1].at : n;
                while (q < lineEnd && isBlank(text_[q])) ++q;
                size_t e = q;
                while (e < lineEnd && isNameChar(text_[e])) ++e;
                if (e > q) addAt(FactKind::EndTarget, q, e - q);
                return;
            }
        }
        while (p < n) {
            if (!withNames_)
                while (p < n && styles_[p] != SnobolStyle::Goto && styles_[p] != SnobolStyle::Builtin) ++p;
            if (p >= n) break;
            const SnobolStyle s = styles_[p];
            const char c = text_[p];
            if (s == SnobolStyle::Goto && (c == '(' || c == '<')) {
                p = gotoTarget(p);
            } else if (s == SnobolStyle::Builtin) {
                size_t e = p;
                while (e < n && styles_[e] == SnobolStyle::Builtin) ++e;
                if (sameName(std::string_view(text_).substr(p, e - p), "DEFINE") && e < n && text_[e] == '(') {
                    p = define(e + 1);
                } else {
                    addNames(p, e);
                    p = e;
                }
            } else if (withNames_ && isLetter(c) && (s == SnobolStyle::Default || s == SnobolStyle::GotoLabel)) {
                size_t e = p;
                while (e < n && isNameChar(text_[e]) && styles_[e] == s) ++e;
                addNames(p, e);
                p = e;
            } else {
                ++p;
            }
        }
    }

    // A goto's bracket at p: (NAME) with a plain name is a judged goto; a
    // computed one ($X, an expression) or a direct one (<...>) is passed over.
    size_t gotoTarget(size_t p) {
        const size_t n = text_.size();
        const char open = text_[p], close = open == '(' ? ')' : '>';
        size_t q = p + 1;
        int depth = 1;
        for (; q < n; ++q) {
            if (text_[q] == ';' && styles_[q] == SnobolStyle::Default) break;  // the statement ends
            if (styles_[q] != SnobolStyle::Goto) continue;
            if (text_[q] == open) ++depth;
            else if (text_[q] == close && --depth == 0) break;
        }
        const bool closed = q < n && depth == 0;
        if (open == '(' && closed) {
            size_t a = skipSpace(p + 1), b = q;
            while (b > a && isBlank(text_[b - 1])) --b;
            bool plain = b > a;
            for (size_t i = a; i < b && plain; ++i) plain = isNameChar(text_[i]) && styles_[i] != SnobolStyle::Continuation;
            if (plain) {
                addAt(FactKind::Goto, a, b - a);
                return q + 1;
            }
        }
        addNames(p + 1, q);
        return closed ? q + 1 : q;
    }

    // The literal at p, if one is there: where its inside begins and ends, and where it is left.
    bool literal(size_t p, size_t& from, size_t& to, size_t& after) const {
        if (p >= text_.size() || styles_[p] != SnobolStyle::String) return false;
        const char quote = text_[p];
        size_t i = p + 1;
        while (i < text_.size() && styles_[i] == SnobolStyle::String && text_[i] != quote) ++i;
        from = p + 1;
        to = i;
        after = i < text_.size() && text_[i] == quote ? i + 1 : i;
        return true;
    }

    // DEFINE's arguments from p (just after its bracket): a literal prototype
    // gives the function's name, and a literal second argument its entry label.
    size_t define(size_t p) {
        size_t from = 0, to = 0, after = 0;
        p = skipSpace(p);
        if (!literal(p, from, to, after)) return p;
        size_t a = from;
        while (a < to && isBlank(text_[a])) ++a;
        size_t b = a;
        while (b < to && text_[b] != '(') ++b;
        while (b > a && isBlank(text_[b - 1])) --b;
        bool plain = b > a;
        for (size_t i = a; i < b && plain; ++i) plain = isNameChar(text_[i]);
        if (!plain) return after;
        addAt(FactKind::Function, a, b - a);
        size_t q = skipSpace(after);
        if (q < text_.size() && text_[q] == ',') {
            q = skipSpace(q + 1);
            size_t from2 = 0, to2 = 0, after2 = 0;
            if (!literal(q, from2, to2, after2)) return q;  // an entry that is no literal is not known
            while (from2 < to2 && isBlank(text_[from2])) ++from2;
            while (to2 > from2 && isBlank(text_[to2 - 1])) --to2;
            if (to2 > from2) addAt(FactKind::Entry, from2, to2 - from2);
            else addAt(FactKind::Entry, a, b - a);  // a null entry is the function's name
            return after2;
        }
        addAt(FactKind::Entry, a, b - a);
        return q;
    }

    bool withNames_;
    std::string text_;
    std::vector<SnobolStyle> styles_;
    std::vector<Segment> segments_;
};

namespace {

// A whole text, for a model read at once.
class StringText : public ProgramModel::Text {
public:
    explicit StringText(std::string_view text) : text_(text) {
        starts_.push_back(0);
        for (size_t at = 0; at < text.size();) {
            nextLine(text, at);
            starts_.push_back(std::min(at, text.size()));
        }
        // A last line break leaves an empty line after it, as in the editor.
        if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) starts_.push_back(text.size());
    }
    size_t lineCount() override { return starts_.size() - 1; }
    std::string_view lines(size_t first, size_t end) override {
        return text_.substr(starts_[first], starts_[end] - starts_[first]);
    }

private:
    std::string_view text_;
    std::vector<size_t> starts_;
};

}  // namespace

ProgramModel ProgramModel::of(std::string_view text, bool withNames) {
    StringText source(text);
    ProgramModel model;
    model.reset(source.lineCount());
    model.update(source);
    if (withNames) model.readNames(source);
    return model;
}

std::shared_ptr<const ProgramNames> ProgramModel::blockNames(Text& text, size_t b, size_t start, size_t skipAt) const {
    // Data after END names nothing. A block begins a statement, so the
    // lexer starts afresh there.
    if (blocks_[b].startAfterEnd) {
        static const auto none = std::make_shared<const ProgramNames>();
        return none;
    }
    return std::make_shared<const ProgramNames>(scanProgramNames(text.lines(start, start + blocks_[b].lines), skipAt));
}

bool ProgramModel::readNames(Text& text, size_t maxLines) {
    size_t start = 0, read = 0;
    for (size_t b = 0; b < blocks_.size(); start += blocks_[b++].lines) {
        if (blocks_[b].completion) continue;
        if (read > 0 && read >= maxLines) return false;
        blocks_[b].completion = blockNames(text, b, start, std::string_view::npos);
        read += blocks_[b].lines;
    }
    return true;
}

std::vector<std::shared_ptr<const ProgramNames>> ProgramModel::names() const {
    std::vector<std::shared_ptr<const ProgramNames>> out;
    out.reserve(blocks_.size());
    for (const Block& b : blocks_)
        if (b.completion) out.push_back(b.completion);
    return out;
}

std::vector<std::shared_ptr<const ProgramNames>> ProgramModel::namesWithout(Text& text, size_t line, size_t column) const {
    std::vector<std::shared_ptr<const ProgramNames>> out;
    out.reserve(blocks_.size());
    size_t start = 0;
    for (size_t b = 0; b < blocks_.size(); start += blocks_[b++].lines) {
        if (line >= start && line < start + blocks_[b].lines) {
            // The offset of the place in the block's text.
            const std::string_view view = text.lines(start, line + 1);
            size_t at = 0;
            for (size_t l = start; l < line; ++l) nextLine(view, at);
            out.push_back(blockNames(text, b, start, std::min(at, view.size()) + column));
        } else if (blocks_[b].completion) {
            out.push_back(blocks_[b].completion);
        }
    }
    return out;
}

void ProgramModel::reset(size_t lineCount) {
    blocks_.clear();
    lines_ = lineCount;
    firstDirty_ = kNone;
    if (lineCount > 0) {
        blocks_.emplace_back();
        blocks_.back().lines = lineCount;
        firstDirty_ = 0;
    }
    hintBlock_ = kNone;
    ++version_;
}

std::pair<size_t, size_t> ProgramModel::blockOf(size_t line) {
    size_t i = 0, start = 0;
    if (hintBlock_ < blocks_.size() && line >= hintStart_) {
        i = hintBlock_;
        start = hintStart_;
    }
    while (i + 1 < blocks_.size() && line >= start + blocks_[i].lines) start += blocks_[i++].lines;
    hintBlock_ = i;
    hintStart_ = start;
    return {i, start};
}

void ProgramModel::replaceLines(size_t first, size_t oldCount, size_t newCount) {
    if (oldCount == 0 || first + oldCount > lines_) {
        // Not the text the model was told of: all of it is read again.
        reset(lines_ + newCount - std::min(lines_, oldCount));
        return;
    }
    ++version_;
    const auto [bi, start] = blockOf(first);
    const size_t bj = blockOf(first + oldCount - 1).first;
    size_t total = 0;
    for (size_t k = bi; k <= bj; ++k) total += blocks_[k].lines;
    Block& b = blocks_[bi];
    b.lines = total - oldCount + newCount;
    b.dirty = true;
    b.facts.clear();
    b.names.clear();
    b.completion.reset();
    blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(bi) + 1, blocks_.begin() + static_cast<ptrdiff_t>(bj) + 1);
    lines_ = lines_ - oldCount + newCount;
    size_t dirty = bi;
    // The block's first line may now continue the statement before it.
    if (first == start && bi > 0) {
        blocks_[bi - 1].dirty = true;
        dirty = bi - 1;
    }
    firstDirty_ = std::min(firstDirty_, dirty);
    hintBlock_ = bi;
    hintStart_ = start;
}

void ProgramModel::update(Text& text) { update(text, npos); }

bool ProgramModel::update(Text& text, size_t maxLines) {
    if (text.lineCount() != lines_) reset(text.lineCount());
    if (firstDirty_ == kNone) return true;
    size_t j = std::min(firstDirty_, blocks_.size());
    size_t start = 0;
    for (size_t i = 0; i < j; ++i) start += blocks_[i].lines;
    bool afterEnd = j > 0 && blocks_[j - 1].endAfterEnd;
    hintBlock_ = kNone;
    size_t read = 0;  // lines read so far
    std::vector<Block> fresh;
    while (j < blocks_.size()) {
        if (!blocks_[j].dirty && blocks_[j].startAfterEnd == afterEnd) {
            afterEnd = blocks_[j].endAfterEnd;
            start += blocks_[j++].lines;
            continue;
        }
        // The marked blocks from here on, read again as one run of lines and
        // cut into blocks where statements start.
        size_t k = j, runLines = 0;
        do runLines += blocks_[k++].lines;
        while (k < blocks_.size() && blocks_[k].dirty);
        const std::string_view view = text.lines(start, start + runLines);
        BlockScanner scanner(false);
        scanner.state.afterEnd = afterEnd;
        Block current;
        current.startAfterEnd = afterEnd;
        size_t at = 0, blockStart = 0;
        bool stopped = false;  // the lines ran out: the rest of the run is the last fresh block, still to read
        for (size_t i = 0; i < runLines; ++i) {
            const std::string_view line = nextLine(view, at);
            if (i - blockStart >= kBlockLines && (scanner.state.afterEnd || startsStatement(line))) {
                scanner.finish();
                scanner.takeInto(current);
                current.lines = i - blockStart;
                current.endAfterEnd = scanner.state.afterEnd;
                current.dirty = false;
                fresh.push_back(std::move(current));
                current = Block();
                current.startAfterEnd = scanner.state.afterEnd;
                blockStart = i;
                if (read + i >= maxLines) {
                    current.lines = runLines - i;
                    fresh.push_back(std::move(current));
                    stopped = true;
                    break;
                }
            }
            scanner.feed(i - blockStart, line);
        }
        if (!stopped) {
            scanner.finish();
            scanner.takeInto(current);
            current.lines = runLines - blockStart;
            current.endAfterEnd = scanner.state.afterEnd;
            current.dirty = false;
            if (current.lines > 0) fresh.push_back(std::move(current));
        }
        // The fresh blocks take the run's place; the blocks after it stay
        // where they are unless the run was cut into another number of blocks.
        const size_t same = std::min(fresh.size(), k - j);
        std::move(fresh.begin(), fresh.begin() + static_cast<ptrdiff_t>(same), blocks_.begin() + static_cast<ptrdiff_t>(j));
        if (fresh.size() > same)
            blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(k), std::make_move_iterator(fresh.begin() + static_cast<ptrdiff_t>(same)),
                           std::make_move_iterator(fresh.end()));
        else
            blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(j + same), blocks_.begin() + static_cast<ptrdiff_t>(k));
        if (stopped) {
            firstDirty_ = j + fresh.size() - 1;
            return false;
        }
        afterEnd = scanner.state.afterEnd;
        read += runLines;
        start += runLines;
        j += fresh.size();
        fresh.clear();
    }
    firstDirty_ = kNone;
    return true;
}

size_t ProgramModel::endLine() const {
    size_t start = 0;
    for (const Block& b : blocks_) {
        if (b.endLine != kNone) return start + b.endLine;
        start += b.lines;
    }
    return npos;
}

size_t ProgramModel::statementStart(Text& text, size_t line) const {
    const size_t floor = line > kLookBack ? line - kLookBack : 0;
    for (size_t l = line;; --l) {
        size_t at = 0;
        if (startsStatement(nextLine(text.lines(l, l + 1), at)) || l == floor) return l;
    }
}

SnobolLineState ProgramModel::stateAt(Text& text, size_t line) const {
    SnobolLineState state;
    if (line == 0 || line >= lines_) return state;
    const size_t end = endLine();
    if (end != npos && line > end) {
        state.afterEnd = true;
        return state;
    }
    size_t at = 0;
    if (startsStatement(nextLine(text.lines(line, line + 1), at))) return state;
    const size_t from = statementStart(text, line - 1);
    const std::string_view view = text.lines(from, line);
    std::vector<SnobolStyle> styles;
    at = 0;
    for (size_t l = from; l < line; ++l) {
        const std::string_view lineText = nextLine(view, at);
        styles.resize(std::max(styles.size(), lineText.size()));
        state = lexSnobolLine(lineText, state, styles.data());
    }
    return state;
}

ProgramModel::Reference ProgramModel::referenceAt(Text& text, size_t line, size_t column) const {
    Reference ref;
    if (line >= lines_) return ref;
    const size_t end = endLine();
    if (end != npos && line > end) return ref;
    size_t at = 0;
    const std::string_view here = nextLine(text.lines(line, line + 1), at);
    if (!here.empty() && here[0] == '*') return ref;
    const size_t from = startsStatement(here) || (!here.empty() && here[0] == '-') ? line : statementStart(text, line);
    BlockScanner scanner(true);
    const size_t last = std::min(lines_, line + kLookAhead);
    for (size_t l = from; l < last; ++l) {
        at = 0;
        const std::string_view lineText = nextLine(text.lines(l, l + 1), at);
        if (l > line && (startsStatement(lineText) || (!lineText.empty() && lineText[0] == '-'))) break;
        scanner.feed(l - from, lineText);
        if (scanner.state.afterEnd) break;
    }
    scanner.finish();
    // The fact whose name holds the column, before one that only ends there;
    // a fact before a plain name of the code.
    const StoredFact* best = nullptr;
    size_t bestIndex = 0;
    int bestRank = -1;
    for (size_t i = 0; i < scanner.facts.size(); ++i) {
        const StoredFact& f = scanner.facts[i];
        if (from + f.line != line || column < f.column || column > f.column + f.nameSize) continue;
        const int rank = (column < f.column + f.nameSize ? 2 : 0) + (f.kind != FactKind::Name ? 1 : 0);
        if (rank > bestRank) {
            best = &f;
            bestIndex = i;
            bestRank = rank;
        }
    }
    if (!best) return ref;
    ref.kind = best->kind;
    ref.name.assign(scanner.names, best->nameAt, best->nameSize);
    ref.line = line;
    ref.column = best->column;
    if (best->kind == FactKind::Function && bestIndex + 1 < scanner.facts.size() &&
        scanner.facts[bestIndex + 1].kind == FactKind::Entry) {
        const StoredFact& e = scanner.facts[bestIndex + 1];
        ref.entry.assign(scanner.names, e.nameAt, e.nameSize);
    }
    return ref;
}

}  // namespace travik
