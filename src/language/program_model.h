// What a SNOBOL4 program says of its own shape, read through the lexer: the
// labels of its statements, the gotos that name a label, the functions that
// DEFINE gives a literal prototype, and the files it includes. The facts are
// kept per block of lines: an edit marks its block, and only marked blocks
// are read again, so the model stays current on a file of a million lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/snobol_lexer.h"

namespace travik {

struct ProgramNames;

/// What a fact names.
enum class FactKind : uint8_t {
    Label,      ///< a statement's label: column 1 to the first blank, tab or ';'
    End,        ///< the label of the END statement
    Goto,       ///< a label that (NAME), S(NAME) or F(NAME) names in a goto field
    EndTarget,  ///< the label the END statement names as the first to run
    Function,   ///< the function name in DEFINE's literal prototype
    Entry,      ///< that function's entry label: DEFINE's second literal, else
                ///< the function's name (comes right after its Function fact)
    Include,    ///< the file that -INCLUDE or -COPY names, as written
    Name,       ///< any other name in a statement's code (only from referenceAt)
};

struct Fact {
    FactKind kind;
    size_t line;            ///< 0-based
    size_t column;          ///< byte offset of the name in its line
    std::string_view name;  ///< as written
};

/// Whether two names are the same with ASCII letters folded, as both systems
/// fold names by default.
bool sameName(std::string_view a, std::string_view b);
/// The name with its ASCII letters in upper case.
std::string foldedName(std::string_view name);
/// The system's own labels, defined in every program: END, RETURN, FRETURN,
/// NRETURN, CONTINUE, SCONTINUE and ABORT.
bool isSystemLabel(std::string_view name);

class ProgramModel {
public:
    /// The text a model reads, asked for lines as they are needed.
    class Text {
    public:
        virtual ~Text() = default;
        virtual size_t lineCount() = 0;
        /// The bytes of lines [first, end), each with its line break (the
        /// text's last line has none); valid until the text changes.
        virtual std::string_view lines(size_t first, size_t end) = 0;
    };

    /// A model of no text, or of a whole text read at once (with the names
    /// for completion too, when asked).
    ProgramModel() = default;
    static ProgramModel of(std::string_view text, bool withNames = false);

    /// Every line is new: nothing is known until the next update.
    void reset(size_t lineCount);
    /// Lines [first, first + oldCount) were replaced by newCount lines.
    void replaceLines(size_t first, size_t oldCount, size_t newCount);
    /// Reads again the lines that changed since the last update (and those
    /// whose reading depends on them), or everything when the text holds
    /// another number of lines than the model was told of.
    void update(Text& text);
    /// The same, stopping where a block ends once some maxLines lines are
    /// read: true when the model is up to date.
    bool update(Text& text, size_t maxLines);
    bool upToDate() const { return firstDirty_ == kNone; }

    size_t lineCount() const { return lines_; }
    /// The line of the END statement, or npos when there is none.
    size_t endLine() const;
    /// Goes up with every change: facts read at the same version are the same.
    uint64_t version() const { return version_; }
    /// How many blocks the lines are kept in (for tests and benchmarks).
    size_t blockCount() const { return blocks_.size(); }

    /// Calls f(const Fact&) for every fact, in the order of the text.
    template <typename F>
    void forEachFact(F&& f) const {
        size_t start = 0;
        for (const Block& b : blocks_) {
            for (const StoredFact& s : b.facts)
                f(Fact{s.kind, start + s.line, s.column, std::string_view(b.names).substr(s.nameAt, s.nameSize)});
            start += b.lines;
        }
    }

    /// The name at a place of the text (column may also be just after the
    /// name): what the statement there says of it, with kind Name for a name
    /// of the code that no fact covers. Reads the statement from the text; an
    /// empty name when nothing is there. Call after update.
    struct Reference {
        FactKind kind = FactKind::Name;
        std::string name;  // empty: nothing there
        size_t line = 0, column = 0;
        /// For a Function: the entry label its DEFINE names (empty when not given as a literal).
        std::string entry;
    };
    Reference referenceAt(Text& text, size_t line, size_t column) const;

    /// The lexer's state at the start of line (what the lines before leave).
    /// Call after update.
    SnobolLineState stateAt(Text& text, size_t line) const;

    /// The program's own names for completion are kept per block too, and
    /// read only when asked for: this reads those of the blocks that lack
    /// them (edited since), about maxLines lines of them at a time (a block
    /// at least). True when every block has its names. Call after update.
    bool readNames(Text& text, size_t maxLines = npos);
    /// The names of each block that has them, in the order of the text (see
    /// scanProgramNames; mergeProgramNames makes one list of them).
    std::vector<std::shared_ptr<const ProgramNames>> names() const;
    /// The same, with the block holding line read again and the name that
    /// holds or touches column left out: the word being typed there.
    std::vector<std::shared_ptr<const ProgramNames>> namesWithout(Text& text, size_t line, size_t column) const;

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct StoredFact {
        uint32_t line;  // from the block's first line
        uint32_t nameSize;
        size_t column;
        size_t nameAt;  // in the block's names
        FactKind kind;
    };
    struct Block {
        size_t lines = 0;
        bool dirty = true;
        bool startAfterEnd = false, endAfterEnd = false;
        size_t endLine = kNone;  // from the block's first line
        std::vector<StoredFact> facts;
        std::string names;
        std::shared_ptr<const ProgramNames> completion;  // read when asked for
    };
    /// A block's names: [start, start + lines) read with the lexer afresh.
    std::shared_ptr<const ProgramNames> blockNames(Text& text, size_t b, size_t start, size_t skipAt) const;
    friend class BlockScanner;

    /// Where the block holding line is: its index, and its first line.
    std::pair<size_t, size_t> blockOf(size_t line);
    /// The nearest line at or before line that starts a statement (or line 0).
    size_t statementStart(Text& text, size_t line) const;

    std::vector<Block> blocks_;
    size_t lines_ = 0;
    size_t firstDirty_ = kNone;
    uint64_t version_ = 0;
    // The block found last, for edits that follow one another.
    size_t hintBlock_ = kNone, hintStart_ = 0;
};

}  // namespace travik
