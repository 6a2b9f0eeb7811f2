#include "run/live_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "document/core/text.h"
#include "editor/editor.h"
#include "run/error_list.h"

namespace travik {

namespace {

std::string_view bytesOf(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

LiveCheck::LiveCheck(Editor* editor, Sources sources, QObject* parent)
    : QObject(parent), editor_(editor), sources_(std::move(sources)), check_(new SnobolCheck(this)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, &LiveCheck::startWhenIdle);
    connect(check_, &SnobolCheck::finished, this, &LiveCheck::finished);
    connect(check_, &SnobolCheck::idle, this, [this] {
        if (!startPending_) return;
        startPending_ = false;
        start();
    });
    connect(editor_, &Editor::edited, this, &LiveCheck::edited);
    connect(editor_, &Editor::loaded, this, [this] {
        toldSize_ = false;  // another document: its size is told again
        edited();
    });
}

LiveCheck::~LiveCheck() {
    delete check_;  // its process ends before the folder that holds its file goes
}

bool LiveCheck::tooLarge() {
    return editor_->lineCount() > kMaxLines || editor_->length() > kMaxBytes;
}

void LiveCheck::setOn(bool on) {
    on_ = on;
    told_.clear();
    toldSize_ = false;
    if (on) {
        edited();
        return;
    }
    pause_.stop();
    startPending_ = false;
    check_->cancel();
}

void LiveCheck::edited() {
    ++version_;
    forced_ = false;
    if (!on_) return;
    check_->cancel();  // its result would be of a text that is no more
    startPending_ = false;
    if (tooLarge()) {
        pause_.stop();
        if (!toldSize_) {
            toldSize_ = true;
            emit notice(QStringLiteral("The program is too large to be checked while typing (more than 50,000 "
                                       "lines or 2 MB): Check While Typing checks it when it is saved."));
        }
        return;
    }
    pause_.start();
}

void LiveCheck::saved() {
    if (!on_ || !tooLarge()) return;  // a smaller text was checked as it was typed
    forced_ = true;
    pause_.stop();
    startWhenIdle();
}

void LiveCheck::startWhenIdle() {
    if (check_->isIdle()) start();
    else startPending_ = true;  // the cancelled check's process is still ending
}

void LiveCheck::tell(const QString& text) {
    if (text == told_) return;
    told_ = text;
    emit notice(text);
}

void LiveCheck::start() {
    if (!on_ || (tooLarge() && !forced_)) return;
    const QString system = sources_.system();
    const QString folder = sources_.folder();
    if (system.isEmpty()) {
        // Travik's own findings still count.
        tell(QStringLiteral("Check While Typing needs a Snobol system: choose one with Tools > Choose Snobol System."));
        LiveCheckResult result;
        result.folder = folder;
        emit checked(result);
        return;
    }
    const QString path = writeText();
    if (path.isEmpty()) return;
    checkedFolder_ = folder;
    checkedVersion_ = version_;
    check_->start(system, path, folder);
}

QString LiveCheck::writeText() {
    if (!folder_) {
        // Private to the user (mode 0700 where modes exist), and never beside the program.
        folder_ = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("travik-check-XXXXXX")));
        if (!folder_->isValid()) {
            tell(QStringLiteral("Check While Typing cannot make its temporary folder: %1").arg(folder_->errorString()));
            folder_.reset();
            return {};
        }
    }
    QString name = QFileInfo(sources_.document()).fileName();
    if (name.isEmpty()) name = QStringLiteral("Untitled.sno");
    const QString path = folder_->filePath(name);
    if (!checkedPath_.isEmpty() && checkedPath_ != path) QFile::remove(checkedPath_);
    checkedPath_ = path;
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ok) {
        // LF line breaks for every system; the bytes in the document's own encoding.
        toFileTextPieces(editor_->textView(), "\n", [&](std::string_view piece) {
            if (ok) ok = file.write(piece.data(), static_cast<qint64>(piece.size())) == static_cast<qint64>(piece.size());
        });
        ok = ok && file.flush();
    }
    if (!ok) {
        tell(QStringLiteral("Check While Typing cannot write its temporary file \"%1\": %2").arg(path, file.errorString()));
        return {};
    }
    return path;
}

void LiveCheck::finished(const CheckResult& check) {
    if (checkedVersion_ != version_ || !on_) return;  // the text changed meanwhile
    LiveCheckResult result;
    result.check = check;
    result.folder = checkedFolder_;
    if (!check.started || !check.startFailure.isEmpty()) {
        tell(QStringLiteral("Check While Typing cannot start the Snobol system \"%1\": %2")
                 .arg(sources_.system(), check.startFailure));
        emit checked(result);  // Travik's own findings
        return;
    }
    result.withSystem = true;
    result.report = readCheckOutput(bytesOf(check.output), bytesOf(check.errorOutput));
    // What names the temporary file names the document.
    const QString document = sources_.document();
    const std::string shownName = (document.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document).fileName()).toStdString();
    const std::string temporary = checkedPath_.toStdString(), nativeTemporary = QDir::toNativeSeparators(checkedPath_).toStdString();
    for (Diagnostic& d : result.report.diagnostics)
        if (errorList::isSource(QString::fromUtf8(d.file.data(), static_cast<qsizetype>(d.file.size())), checkedPath_,
                                checkedFolder_))
            d.file = document.toStdString();
    for (std::vector<std::string>* lines : {&result.report.messages, &result.report.otherLines})
        for (std::string& line : *lines) {
            replaceAll(line, nativeTemporary, shownName);
            replaceAll(line, temporary, shownName);
        }
    if (check.timedOut)
        tell(QStringLiteral("Check While Typing stopped the Snobol system after %1 seconds: it did not finish.")
                 .arg(check_->timeLimit() / 1000.0));
    else if (check.crashed)
        tell(QStringLiteral("The Snobol system ended abnormally while Check While Typing ran it."));
    else if (result.report.diagnostics.empty() && check.exitCode != 0 && !result.report.otherLines.empty())
        tell(QStringLiteral("Check While Typing: the Snobol system said \"%1\".")
                 .arg(QString::fromUtf8(result.report.otherLines.front().substr(0, 200))));
    else
        told_.clear();  // it went well: the next failure is told again
    emit checked(result);
}

}  // namespace travik
