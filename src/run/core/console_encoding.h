// The bytes a console reads from a run script. The Windows console reads a
// batch file in its OEM code page; elsewhere run scripts stay UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace travik {

/// Code page number of UTF-8.
inline constexpr unsigned utf8CodePage = 65001;

/// The console's code page: the OEM code page on Windows, UTF-8 elsewhere.
unsigned consoleCodePage();

/// UTF-8 text in the code page, or nothing when a character has no place in
/// it (no best-fit substitutes). UTF-8 passes through unchanged.
std::optional<std::string> toCodePage(std::string_view utf8, unsigned codePage);

/// An existing file's path as the console can carry it: unchanged when the
/// code page holds it, else its short (8.3) form when the volume gives one
/// that the code page holds; nothing otherwise. UTF-8 in and out.
std::optional<std::string> consolePath(std::string_view utf8Path, unsigned codePage);

/// docomp.bat as the console reads it (see batchFileText), or why it cannot
/// be written: a path or a command line that the code page cannot hold.
struct ConsoleScript {
    std::string text;
    std::string failure;  ///< empty when text is ready
};
ConsoleScript consoleBatchFile(std::string_view snobolSystem, std::string_view currentFile,
                               std::string_view commandLineTemplate, unsigned codePage);

}  // namespace travik
