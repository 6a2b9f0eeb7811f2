// The run script docomp.bat and the command-line template with its MYFILE
// placeholder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travik {

/// Replaces every occurrence of word in text, left to right, never searching
/// the inserted replacement again.
std::string replaceAll(std::string_view word, std::string_view replacement, std::string_view text);

/// Line 1 of docomp.bat (without its line break): the quoted executable and
/// either the quoted source path and a blank, or the template with MYFILE
/// replaced by a blank and the quoted source path.
std::string batchCommandLine(std::string_view snobolSystem, std::string_view currentFile,
                             std::string_view commandLineTemplate);

/// The whole of docomp.bat: line 1, "pause", each ending in CR LF. A "%" in
/// either path is doubled so that the command interpreter keeps it.
std::string batchFileText(std::string_view snobolSystem, std::string_view currentFile,
                          std::string_view commandLineTemplate);

/// Doubles every "%" so that a batch file passes it on literally.
std::string escapePercent(std::string_view text);

/// Turns "%%" back into "%".
std::string unescapePercent(std::string_view text);

/// Splits a command line by the Windows rules: blanks and tabs separate,
/// double quotes group, backslashes escape a quote only when they precede
/// one; the program name ends at its closing quote or first blank.
std::vector<std::string> splitCommandLine(std::string_view line);

/// Why a path cannot travel intact as a quoted argument of the first batch
/// line, or an empty text when it can: "holds a line feed (10)" for any byte
/// below 32, "holds a double quote (34)", and where a backslash is no
/// separator (finalBackslashEscapes) "ends in a backslash (92)", which would
/// escape the closing quote.
std::string batchPathFault(std::string_view path, bool finalBackslashEscapes);

/// One line of a run script as the console carries it out.
struct ConsoleLine {
    enum Kind { Empty, Pause, Command } kind = Empty;
    std::vector<std::string> args;  ///< the program and its arguments, for a Command
};

/// Reads one line of a run script (without its line break): trimmed of
/// control bytes and blanks, "%%" turned back into "%", then "pause" (in any
/// case) or a command line split by the Windows rules.
ConsoleLine parseConsoleLine(std::string_view rawLine);

}  // namespace travik
