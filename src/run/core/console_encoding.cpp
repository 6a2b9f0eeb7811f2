#include "run/core/console_encoding.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include "run/core/batch_file.h"

namespace travik {

#ifdef _WIN32

namespace {

std::wstring wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view text, unsigned codePage, bool* lost) {
    if (text.empty()) return {};
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultPtr = utf8 ? nullptr : &usedDefault;
    const int n = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, usedDefaultPtr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                        usedDefaultPtr);
    if (lost) *lost = n == 0 || usedDefault;
    return out;
}

}  // namespace

unsigned consoleCodePage() { return GetOEMCP(); }

std::optional<std::string> toCodePage(std::string_view utf8, unsigned codePage) {
    if (codePage == utf8CodePage || utf8.empty()) return std::string(utf8);
    const std::wstring text = wide(utf8);
    if (text.empty()) return std::nullopt;  // not UTF-8
    bool lost = false;
    std::string out = narrow(text, codePage, &lost);
    if (lost) return std::nullopt;
    return out;
}

std::optional<std::string> consolePath(std::string_view utf8Path, unsigned codePage) {
    if (toCodePage(utf8Path, codePage)) return std::string(utf8Path);
    const std::wstring path = wide(utf8Path);
    const DWORD n = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring shortPath(n, L'\0');
    const DWORD written = GetShortPathNameW(path.c_str(), shortPath.data(), n);
    if (written == 0 || written >= n) return std::nullopt;
    shortPath.resize(written);
    std::string utf8 = narrow(shortPath, CP_UTF8, nullptr);
    // A volume without short names hands the long name back.
    if (!toCodePage(utf8, codePage)) return std::nullopt;
    return utf8;
}

#else

unsigned consoleCodePage() { return utf8CodePage; }

std::optional<std::string> toCodePage(std::string_view utf8, unsigned codePage) {
    if (codePage != utf8CodePage) {
        // Only the Windows console has code pages; ASCII is the same in all of them.
        for (char c : utf8)
            if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    }
    return std::string(utf8);
}

std::optional<std::string> consolePath(std::string_view utf8Path, unsigned codePage) {
    return toCodePage(utf8Path, codePage) ? std::optional<std::string>(utf8Path) : std::nullopt;
}

#endif

ConsoleScript consoleBatchFile(std::string_view snobolSystem, std::string_view currentFile,
                               std::string_view commandLineTemplate, unsigned codePage) {
    const std::string page = std::to_string(codePage);
    ConsoleScript script;
    const std::optional<std::string> system = consolePath(snobolSystem, codePage);
    const std::optional<std::string> source = consolePath(currentFile, codePage);
    for (const auto& [path, converted] : {std::pair{snobolSystem, &system}, std::pair{currentFile, &source}}) {
        if (!*converted) {
            script.failure = "Cannot run: the console's code page " + page + " cannot hold the path\r\n\r\n" +
                             std::string(path) +
                             "\r\n\r\nand its volume gives it no short (8.3) name. Rename the file or its "
                             "folders with letters of that code page, or move it to such a folder.";
            return script;
        }
    }
    std::optional<std::string> text = toCodePage(batchFileText(*system, *source, commandLineTemplate), codePage);
    if (!text) {
        script.failure = "Cannot run: the console's code page " + page +
                         " cannot hold the command line\r\n\r\n" + std::string(commandLineTemplate) +
                         "\r\n\r\nUse letters of that code page in Tools | Set Command-Line...";
        return script;
    }
    script.text = std::move(*text);
    return script;
}

}  // namespace travik
