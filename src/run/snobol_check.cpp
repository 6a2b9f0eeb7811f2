#include "run/snobol_check.h"

#include <QProcess>
#include <QTimer>

namespace travik {

SnobolCheck::SnobolCheck(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!process_) return;
        result_.timedOut = true;
        process_->kill();
    });
}

SnobolCheck::~SnobolCheck() {
    stop();
    endNow(ending_);
}

QProcess* SnobolCheck::takeProcess() {
    QProcess* process = process_;
    process_ = nullptr;
    timer_->stop();
    if (process) process->disconnect(this);
    return process;
}

void SnobolCheck::endNow(QProcess* process) {
    if (!process) return;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    delete process;
}

void SnobolCheck::cancel() {
    QProcess* process = takeProcess();
    if (!process) return;
    if (process->state() == QProcess::NotRunning || ending_) {
        endNow(process);  // already over, or a cancelled one is still ending: no second one waits
        return;
    }
    ending_ = process;
    connect(process, &QProcess::finished, this, [this, process] {
        process->disconnect(this);
        process->deleteLater();
        if (ending_ == process) ending_ = nullptr;
        emit idle();
    });
    process->kill();
}

void SnobolCheck::stop() { endNow(takeProcess()); }

void SnobolCheck::start(const QString& program, const QString& source, const QString& folder) {
    stop();
    result_ = CheckResult();
    process_ = new QProcess(this);
    process_->setProgram(program);
    process_->setArguments({QStringLiteral("-b"), QStringLiteral("-n"), source});
    process_->setWorkingDirectory(folder);
    process_->setStandardInputFile(QProcess::nullDevice());
    // Read apart: a system may write the same diagnostic to both.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { readOutput(QProcess::StandardOutput); });
    connect(process_, &QProcess::readyReadStandardError, this, [this] { readOutput(QProcess::StandardError); });
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readOutput(QProcess::StandardOutput);
        readOutput(QProcess::StandardError);
        result_.exitCode = exitCode;
        result_.crashed = status == QProcess::CrashExit;
        done();
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (!process_) return;
        if (error == QProcess::ReadError) result_.readFailure = process_->errorString();
        if (error != QProcess::FailedToStart) return;
        result_.startFailure = process_->errorString();
        done();
    });
    process_->start();
    if (process_ && process_->state() != QProcess::NotRunning) {
        result_.started = true;
        timer_->start(timeLimitMs_);
    }
}

void SnobolCheck::readOutput(QProcess::ProcessChannel channel) {
    if (!process_) return;
    const bool standardOutput = channel == QProcess::StandardOutput;
    const QByteArray bytes = standardOutput ? process_->readAllStandardOutput() : process_->readAllStandardError();
    QByteArray& into = standardOutput ? result_.output : result_.errorOutput;
    const qint64 room = std::max<qint64>(0, outputCap_ - into.size());
    const qint64 kept = std::min<qint64>(room, bytes.size());
    into.append(bytes.constData(), kept);
    result_.droppedBytes += bytes.size() - kept;
}

void SnobolCheck::done() {
    if (QProcess* process = takeProcess()) process->deleteLater();
    const CheckResult result = result_;
    emit finished(result);
}

}  // namespace travik
