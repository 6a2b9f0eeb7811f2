#include "document/recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "document/source_document.h"
#include "editor/editor.h"
#include "platform/process_identity.h"

namespace travik {

namespace {

constexpr auto kSuffix = ".recovery";

std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The folder for the copies, made when missing; only its owner may enter it.
void makeFolder(const QString& folder) {
    if (folder.isEmpty()) throw FileError("Cannot write recovery copies: the system names no data folder");
    std::error_code error;
    std::filesystem::create_directories(nativePath(folder), error);
    if (error)
        throw FileError(QStringLiteral("Cannot create folder \"%1\": %2")
                            .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(error.message().c_str()))
                            .toStdString());
#ifndef Q_OS_WIN
    // On Windows the user's data folder is the user's alone already.
    constexpr auto kOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions now = QFileInfo(folder).permissions();
    if (now & ~(kOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser))
        QFile::setPermissions(folder, kOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
#endif
}

RecoveryStamp toRecoveryStamp(const FileStamp& s) { return {s.exists, s.size, s.modified, s.device, s.file}; }

}  // namespace

// Writes and removes copies on a thread of its own, one job after another,
// and tells the owner on its thread how each write went.
struct RecoveryCopies::Writer {
    struct Job {
        bool remove = false;
        unsigned generation = 0;
        QString folder, path, earlierCopy;
        RecoveryRecord record;
        std::string_view text;
    };

    explicit Writer(RecoveryCopies* owner) : owner_(owner), thread_([this] { run(); }) {}
    ~Writer() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();  // after the jobs still queued
    }
    void post(Job job) {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            ++posted_;
        }
        wake_.notify_all();
    }
    /// Returns once every job posted so far is done.
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return done_ == posted_; });
    }

private:
    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            perform(job);
            {
                const std::lock_guard lock(mutex_);
                ++done_;
            }
            idle_.notify_all();
        }
    }
    void perform(const Job& job) {
        if (job.remove) {
            QFile::remove(job.path);
            return;
        }
        QString failure;
        try {
            makeFolder(job.folder);
            const std::string header = recoveryHeader(job.record, job.text);
            writeGeneratedFile(job.path, [&](const ByteSink& sink) {
                sink(header);
                sink(job.text);
            });
            if (!job.earlierCopy.isEmpty()) QFile::remove(job.earlierCopy);
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("Cannot write file \"%1\": not enough memory").arg(job.path);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // An earlier process's copy that is not removed yet goes with the next copy that gets through.
        const QString keptEarlier = failure.isEmpty() ? QString() : job.earlierCopy;
        QMetaObject::invokeMethod(
            owner_,
            [owner = owner_, failure, generation = job.generation, keptEarlier] {
                owner->written(failure, generation, keptEarlier);
            },
            Qt::QueuedConnection);
    }

    RecoveryCopies* owner_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    unsigned long long posted_ = 0, done_ = 0;
    bool stop_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

RecoveryCopies::RecoveryCopies(Editor* editor, SourceDocument* document, QObject* parent)
    : QObject(parent), editor_(editor), document_(document), folder_(defaultFolder()) {
    // A name of this process's own that no other process picks, whatever its id.
    name_ = QStringLiteral("%1-%2%3")
                .arg(thisProcess().pid)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                .arg(QLatin1String(kSuffix));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryCopies::timeUp);
    connect(editor_, &Editor::edited, this, &RecoveryCopies::edited);
    connect(editor_, &Editor::loaded, this, &RecoveryCopies::dropped);
    connect(document_, &SourceDocument::saved, this, &RecoveryCopies::dropped);
    // A conversion of the line breaks (or its undo) changes what Save would
    // write: a document with edits to keep gets a copy that says so.
    connect(document_, &SourceDocument::lineBreakChanged, this, [this] {
        if (uncopied_ || copied_) edited();
    });
    writer_ = std::make_unique<Writer>(this);
}

