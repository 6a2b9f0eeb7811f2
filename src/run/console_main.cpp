// travik-console: runs a run script (docomp.bat) in a terminal on systems
// without the Windows command interpreter. Each line is a command started
// directly, without a shell; "pause" waits for one key.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "document/core/text.h"
#include "run/core/batch_file.h"

namespace {

void waitForKey() {
    std::fputs("Press any key to continue . . . ", stdout);
    std::fflush(stdout);
    termios saved{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    char c;
    while (read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
    }
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stdout);
}

void runCommand(const std::vector<std::string>& args) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        std::printf("Cannot start %s: %s\n", args[0].c_str(), std::strerror(errno));
        return;
    }
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::printf("Cannot start %s: %s\n", args[0].c_str(), std::strerror(errno));
        std::fflush(stdout);
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: travik-console SCRIPT.bat\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::printf("Cannot read %s: %s\n", argv[1], std::strerror(errno));
        waitForKey();
        return 1;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string script = buffer.str();
    for (std::string_view rawLine : travik::fileLines(script)) {
        const travik::ConsoleLine line = travik::parseConsoleLine(rawLine);
        if (line.kind == travik::ConsoleLine::Pause) waitForKey();
        else if (line.kind == travik::ConsoleLine::Command) runCommand(line.args);
    }
    return 0;
}
