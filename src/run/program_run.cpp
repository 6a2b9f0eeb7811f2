#include "run/program_run.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace travik {

namespace {

#ifdef Q_OS_WIN
// The exit code a stopped job's processes end with; QProcess takes it for a kill of its own.
constexpr UINT kStoppedCode = 0xf291;
#endif

}  // namespace

#ifdef Q_OS_WIN
// The job holds the program and every process it starts: it is created
// suspended, put into the job, and only then let go.
struct ProgramRun::Group {
    HANDLE job = nullptr;
    PROCESS_INFORMATION* started = nullptr;
    ~Group() {
        if (job) CloseHandle(job);
    }
};
#else
// The program leads a session and process group of its own; what it starts
// joins it. Its standard output is a terminal of its own (in raw mode, so
// that the bytes pass unchanged), on which C's stdio, as CSNOBOL4 uses it,
// writes each line as it is done rather than a buffer full at a time, and
// SPITBOL writes its errors once, not again to standard error.
struct ProgramRun::Group {
    qint64 leader = 0;
    int terminal = -1;  // the side Travik reads
    int programSide = -1;
    QSocketNotifier* notifier = nullptr;
    ~Group() {
        delete notifier;
        if (terminal >= 0) ::close(terminal);
        if (programSide >= 0) ::close(programSide);
    }
    /// Opens the terminal; false (and none) where the system gives none.
    bool open() {
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0) return false;
        termios raw{};
        const char* name = nullptr;
        if (::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0 && (name = ::ptsname(terminal)))
            programSide = ::open(name, O_RDWR | O_NOCTTY);
        if (programSide < 0 || ::tcgetattr(programSide, &raw) != 0) {
            ::close(terminal);
            terminal = -1;
            return false;
        }
        ::cfmakeraw(&raw);
        ::tcsetattr(programSide, TCSANOW, &raw);
        ::fcntl(terminal, F_SETFD, FD_CLOEXEC);
        ::fcntl(programSide, F_SETFD, FD_CLOEXEC);
        ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
        return true;
    }
};
#endif

ProgramRun::ProgramRun(QObject* parent) : QObject(parent) {}

ProgramRun::~ProgramRun() {
    // Nothing is told any more: the receivers may be going too.
    disconnect(this, nullptr, nullptr, nullptr);
    stop();
}

void ProgramRun::start(const QString& program, const QStringList& arguments, const QString& folder) {
    stop();
    for (RunErrorReader& reader : readers_) reader = RunErrorReader();
    merger_ = DiagnosticMerger();
    stopping_ = false;
    inputClosed_ = false;
    group_ = std::make_unique<Group>();
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setWorkingDirectory(folder);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
#ifdef Q_OS_WIN
    Group* group = group_.get();
    process_->setCreateProcessArgumentsModifier([group](QProcess::CreateProcessArguments* args) {
        args->flags |= CREATE_SUSPENDED;
        group->started = args->processInformation;
    });
#else
    const int programSide = group_->open() ? group_->programSide : -1;
    if (programSide >= 0) process_->setStandardOutputFile(QProcess::nullDevice());
    process_->setChildProcessModifier([programSide] {
        ::setsid();
        if (programSide >= 0) ::dup2(programSide, STDOUT_FILENO);
    });
#endif
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { read(false); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { read(true); });
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        read(false);
        while (readTerminal()) {
        }
        read(true);
        RunEnd how;
        how.how = stopping_ ? RunEnd::Stopped : status == QProcess::CrashExit ? RunEnd::Crashed : RunEnd::Exited;
        how.exitCode = exitCode;
        end(how);
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !process_) return;
        end({RunEnd::FailedToStart, 0, process_->errorString()});
    });
    process_->start();
    if (!process_ || process_->state() == QProcess::NotRunning) return;
#ifdef Q_OS_WIN
    if (PROCESS_INFORMATION* started = group_->started) {
        group_->job = CreateJobObjectW(nullptr, nullptr);
        if (group_->job && !AssignProcessToJobObject(group_->job, started->hProcess)) {
            CloseHandle(group_->job);
            group_->job = nullptr;
        }
        ResumeThread(started->hThread);
    }
#else
    group_->leader = process_->processId();
    if (group_->terminal >= 0) {
        ::close(group_->programSide);  // the program holds its own copy
        group_->programSide = -1;
        group_->notifier = new QSocketNotifier(group_->terminal, QSocketNotifier::Read);
        connect(group_->notifier, &QSocketNotifier::activated, this, [this] { readTerminal(); });
    }
#endif
}

void ProgramRun::write(const QByteArray& bytes) {
    if (process_ && !inputClosed_) process_->write(bytes);
}

void ProgramRun::closeInput() {
    if (!process_ || inputClosed_) return;
    inputClosed_ = true;
    process_->closeWriteChannel();
}

void ProgramRun::killAll() {
#ifdef Q_OS_WIN
    if (group_ && group_->job && TerminateJobObject(group_->job, kStoppedCode)) return;
#else
    if (group_ && group_->leader > 0) ::kill(-static_cast<pid_t>(group_->leader), SIGKILL);
#endif
    process_->kill();
}

void ProgramRun::stop() {
    if (!process_) return;
    stopping_ = true;
    killAll();
    // Not ended within the second (a process the system cannot end at once): told as stopped all the same.
    if (process_ && !process_->waitForFinished(1000) && process_) end({RunEnd::Stopped, 0, {}});
}

bool ProgramRun::readTerminal() {
#ifdef Q_OS_WIN
    return false;
#else
    if (!group_ || group_->terminal < 0 || !group_->notifier || !group_->notifier->isEnabled()) return false;
    bool more = false;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(group_->terminal, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            if (bytes.size() < (1 << 14)) continue;
            more = true;  // the rest at the next call
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        // Nothing more for now, or (EIO) every program that wrote to it has ended.
        if (n == 0 || errno != EAGAIN) group_->notifier->setEnabled(false);
        break;
    }
    handOn(bytes, false);
    return more;
#endif
}

void ProgramRun::read(bool standardError) {
    if (!process_) return;
    handOn(standardError ? process_->readAllStandardError() : process_->readAllStandardOutput(), standardError);
}

void ProgramRun::handOn(const QByteArray& bytes, bool standardError) {
    if (bytes.isEmpty()) return;
    emit output(bytes, standardError);
    std::vector<Diagnostic> found;
    readers_[standardError].feed({bytes.constData(), static_cast<size_t>(bytes.size())}, found);
    for (const Diagnostic& d : found)
        if (merger_.take(standardError ? DiagnosticMerger::Error : DiagnosticMerger::Output, d)) emit runError(d);
}

void ProgramRun::end(RunEnd how) {
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<Diagnostic> found;
        readers_[channel].finish(found);
        for (const Diagnostic& d : found)
            if (merger_.take(channel ? DiagnosticMerger::Error : DiagnosticMerger::Output, d)) emit runError(d);
    }
    QProcess* process = process_;
    process_ = nullptr;
    group_.reset();
    if (process) {
        process->disconnect(this);
        process->deleteLater();
    }
    emit finished(how);
}

}  // namespace travik
