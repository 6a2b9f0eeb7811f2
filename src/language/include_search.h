// Where the SNOBOL systems look for a file that -INCLUDE or -COPY names, as
// found by trying them:
//   CSNOBOL4: the current folder (the program's own, where Travik runs it),
//     then the folders of SNOPATH, or without it SNOLIB (else the library
//     beside the executable, ../lib/snobol4) with its VERSION/lib,
//     VERSION/local and local folders and itself;
//   SPITBOL: the current folder, the folders of SETL4PATH, the executable's
//     own folder, then the first source file's folder.
// Travik looks beside the including file first, then where the system would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

enum class SnobolSystemKind { Unknown, Csnobol4, Spitbol };

/// Which system an executable is, by its name (snobol4..., sbl..., spitbol...).
SnobolSystemKind snobolSystemKind(std::string_view executablePath);

struct IncludeSearchSetting {
    std::string programFolder;  ///< the program's folder, which the system runs in
    std::string systemFolder;   ///< the folder of the system's executable; empty when none is chosen
    /// The value of an environment variable, when it is set.
    std::function<std::optional<std::string>(const char*)> environment;
    /// The names of the folders in a folder.
    std::function<std::vector<std::string>(const std::string&)> subfolders;
    char listSeparator = ':';  ///< between the folders of a path variable (';' on Windows)
};

/// The folders a system searches, in order, without repeats; for an unknown
/// system (or none) those of both.
std::vector<std::string> includeSearchFolders(SnobolSystemKind kind, const IncludeSearchSetting& setting);

}  // namespace travik
