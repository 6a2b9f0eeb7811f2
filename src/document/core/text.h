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

/// Calls onLine(line) for each line of the text in order and returns whether
/// the text ended with a line break; fileLines and editorLines are built on it.
template <typename F>
bool forEachLine(std::string_view text, F&& onLine) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    // The next LF at or after start, or end; kept between lines so that a
    // text of lone CRs is not searched to its end once per line.
    const char* lf = nullptr;
    while (start < end) {
        if (!lf || lf < start) {
            lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<size_t>(end - start)));
            if (!lf) lf = end;
        }
        const char* stop = lf;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<size_t>(stop - start)));
        if (cr) {  // CR LF, or a lone CR
            onLine(std::string_view(start, static_cast<size_t>(cr - start)));
            start = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
        } else if (lf < end) {
            onLine(std::string_view(start, static_cast<size_t>(lf - start)));
            start = lf + 1;
        } else {
            onLine(std::string_view(start, static_cast<size_t>(end - start)));
            return false;
        }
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

/// The same bytes handed to sink in pieces: runs whose breaks already are eol
/// are passed on as they stand.
void toFileTextPieces(std::string_view editorText, std::string_view eol,
                      const std::function<void(std::string_view)>& sink);

/// Removes every byte of value 32 or lower at both ends.
std::string_view trimControls(std::string_view text);

/// Decimal text of a number.
std::string decimal(long long value);

}  // namespace travik
