// A text for the program model held as lines, edited as the editor does it:
// lines replaced by others. Standard C++ and the model alone, so that the
// tests, the fuzz targets and the benchmarks can all hold their texts in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "language/program_model.h"

namespace travik::testing {

/// The lines of a text, broken at CR LF, CR or LF; the last one is what
/// follows the last break (empty after a final break).
inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> rows;
    size_t at = 0;
    for (;;) {
        const size_t brk = text.find_first_of("\r\n", at);
        if (brk == std::string_view::npos) break;
        rows.emplace_back(text.substr(at, brk - at));
        at = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
    }
    rows.emplace_back(text.substr(at));
    return rows;
}

class LinesText : public ProgramModel::Text {
public:
    LinesText() = default;
    explicit LinesText(std::string_view text) : rows(splitLines(text)) {}

    std::vector<std::string> rows;
    size_t lineCount() override { return rows.size(); }
    std::string_view lines(size_t first, size_t end) override {
        joined_.clear();
        for (size_t l = first; l < end; ++l) {
            joined_ += rows[l];
            if (l + 1 < rows.size()) joined_ += "\r\n";
        }
        return joined_;
    }
    std::string whole() { return std::string(lines(0, rows.size())); }
    /// Replaces lines [first, first + count) with others, and tells the model.
    void replace(ProgramModel& model, size_t first, size_t count, const std::vector<std::string>& with) {
        rows.erase(rows.begin() + static_cast<ptrdiff_t>(first), rows.begin() + static_cast<ptrdiff_t>(first + count));
        rows.insert(rows.begin() + static_cast<ptrdiff_t>(first), with.begin(), with.end());
        model.replaceLines(first, count, with.size());
    }

private:
    std::string joined_;
};

}  // namespace travik::testing
