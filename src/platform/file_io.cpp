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

std::string readFileBytes(const QString& path) {
    QFile f(path);
    if (QFileInfo(path).isDir()) fail("Cannot open file", path, QStringLiteral("Is a directory"));
    if (!f.open(QIODevice::ReadOnly)) fail("Cannot open file", path, f.errorString());
    std::string bytes;
    const qint64 size = f.size();
    if (size > 0) bytes.resize(static_cast<size_t>(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = f.read(bytes.data() + got, size - got);
        if (n < 0) fail("Cannot read file", path, f.errorString());
        if (n == 0) break;
        got += n;
    }
    bytes.resize(static_cast<size_t>(got));
    // Files whose size the system does not report (pipes, /proc) read to the end.
    if (size == 0) {
        const QByteArray rest = f.readAll();
        if (f.error() != QFileDevice::NoError) fail("Cannot read file", path, f.errorString());
        bytes.assign(rest.constData(), static_cast<size_t>(rest.size()));
    }
    return bytes;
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
