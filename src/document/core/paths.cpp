#include "document/core/paths.h"

namespace travik {

const PathStyle& platformPaths() {
#ifdef _WIN32
    return windowsPaths;
#else
    return posixPaths;
#endif
}

std::string namePart(std::string_view path, const PathStyle& style) {
    const size_t i = path.find_last_of(style.separators);
    return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

std::string folderOf(std::string_view path, const PathStyle& style) {
    const size_t i = path.find_last_of(style.separators);
    if (i == std::string_view::npos) return std::string();
    std::string_view folder = path.substr(0, i + 1);
    const char last = folder.back();
    if ((last == '\\' || last == '/') && style.separators.find(last) != std::string_view::npos &&
        folder.size() > 1 &&
        style.separators.find(folder[folder.size() - 2]) == std::string_view::npos)
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string inFolder(std::string_view folder, std::string_view name, const PathStyle& style) {
    std::string out(folder);
    out += style.appendSeparator;
    out += name;
    return out;
}

}  // namespace travik
