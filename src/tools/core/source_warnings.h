// The warnings check: odd numbers of quote characters and unbalanced
// parentheses, over the whole file and line by line; comment lines left out.
#pragma once

#include <string>
#include <string_view>

namespace travik {

/// "Odd number of C in code" and CR LF when text holds c an odd number of times.
std::string checkOddCount(std::string_view text, char c);

/// Both counts when the opening and closing characters do not pair up.
std::string checkFileBalance(std::string_view text, char opening, char closing);

/// The same test for one line, without counts.
std::string checkLineBalance(std::string_view text, char opening, char closing);

/// The text of the message box for a source file's bytes.
std::string warningsReport(std::string_view fileBytes);

}  // namespace travik
