// Runs the SNOBOL system on a source file to compile it only, without a shell
// or a console: its standard output and standard error are gathered apart
// (each bounded), a time limit ends it, and the window goes on handling
// events meanwhile.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QProcess>

class QTimer;

namespace travik {

struct CheckResult {
    bool started = false;
    QString startFailure;    ///< why the system could not be started
    QByteArray output;       ///< standard output, the first outputCap bytes
    QByteArray errorOutput;  ///< standard error, the first outputCap bytes
    qint64 droppedBytes = 0; ///< output of either beyond the cap, counted and dropped
    bool timedOut = false;   ///< ended by the time limit
    bool crashed = false;    ///< ended by a signal (also after a time-out)
    QString readFailure;     ///< why its output could not be read to the end
    int exitCode = 0;
};

class SnobolCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeLimitMs = 10000;
    static constexpr qint64 kDefaultOutputCap = 1 << 20;

    explicit SnobolCheck(QObject* parent = nullptr);
    ~SnobolCheck() override;

    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    int timeLimit() const { return timeLimitMs_; }
    void setOutputCap(qint64 bytes) { outputCap_ = bytes; }

    /// Starts "program -b -n source" in folder with empty standard input;
    /// a check still running is ended first. finished() reports the outcome,
    /// also when the program cannot be started.
    void start(const QString& program, const QString& source, const QString& folder);
    bool isRunning() const { return process_ != nullptr; }
    /// Ends a running check without waiting for it to go: no finished()
    /// follows, and idle() comes once its process has ended.
    void cancel();
    /// Whether no process of a check, running or cancelled, is left.
    bool isIdle() const { return !process_ && !ending_; }

signals:
    void finished(const travik::CheckResult& result);
    /// The process of a cancelled check has ended.
    void idle();

private:
    void readOutput(QProcess::ProcessChannel channel);
    void done();
    void stop();
    /// The running check's process, no longer heard; nullptr when none runs.
    QProcess* takeProcess();
    /// Kills a process and waits a moment for it to go (not in the normal path).
    void endNow(QProcess* process);

    QProcess* process_ = nullptr;
    QProcess* ending_ = nullptr;  // a cancelled check's process, until it has ended
    QTimer* timer_ = nullptr;
    CheckResult result_;
    int timeLimitMs_ = kDefaultTimeLimitMs;
    qint64 outputCap_ = kDefaultOutputCap;
};

}  // namespace travik
