// Line model of documents and small byte-string helpers shared by the tools.
// Files break lines at CR LF, LF or a lone CR; inside the editor lines are
// joined by CR LF.
#pragma once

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

/// The editor text for a file's bytes: its lines joined by CR LF.
std::string toEditorText(std::string_view fileBytes);

/// The same text handed to sink in pieces, without building it whole: runs
/// that already break with CR LF are passed on as they stand.
void toEditorTextPieces(std::string_view fileBytes, const std::function<void(std::string_view)>& sink);

/// The file bytes for the editor's text: every line followed by eol.
std::string toFileText(std::string_view editorText, std::string_view eol);

/// Removes every byte of value 32 or lower at both ends.
std::string_view trimControls(std::string_view text);

/// Decimal text of a number.
std::string decimal(long long value);

}  // namespace travik
