// A program run in the window: the SNOBOL system started directly (an
// argument list, no shell), its standard output and error handed on as they
// come, lines sent to its standard input, and Stop, which ends it and every
// process it started. On POSIX systems it runs in a session and process
// group of its own, writing its standard output to a terminal of its own;
// on Windows it runs in a job object. Either is ended as a whole. The
// run-time errors in its output are read as they come, each reported once.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "run/core/diagnostics.h"

class QProcess;

namespace travik {

/// How a run ended.
struct RunEnd {
    enum How {
        Exited,         ///< by itself, with exitCode
        Crashed,        ///< by a signal (POSIX, exitCode holds it) or an exception (Windows, its code)
        Stopped,        ///< by Stop
        FailedToStart,  ///< never ran: failure says why
    } how = Exited;
    int exitCode = 0;
    QString failure;
};

class ProgramRun : public QObject {
    Q_OBJECT
public:
    explicit ProgramRun(QObject* parent = nullptr);
    /// Stops a program still running.
    ~ProgramRun() override;

    /// Starts program with the arguments in folder; a run still going is stopped first.
    void start(const QString& program, const QStringList& arguments, const QString& folder);
    bool isRunning() const { return process_ != nullptr; }
    /// Sends bytes to the program's standard input while it is open.
    void write(const QByteArray& bytes);
    /// Closes the program's standard input: it reads end of file.
    void closeInput();
    bool inputClosed() const { return inputClosed_; }
    /// Ends the program and the processes it started, and waits (up to a
    /// second) until it has ended; finished() is emitted meanwhile.
    void stop();

signals:
    /// Bytes the program wrote to its standard output, or its standard error.
    void output(const QByteArray& bytes, bool standardError);
    /// A run-time error in the output, the first time it is read on either channel.
    void runError(const travik::Diagnostic& error);
    void finished(const travik::RunEnd& end);

private:
    void read(bool standardError);
    /// Reads what the program wrote to its terminal (POSIX); true when more is waiting.
    bool readTerminal();
    void handOn(const QByteArray& bytes, bool standardError);
    void end(RunEnd end);
    void killAll();

    QProcess* process_ = nullptr;
    bool stopping_ = false;
    bool inputClosed_ = false;
    RunErrorReader readers_[2];
    DiagnosticMerger merger_;
    struct Group;  // the process group or job the program runs in
    std::unique_ptr<Group> group_;
};

}  // namespace travik
