#include "editor/core/indentation.h"

namespace travik {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string indentationAfter(std::string_view line, TextEncoding encoding, int tabWidth) {
    if (line.empty()) return {};
    switch (line.front()) {
        case '*':  // comment
        case '-':  // control line
        case '+':  // continuation
        case '.':
            return {};
        default:
            break;
    }
    size_t end = 0;
    if (isBlank(line.front())) {
        while (end < line.size() && isBlank(line[end])) ++end;
        return std::string(line.substr(0, end));
    }
    // A label runs from column 1 to the first blank or tab.
    while (end < line.size() && !isBlank(line[end])) ++end;
    if (end == line.size()) return {};
    size_t column = characterCount(line.substr(0, end), encoding);
    const size_t width = tabWidth > 0 ? static_cast<size_t>(tabWidth) : 1;
    for (; end < line.size() && isBlank(line[end]); ++end)
        column = line[end] == '\t' ? (column / width + 1) * width : column + 1;
    return std::string(column, ' ');
}

}  // namespace travik
