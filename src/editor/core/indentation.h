// Where Enter starts the next line of a SNOBOL4 program.
#pragma once

#include <string>
#include <string_view>

#include "document/core/encoding.h"

namespace travik {

/// The blanks and tabs that start a new line made by Enter, given the line
/// as it stands before the caret. A statement line keeps its leading blanks
/// and tabs; after a labelled statement the new line has blanks up to the
/// column where the statement starts (tabs reaching the next multiple of
/// tabWidth), so that a body lines up under it. After an empty line, a
/// comment, control or continuation line, or a label alone, the new line
/// starts in column 1.
std::string indentationAfter(std::string_view lineBeforeCaret, TextEncoding encoding, int tabWidth);

}  // namespace travik
