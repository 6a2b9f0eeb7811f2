#include "platform/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace travik {

namespace {

[[noreturn]] void fail(const char* what, const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(QString::fromUtf8(what), path, reason).toStdString());
}

}  // namespace

FileBytes readFileBytes(const QString& path) {
    QFile f(path);
    if (QFileInfo(path).isDir()) fail("Cannot open file", path, QStringLiteral("Is a directory"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) fail("Cannot open file", path, f.errorString());
    // Files whose size the system does not report (pipes, /proc) read to the end.
    size_t capacity = static_cast<size_t>(std::max<qint64>(f.size(), 0)) + 1;
    auto data = std::unique_ptr<char[]>(new char[capacity]);
    size_t got = 0;
    for (;;) {
        if (got == capacity) {
            auto bigger = std::unique_ptr<char[]>(new char[capacity * 2]);
            std::memcpy(bigger.get(), data.get(), got);
            data = std::move(bigger);
            capacity *= 2;
        }
        const qint64 n = f.read(data.get() + got, static_cast<qint64>(capacity - got));
        if (n < 0) fail("Cannot read file", path, f.errorString());
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return FileBytes(std::move(data), got);
}

void writeFileAtomic(const QString& path, std::string_view bytes) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) fail("Cannot write file", path, QStringLiteral("Not a regular file"));
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail("Cannot create file", path, f.errorString());
    constexpr size_t kChunk = 1 << 20;
    for (size_t done = 0; done < bytes.size();) {
        const size_t n = std::min(kChunk, bytes.size() - done);
        errno = 0;
        if (f.write(bytes.data() + done, static_cast<qint64>(n)) != static_cast<qint64>(n) ||
            f.error() != QFileDevice::NoError) {
            // Qt reports some failed writes as "Unknown error"; the system's reason is in errno.
            const int code = errno;
            const QString reason = code ? QString::fromLocal8Bit(std::strerror(code)) : f.errorString();
            f.cancelWriting();
            fail("Cannot write file", path, reason);
        }
        done += n;
    }
    if (!f.flush() || f.error() != QFileDevice::NoError) {
        const QString reason = f.errorString();
        f.cancelWriting();
        fail("Cannot write file", path, reason);
    }
    if (!f.commit()) fail("Cannot write file", path, f.errorString());
}

}  // namespace travik
