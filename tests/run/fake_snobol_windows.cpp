// A stand-in SNOBOL system for the Windows run tests: writes what it received (its command
// line, its arguments and its current folder, in UTF-8, one to a line) to the file named by
// TRAVIK_FAKE_SNOBOL_OUT, then exits.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

int main() {
    wchar_t target[MAX_PATH * 4];
    if (!GetEnvironmentVariableW(L"TRAVIK_FAKE_SNOBOL_OUT", target, MAX_PATH * 4)) return 2;
    std::string report = "command line: " + utf8(GetCommandLineW()) + "\n";
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i) report += "argument: " + utf8(argv[i]) + "\n";
    LocalFree(argv);
    wchar_t folder[MAX_PATH * 4];
    GetCurrentDirectoryW(MAX_PATH * 4, folder);
    report += "folder: " + utf8(folder) + "\n";
    // Written under another name and renamed, so a reader never sees half of it.
    const std::wstring partial = std::wstring(target) + L".part";
    FILE* f = _wfopen(partial.c_str(), L"wb");
    if (!f) return 3;
    std::fwrite(report.data(), 1, report.size(), f);
    std::fclose(f);
    return MoveFileExW(partial.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
