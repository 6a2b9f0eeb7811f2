// The cross-reference: a numbered listing of a source file followed by every
// identifier with the numbers of the lines it occurs on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace travik {

/// Positions and line numbers in the scan text: 64-bit, so that a text of
/// 2 GiB or more is scanned to its end instead of wrapping around.
using ScanPosition = int64_t;

/// Finds the next identifier of text from the 1-based position on; empty when
/// there is none. position ends on the byte after the identifier and line
/// rises by the CR bytes passed over.
void nextIdentifier(std::string_view text, ScanPosition& position, ScanPosition& line, std::string& identifier);

/// Identifier order: at the first differing byte "@" and "_" come before the
/// digits, digits before letters, letters alphabetical with lower case before
/// upper case; a proper prefix comes first. Fixed, whatever the locale.
bool identifierLess(std::string_view a, std::string_view b);

/// The listing, the separator line and the identifier rows for a file's bytes.
std::string crossReference(std::string_view fileBytes);

/// The whole of crossref-result.txt for a source named sourcePath.
std::string crossReferenceFile(std::string_view sourcePath, std::string_view fileBytes);

/// The same bytes handed to sink in pieces of about a megabyte, never
/// gathered whole.
void crossReferenceFile(std::string_view sourcePath, std::string_view fileBytes,
                        const std::function<void(std::string_view)>& sink);

/// The same for the file the editor's text was just saved to, made from the
/// editor's text: every line break ends a line (CR LF, LF or CR alike) and a
/// final break leaves an empty last line, as in the saved file.
void crossReferenceSaved(std::string_view sourcePath, std::string_view editorText,
                         const std::function<void(std::string_view)>& sink);

}  // namespace travik
