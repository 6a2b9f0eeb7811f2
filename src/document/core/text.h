// Line model of documents and small byte-string helpers shared by the tools.
// Files break lines at CR LF, LF or a lone CR; inside the editor lines are
// joined by CR LF.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

enum class LineBreak { CrLf, Lf, Cr };

/// The bytes of a line break style.
std::string_view lineBreakChars(LineBreak style);

/// CR LF on Windows, LF elsewhere: the style of a new document.
LineBreak platformLineBreak();

/// Style of the first line break in the text, or fallback when it has none.
LineBreak detectLineBreak(std::string_view text, LineBreak fallback);

/// Lines of a file (string-list semantics): breaks at CR LF, LF or lone CR,
/// a final break starts no line, an empty text has no lines.
std::vector<std::string_view> fileLines(std::string_view bytes);

/// Lines of the editor's text: every break starts a line, except that an
/// empty text has no lines at all.
std::vector<std::string_view> editorLines(std::string_view text);

/// Finds the line breaks of a text in order: the next CR and the next LF are
/// each searched once and kept until passed, so a text of lone CRs or of LFs
/// alone is still read once.
class BreakFinder {
public:
    explicit BreakFinder(std::string_view text) : text_(text) {}
    /// Position of the first CR or LF at or after from, or npos.
    size_t next(size_t from) {
        cr_ = refresh(cr_, from, '\r');
        lf_ = refresh(lf_, from, '\n');
        const size_t at = cr_ < lf_ ? cr_ : lf_;
        return at == text_.size() ? std::string_view::npos : at;
    }

private:
    size_t refresh(size_t found, size_t from, char c) const {
        if (found != kUnknown && found >= from) return found;
        if (from >= text_.size()) return text_.size();  // an empty view may have no data at all
        const void* p = std::memchr(text_.data() + from, c, text_.size() - from);
        return p ? static_cast<size_t>(static_cast<const char*>(p) - text_.data()) : text_.size();
    }
    static constexpr size_t kUnknown = static_cast<size_t>(-1);
    std::string_view text_;
    size_t cr_ = kUnknown, lf_ = kUnknown;
};

/// Calls onLine(line) for each line of the text in order and returns whether
/// the text ended with a line break; fileLines and editorLines are built on it.
template <typename F>
bool forEachLine(std::string_view text, F&& onLine) {
    BreakFinder breaks(text);
    size_t start = 0;
    for (size_t i = breaks.next(0); i != std::string_view::npos; i = breaks.next(start)) {
        onLine(text.substr(start, i - start));
        start = (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 : i + 1;  // CR LF, LF or CR
    }
    if (start < text.size()) {
        onLine(text.substr(start));
        return false;
    }
    return !text.empty();
}

/// The editor text for a file's bytes: its lines joined by CR LF.
std::string toEditorText(std::string_view fileBytes);

/// The same text handed to sink in pieces, without building it whole: runs
/// that already break with CR LF are passed on as they stand.
void toEditorTextPieces(std::string_view fileBytes, const std::function<void(std::string_view)>& sink);

/// The file bytes for the editor's text: every line followed by eol.
std::string toFileText(std::string_view editorText, std::string_view eol);

/// The same bytes handed to sink in pieces of up to a megabyte.
void toFileTextPieces(std::string_view editorText, std::string_view eol,
                      const std::function<void(std::string_view)>& sink);

/// Removes every byte of value 32 or lower at both ends.
std::string_view trimControls(std::string_view text);

/// Decimal text of a number.
std::string decimal(long long value);

}  // namespace travik
