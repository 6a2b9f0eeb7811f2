// Path helpers: the name part and the folder of a path. Windows separates at
// "\", "/" and ":"; other systems only at "/", where a file name may hold
// "\" or ":".
#pragma once

#include <string>
#include <string_view>

namespace travik {

struct PathStyle {
    std::string_view separators;  ///< bytes that end a folder
    char appendSeparator;         ///< put before a name appended to a folder
};

inline constexpr PathStyle windowsPaths{"\\/:", '\\'};
inline constexpr PathStyle posixPaths{"/", '/'};

/// The separator set of the platform the program runs on.
const PathStyle& platformPaths();

/// Everything after the last separator; the whole path when there is none.
std::string namePart(std::string_view path, const PathStyle& style = platformPaths());

/// The path cut after its last separator, without a final "\" or "/" unless
/// that ends a root ("C:\", "/"); empty when the path has no separator.
std::string folderOf(std::string_view path, const PathStyle& style = platformPaths());

/// folder, one separator, name: "C:\work" + "docomp.bat" = "C:\work\docomp.bat".
std::string inFolder(std::string_view folder, std::string_view name,
                     const PathStyle& style = platformPaths());

}  // namespace travik
