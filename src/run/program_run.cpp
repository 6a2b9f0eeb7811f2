#include "run/program_run.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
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
// The program leads a process group of its own; what it starts joins it.
struct ProgramRun::Group {
    qint64 leader = 0;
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
    process_->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { read(false); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { read(true); });
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        read(false);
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
    // Also from this side: whichever comes first, the group stands before the program runs.
    group_->leader = process_->processId();
    ::setpgid(static_cast<pid_t>(group_->leader), static_cast<pid_t>(group_->leader));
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

void ProgramRun::read(bool standardError) {
    if (!process_) return;
    const QByteArray bytes = standardError ? process_->readAllStandardError() : process_->readAllStandardOutput();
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
