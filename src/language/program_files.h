// A program with the files it includes, in the order the SNOBOL systems read
// them (each included file once), and what Travik finds in it: where a label
// or function is defined, every label and function, and the labels a goto
// cannot reach.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/program_model.h"

namespace travik {

/// Finds and reads the files that a program's -INCLUDE and -COPY lines name.
class IncludeReader {
public:
    virtual ~IncludeReader() = default;
    /// The file that an include of name in the file includer (a path, empty
    /// for a program without one) leads to: its path, always the same one for
    /// the same file, and its model; nullptr when no such file is found.
    virtual const ProgramModel* read(const std::string& includer, const std::string& name, std::string& path) = 0;
};

/// A place in one of a program's files.
struct ProgramPlace {
    size_t file = 0;  ///< index into ProgramFiles::files()
    size_t line = 0;  ///< 0-based
    size_t column = 0;
    bool operator==(const ProgramPlace&) const = default;
};

struct ProgramFinding {
    ProgramPlace place;
    std::string message;  ///< "warning: ..."
    bool operator==(const ProgramFinding&) const = default;
};

class ProgramFiles {
public:
    struct File {
        std::string path;
        const ProgramModel* model;
    };
    static constexpr size_t kMaxFiles = 1000;

    /// The program (up to date) and every file it includes, found through
    /// reader, following the includes of included files too.
    static ProgramFiles gather(const ProgramModel& program, const std::string& path, IncludeReader& reader);

    /// The program first, then each included file in the order it is first included.
    const std::vector<File>& files() const { return files_; }
    /// Whether one of the files has an END statement.
    bool hasEnd() const;
    /// Whether every include was found.
    bool allIncludesFound() const { return missing_ == 0; }
    /// Whether gotos and entry labels are judged: the program has an END
    /// statement and all its includes were found.
    bool judged() const { return hasEnd() && allIncludesFound(); }

    /// The statement that defines a label (the first, where several do).
    std::optional<ProgramPlace> label(std::string_view name) const;
    /// A function that a DEFINE with a literal prototype makes: the place of
    /// its name there, and its entry label (empty when not a literal).
    struct Function {
        ProgramPlace place;
        std::string entry;
    };
    std::optional<Function> function(std::string_view name) const;

    struct Listed {
        std::string name;
        bool function = false;
        ProgramPlace place;  ///< a function's entry label, else its DEFINE
        bool operator==(const Listed&) const = default;
    };
    /// Every label and function, in reading order.
    std::vector<Listed> labelsAndFunctions() const;

    /// Travik's findings, in reading order: includes not found, labels
    /// defined twice, and (when judged) gotos to labels that are not defined
    /// and functions without their entry label.
    std::vector<ProgramFinding> findings() const;

private:
    static constexpr size_t kMissing = static_cast<size_t>(-1);

    void include(size_t file, IncludeReader& reader);
    // Calls f(file, fact) for every fact in reading order: an included file's
    // facts where it is first included.
    template <typename F>
    void walk(F&& f) const;
    template <typename F>
    void walkFile(size_t file, F& f, std::vector<bool>& visited) const;

    std::vector<File> files_;
    std::vector<std::vector<size_t>> includes_;  // per file, the target of each Include fact in order
    size_t missing_ = 0;
};

}  // namespace travik