RecoveryCopies::~RecoveryCopies() {
    timer_.stop();
    Writer::Job remove;
    remove.remove = true;
    remove.path = copyPath();
    writer_->post(std::move(remove));
    writer_.reset();
}

QString RecoveryCopies::defaultFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/recovery");
}

void RecoveryCopies::setFolder(const QString& folder) {
    if (folder == folder_) return;
    // A copy in the old folder moves with the next one.
    Writer::Job remove;
    remove.remove = true;
    remove.path = copyPath();
    writer_->post(std::move(remove));
    folder_ = folder;
    if (copied_ && !uncopied_) {
        uncopied_ = true;
        sinceFirstEdit_.start();
        sinceEdit_.start();
    }
}

void RecoveryCopies::setDelays(int quietMs, int longestMs) {
    quietMs_ = quietMs;
    longestMs_ = longestMs;
}

QString RecoveryCopies::copyPath() const { return folder_.isEmpty() ? QString() : QDir(folder_).filePath(name_); }

void RecoveryCopies::edited() {
    if (!uncopied_) {
        uncopied_ = true;
        sinceFirstEdit_.start();
    }
    sinceEdit_.start();
    // One timer for both limits: when it fires it sees which one is reached.
    if (!timer_.isActive())
        timer_.start(static_cast<int>(std::clamp<qint64>(longestMs_ - sinceFirstEdit_.elapsed(), 0, quietMs_)));
}

void RecoveryCopies::timeUp() {
    if (!uncopied_) return;
    const qint64 quiet = sinceEdit_.elapsed(), waited = sinceFirstEdit_.elapsed();
    if (quiet >= quietMs_ || waited >= longestMs_) {
        takeCopy();
        return;
    }
    timer_.start(static_cast<int>(std::min<qint64>(quietMs_ - quiet, longestMs_ - waited)));
}

void RecoveryCopies::dropped() {
    timer_.stop();
    uncopied_ = false;
    copied_ = false;
    copyWanted_ = false;
    earlierCopy_.clear();
    ++generation_;
    Writer::Job remove;
    remove.remove = true;
    remove.path = copyPath();
    writer_->post(std::move(remove));
    if (!writing_) buffer_ = Buffer();  // a later copy takes memory again
}

void RecoveryCopies::takeCopy() {
    if (writing_) {
        copyWanted_ = true;  // once the write under way is done
        return;
    }
    timer_.stop();
    Writer::Job job;
    // One copy of the text as it lies in the editor, into memory kept from
    // the last one, is all the GUI thread pays.
    const size_t length = editor_->length();
    if (length > buffer_.capacity) {
        // Fresh memory, not a larger copy of the old text: it is overwritten whole.
        buffer_ = Buffer();
        const size_t capacity = length + length / 8 + 4096;
        buffer_.data.reset(new (std::nothrow) char[capacity]);
        if (!buffer_.data) {
            written(QStringLiteral("Cannot write file \"%1\": not enough memory").arg(copyPath()), generation_,
                    QString());
            return;
        }
        buffer_.capacity = capacity;
    }
    editor_->copyText(buffer_.data.get());
    buffer_.size = length;
    job.generation = generation_;
    job.folder = folder_;
    job.path = copyPath();
    job.earlierCopy = std::exchange(earlierCopy_, QString());
    job.text = std::string_view(buffer_.data.get(), buffer_.size);
    RecoveryRecord& r = job.record;
    r.pid = thisProcess().pid;
    r.process = thisProcess().token;
    r.host = thisHost();
    r.savedAtMs = QDateTime::currentMSecsSinceEpoch();
    r.path = document_->fileName().toStdString();
    r.lineBreak = document_->lineBreak();
    r.encoding = editor_->encoding();
    if (const auto stamp = document_->stampOnDisk()) r.stamp = toRecoveryStamp(*stamp);
    uncopied_ = false;
    writing_ = true;
    writer_->post(std::move(job));
}

