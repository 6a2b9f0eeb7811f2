// A stand-in SNOBOL system for the Check and Run in Window tests on Windows, where the tests
// cannot start the shell scripts they use elsewhere. Copied into a test's folder (as
// snobol4.exe, say), it follows the script beside it (snobol4.script), one command to a line:
//   out TEXT          TEXT and CR LF on standard output, as a Windows console program ends lines;
//   err TEXT          the same on standard error;
//   flood BYTES TEXT  TEXT and CR LF over and over on standard output, BYTES bytes in all;
//   record            the arguments and the current folder, one to a line, into snobol4.args,
//                     and what standard input holds into snobol4.stdin;
//   args              the arguments and the current folder alone, into snobol4.args;
//   lines             each line of standard input, as it comes, as "got LINE" on standard
//                     output, until the input ends;
//   child             starts a copy of itself that waits for ever, and writes its process id
//                     into snobol4.child;
//   sleep MS          waits MS milliseconds;
//   crash             dies of an access violation, as a faulty program does;
//   exit N            ends with exit code N (also the end of the script: exit code 0).
// In TEXT, %3 stands for the third argument (the source file of a check) and %~nx3 for its file
// name, and %1 for the first (the source file of a run), as in a batch file. The script's bytes are used as they are (no code page is applied).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), n, nullptr, nullptr);
    return out;
}

bool readWhole(HANDLE h, std::string& out) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    return true;
}

bool writeWhole(HANDLE h, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        DWORD wrote = 0;
        if (!WriteFile(h, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &wrote, nullptr) || wrote == 0)
            return false;
        at += wrote;
    }
    return true;
}

bool writeFile(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = writeWhole(h, bytes);
    CloseHandle(h);
    return ok;
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> args(argv, argv + argc);
    LocalFree(argv);

    wchar_t module[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
    std::wstring stem(module, length);
    if (stem.size() > 4 && _wcsicmp(stem.c_str() + stem.size() - 4, L".exe") == 0) stem.resize(stem.size() - 4);

    if (args.size() > 1 && args[1] == L"--wait-for-ever") {
        Sleep(INFINITE);
        return 0;
    }

    std::string script;
    const HANDLE scriptFile = CreateFileW((stem + L".script").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (scriptFile == INVALID_HANDLE_VALUE) return 100;
    readWhole(scriptFile, script);
    CloseHandle(scriptFile);

    const std::string source = args.size() > 3 ? utf8(args[3]) : std::string();
    const size_t slash = source.find_last_of("\\/:");
    const std::string sourceName = slash == std::string::npos ? source : source.substr(slash + 1);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);

    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find('\n', at);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(at, end - at);
        at = end + 1;
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
        replaceAll(text, "%~nx3", sourceName);
        replaceAll(text, "%3", source);
        replaceAll(text, "%1", args.size() > 1 ? utf8(args[1]) : std::string());

        if (command == "out" || command == "err") {
            if (!writeWhole(command == "out" ? out : err, text + "\r\n")) return 101;
        } else if (command == "flood") {
            const size_t gap = text.find(' ');
            unsigned long long left = std::stoull(text.substr(0, gap));
            std::string block;
            while (block.size() < 65536) block += text.substr(gap + 1) + "\r\n";
            while (left > 0) {
                const size_t n = static_cast<size_t>(std::min<unsigned long long>(left, block.size()));
                if (!writeWhole(out, block.substr(0, n))) return 101;
                left -= n;
            }
        } else if (command == "record") {
            std::string report;
            for (size_t i = 1; i < args.size(); ++i) report += utf8(args[i]) + "\n";
            wchar_t folder[MAX_PATH * 4];
            const DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, folder);
            report += utf8(std::wstring(folder, n)) + "\n";
            std::string input;
            readWhole(GetStdHandle(STD_INPUT_HANDLE), input);
            if (!writeFile(stem + L".args", report) || !writeFile(stem + L".stdin", input)) return 102;
        } else if (command == "args") {
            std::string report;
            for (size_t i = 1; i < args.size(); ++i) report += utf8(args[i]) + "\n";
            wchar_t folder[MAX_PATH * 4];
            const DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, folder);
            report += utf8(std::wstring(folder, n)) + "\n";
            if (!writeFile(stem + L".args", report)) return 102;
        } else if (command == "lines") {
            std::string pending;
            char c;
            DWORD got = 0;
            while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &got, nullptr) && got == 1) {
                if (c == '\r') continue;
                if (c != '\n') {
                    pending += c;
                    continue;
                }
                if (!writeWhole(out, "got " + pending + "\r\n")) return 101;
                pending.clear();
            }
        } else if (command == "child") {
            std::wstring line = L"\"" + std::wstring(module, length) + L"\" --wait-for-ever";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            PROCESS_INFORMATION child{};
            if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
                return 104;
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
            if (!writeFile(stem + L".child", std::to_string(child.dwProcessId))) return 102;
        } else if (command == "sleep") {
            Sleep(static_cast<DWORD>(std::stoul(text)));
        } else if (command == "crash") {
            // Ended with the exception's code, as Windows ends a faulty program when no
            // debugger is set up to take it over (a Wine prefix sets winedbg up to).
            SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
            SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { return EXCEPTION_EXECUTE_HANDLER; });
            RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
        } else if (command == "exit") {
            return std::stoi(text);
        } else if (!command.empty()) {
            return 103;
        }
    }
    return 0;
}
