#include "platform/process_identity.h"

#include <QSysInfo>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#endif

namespace travik {

namespace {

#ifdef Q_OS_WIN

// When the process was created: a later one with the same id was created later.
std::string creationToken(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::string();
    const unsigned long long ticks =
        (static_cast<unsigned long long>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    return "created:" + std::to_string(ticks);
}

ProcessIdentity identifyThisProcess() {
    return {static_cast<long long>(GetCurrentProcessId()), creationToken(GetCurrentProcess())};
}

#elif defined(Q_OS_LINUX)

std::string bootId() {
    std::ifstream f("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(f, id);
    return id;
}

// The process's state letter and its start, in clock ticks since the boot,
// from /proc/PID/stat; false when there is no such process.
bool readStat(long long pid, char& state, std::string& started, bool& unknown) {
    unknown = false;
    const std::string name = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        unknown = errno != ENOENT && errno != ESRCH;
        return false;
    }
    char buffer[1024];
    ssize_t n;
    do n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) {
        unknown = n < 0 && errno != ESRCH;
        return false;
    }
    const std::string line(buffer, static_cast<size_t>(n));
    // The name in parentheses may hold blanks and parentheses itself.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        unknown = true;
        return false;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 3) state = field.empty() ? '?' : field[0];
        if (i == 22) started = field;
    }
    if (started.empty()) unknown = true;
    return !started.empty();
}

std::string tokenOf(const std::string& started) { return "boot:" + bootId() + ";start:" + started; }

ProcessIdentity identifyThisProcess() {
    const long long pid = static_cast<long long>(::getpid());
    char state = 0;
    std::string started;
    bool unknown = false;
    readStat(pid, state, started, unknown);
    return {pid, started.empty() ? std::string() : tokenOf(started)};
}

#else

ProcessIdentity identifyThisProcess() { return {static_cast<long long>(::getpid()), std::string()}; }

#endif

}  // namespace

const ProcessIdentity& thisProcess() {
    static const ProcessIdentity self = identifyThisProcess();
    return self;
}

std::string thisHost() { return QSysInfo::machineHostName().toStdString(); }

ProcessLife processLife(long long pid, const std::string& token) {
    if (pid <= 0) return ProcessLife::Ended;
#ifdef Q_OS_WIN
    if (pid > 0xFFFFFFFFll) return ProcessLife::Ended;
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return GetLastError() == ERROR_INVALID_PARAMETER ? ProcessLife::Ended : ProcessLife::Running;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    const std::string now = creationToken(h);
    CloseHandle(h);
    if (ended) return ProcessLife::Ended;
    return token.empty() || now.empty() || now == token ? ProcessLife::Running : ProcessLife::Ended;
#elif defined(Q_OS_LINUX)
    char state = 0;
    std::string started;
    bool unknown = false;
    if (!readStat(pid, state, started, unknown)) return unknown ? ProcessLife::Running : ProcessLife::Ended;
    if (state == 'Z' || state == 'X') return ProcessLife::Ended;  // ended, not yet collected by its parent
    return token.empty() || tokenOf(started) == token ? ProcessLife::Running : ProcessLife::Ended;
#else
    (void)token;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return ProcessLife::Running;
    return ProcessLife::Ended;
#endif
}

}  // namespace travik