void RecoveryCopies::written(const QString& failure, unsigned generation, const QString& earlierCopy) {
    writing_ = false;
    lastOk_ = failure.isEmpty();
    const bool current = generation == generation_;
    if (lastOk_ && current) copied_ = true;
    if (current && !earlierCopy.isEmpty() && earlierCopy_.isEmpty()) earlierCopy_ = earlierCopy;
    if (lastOk_) {
        if (failing_) {
            failing_ = false;
            emit working();
        }
    } else {
        if (current && !uncopied_) {
            // The edits still want a copy; the next edit tries again.
            uncopied_ = true;
            sinceFirstEdit_.start();
            sinceEdit_.start();
        }
        if (!failing_) {
            failing_ = true;
            emit failed(failure);
        }
    }
    if (!current && !uncopied_) buffer_ = Buffer();
    if (copyWanted_) {
        copyWanted_ = false;
        if (uncopied_ && lastOk_) takeCopy();
    }
}

bool RecoveryCopies::writeNow() {
    if (uncopied_) takeCopy();
    do {
        writer_->waitIdle();
        // The writer's reports, which take the next copy when one is wanted.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    } while (writing_);
    return lastOk_;
}

void RecoveryCopies::adopt(const QString& earlierCopy) {
    earlierCopy_ = earlierCopy;
    if (!uncopied_) {
        uncopied_ = true;
        sinceFirstEdit_.start();
        sinceEdit_.start();
    }
    takeCopy();
}

std::vector<FoundCopy> findEndedCopies(const QString& folder) {
    std::vector<std::pair<long long, FoundCopy>> found;
    if (folder.isEmpty()) return {};
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)},
                                                           QDir::Files | QDir::Hidden, QDir::Name);
    const ProcessIdentity& self = thisProcess();
    const std::string host = thisHost();
    for (const QFileInfo& file : files) {
        FoundCopy copy;
        copy.path = file.filePath();
        RecoveryHeader header;
        try {
            const FileBytes start = readFilePrefix(copy.path, kMaxRecoveryHeader);
            header = readRecoveryHeader(start);
            if (!header.damage.empty()) copy.damage = QString::fromStdString(header.damage);
        } catch (const std::exception& e) {
            copy.damage = QString::fromUtf8(e.what());
        }
        copy.record = header.record;
        if (const auto& r = copy.record) {
            // A running process's copy is its own business, and so is one from another machine.
            if (r->host != host) continue;
            if (r->pid == self.pid && r->process == self.token) continue;
            if (processLife(r->pid, r->process) == ProcessLife::Running) continue;
        }
        const long long when = copy.record ? copy.record->savedAtMs : file.lastModified().toMSecsSinceEpoch();
        found.emplace_back(when, std::move(copy));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FoundCopy> out;
    out.reserve(found.size());
    for (auto& [when, copy] : found) out.push_back(std::move(copy));
    return out;
}

void removeLeftoverParts(const QString& folder) {
    if (folder.isEmpty()) return;
    // A write cut short leaves its temporary file (".travik-" and six
    // characters); one that no write has touched for an hour is no one's.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& part :
         QDir(folder).entryInfoList({QStringLiteral(".travik-??????")}, QDir::Files | QDir::Hidden | QDir::System))
        if (part.lastModified().toUTC() < stale) QFile::remove(part.filePath());
}

ReadCopy readCopy(const QString& path) {
    ReadCopy copy;
    try {
        copy.bytes = readFileBytes(path);
    } catch (const std::bad_alloc&) {
        copy.damage = QStringLiteral("not enough memory to read it");
        return copy;
    } catch (const std::exception& e) {
        copy.damage = QString::fromUtf8(e.what());
        return copy;
    }
    const RecoveryCopy read = readRecoveryCopy(copy.bytes);
    copy.record = read.record;
    copy.text = read.text;
    copy.damage = QString::fromStdString(read.damage);
    return copy;
}

}  // namespace travik
