// Whether the process that wrote a file is still running. A process id is
// used again once its process has ended, so a process is named by its id and
// a token that a later process with the same id cannot have: when and since
// which boot of the system it was started.
#pragma once

#include <QString>
#include <string>

namespace travik {

struct ProcessIdentity {
    long long pid = 0;
    std::string token;  ///< empty where the system cannot tell processes apart beyond their ids
};

/// This process.
const ProcessIdentity& thisProcess();

/// This machine's name, as files written on a shared home folder tell it.
std::string thisHost();

enum class ProcessLife {
    Running,  ///< the process is running (or may be: the system would not say)
    Ended,    ///< no process of that identity runs on this machine
};

/// Whether the process named by pid and token still runs on this machine.
ProcessLife processLife(long long pid, const std::string& token);

}  // namespace travik
