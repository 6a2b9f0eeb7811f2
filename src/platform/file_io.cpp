#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the macros
#endif
#include <windows.h>

#include <random>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <system_error>
#include <thread>
#endif

namespace travik {

namespace {

[[noreturn]] void fail(const char* what, const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("%1 \"%2\": %3").arg(QString::fromUtf8(what), path, reason).toStdString());
}

[[noreturn]] void refuse(const QString& path, const char* why) {
    throw FileError(QStringLiteral("\"%1\" %2").arg(path, QString::fromUtf8(why)).toStdString());
}

// The size of the pieces readFilePieces hands over.
constexpr size_t kPiece = 1 << 20;

// A buffer that grows by doubling as bytes arrive.
class Growing {
public:
    explicit Growing(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)), data_(new char[capacity_]) {}
    char* free() { return data_.get() + size_; }
    size_t room() {
        if (size_ == capacity_) {
            auto bigger = std::unique_ptr<char[]>(new char[capacity_ * 2]);
            std::memcpy(bigger.get(), data_.get(), size_);
            data_ = std::move(bigger);
            capacity_ *= 2;
        }
        return capacity_ - size_;
    }
    void grew(size_t n) { size_ += n; }
    size_t size() const { return size_; }
    FileBytes take() { return FileBytes(std::move(data_), size_); }

private:
    size_t capacity_;
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

// Gathers small pieces into writes of kChunk bytes; a piece as large as a
// chunk goes out as it stands, without a copy.
class ChunkedWriter {
public:
    static constexpr size_t kChunk = 1 << 20;
    explicit ChunkedWriter(std::function<void(const char*, size_t)> write)
        : write_(std::move(write)), buffer_(new char[kChunk]) {}
    void add(std::string_view piece) {
        if (piece.empty()) return;
        if (piece.size() >= kChunk) {
            flush();
            write_(piece.data(), piece.size());
            return;
        }
        if (piece.size() > kChunk - used_) flush();
        std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
        used_ += piece.size();
    }
    void flush() {
        if (used_) write_(buffer_.get(), used_);
        used_ = 0;
    }

private:
    std::function<void(const char*, size_t)> write_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

// Runs produce, writing its pieces with write.
void writeProduced(const BytesProducer& produce, std::function<void(const char*, size_t)> write) {
    ChunkedWriter writer(std::move(write));
    produce([&](std::string_view piece) { writer.add(piece); });
    writer.flush();
}

#ifdef Q_OS_WIN

FileBytes readFile(const QString& path, size_t limit, bool whole) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) refuse(path, "is not a regular file");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) fail("Cannot open file", path, f.errorString());
    if (whole && f.size() >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");
    Growing buffer(std::min<size_t>(static_cast<size_t>(std::max<qint64>(f.size(), 0)), limit) + 1);
    while (buffer.size() < limit) {
        const size_t want = std::min(buffer.room(), limit - buffer.size());
        const qint64 n = f.read(buffer.free(), static_cast<qint64>(want));
        if (n < 0) fail("Cannot read file", path, f.errorString());
        if (n == 0) break;
        buffer.grew(static_cast<size_t>(n));
    }
    if (whole && static_cast<long long>(buffer.size()) >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");
    return buffer.take();
}

void readPieces(const QString& path, const ByteSink& sink) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) refuse(path, "is not a regular file");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) fail("Cannot open file", path, f.errorString());
    if (f.size() >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (long long total = 0;;) {
        const qint64 n = f.read(buffer.get(), static_cast<qint64>(kPiece));
        if (n < 0) fail("Cannot read file", path, f.errorString());
        if (n == 0) break;
        total += n;
        if (total >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");  // it grew while being read
        sink(std::string_view(buffer.get(), static_cast<size_t>(n)));
    }
}

// The name Win32 calls take for path: absolute, with backslashes, and past MAX_PATH in the
// \\?\ form, as Qt opens such files (the folder may be deep even where the name is short).
std::wstring win32Name(const QString& path) {
    QString name = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (name.size() >= MAX_PATH - 16 && !name.startsWith(QLatin1String("\\\\?\\"))) {
        if (name.startsWith(QLatin1String("\\\\"))) name = QStringLiteral("\\\\?\\UNC\\") + name.mid(2);
        else if (name.size() > 2 && name[1] == QLatin1Char(':')) name.prepend(QStringLiteral("\\\\?\\"));
    }
    return name.toStdWString();
}

QString win32Reason(DWORD code) { return qt_error_string(static_cast<int>(code)); }

// An open handle on a new temporary file; the file goes unless it was renamed into place.
struct TempFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring name;
    bool placed = false;
    ~TempFile() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        if (!name.empty() && !placed) DeleteFileW(name.c_str());
    }
};

// A new file ".travik-XXXXXX" beside target, open for writing and shared with no one: a short
// name that fits wherever the target's does (a name of 250 characters leaves no room for a suffix).
void createTemp(TempFile& temp, const QString& path, const std::wstring& target) {
    static const wchar_t kChars[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const size_t slash = target.find_last_of(L'\\');
    const std::wstring folder = target.substr(0, slash == std::wstring::npos ? 0 : slash + 1);
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = folder + L".travik-";
        for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars / sizeof *kChars - 1)];
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            temp.handle = h;
            temp.name = std::move(name);
            return;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) fail("Cannot create file", path, win32Reason(error));
    }
    fail("Cannot create file", path, win32Reason(ERROR_FILE_EXISTS));
}

// Writes the bytes to a new file beside the target, flushes it to the disk and renames it over
// the target: a reader sees the old file or the new one, never half of one. A document saved
// through a symbolic link replaces the link's target; a generated file replaces the link.
void replaceFile(const QString& path, const BytesProducer& produce, bool followLinks) {
    QFileInfo info(path);
    if (followLinks) {
        for (int depth = 0; depth < 64 && info.isSymbolicLink(); ++depth) info.setFile(info.symLinkTarget());
    }
    if (info.exists() && !info.isFile() && !info.isSymbolicLink())
        fail("Cannot write file", path, QStringLiteral("Not a regular file"));
    const std::wstring target = win32Name(info.filePath());
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        fail("Cannot write file", path, win32Reason(ERROR_ACCESS_DENIED));
    TempFile temp;
    createTemp(temp, path, target);
    writeProduced(produce, [&](const char* data, size_t size) {
        for (size_t done = 0; done < size;) {
            const DWORD want = static_cast<DWORD>(std::min<size_t>(ChunkedWriter::kChunk, size - done));
            DWORD wrote = 0;
            if (!WriteFile(temp.handle, data + done, want, &wrote, nullptr) || wrote == 0)
                fail("Cannot write file", path, win32Reason(GetLastError()));
            done += wrote;
        }
    });
    if (!FlushFileBuffers(temp.handle)) fail("Cannot write file", path, win32Reason(GetLastError()));
    CloseHandle(temp.handle);
    temp.handle = INVALID_HANDLE_VALUE;
    if (!MoveFileExW(temp.name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        fail("Cannot write file", path, win32Reason(GetLastError()));
    temp.placed = true;
}

#else

QString reasonOf(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

std::string nativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Closes the descriptor and removes the temporary file unless the save got through.
struct TempFile : Descriptor {
    std::string name;
    bool done = false;
    ~TempFile() {
        if (!done && !name.empty()) ::unlink(name.c_str());
    }
};

int openNoIntr(const char* name, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(name, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens a regular file for reading; its size in st.
void openRegular(const QString& path, Descriptor& f, struct stat& st) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    f.fd = openNoIntr(nativeName(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0) fail("Cannot open file", path, reasonOf(errno));
    if (::fstat(f.fd, &st) != 0) fail("Cannot open file", path, reasonOf(errno));
    if (!S_ISREG(st.st_mode)) refuse(path, "is not a regular file");
}

FileBytes readFile(const QString& path, size_t limit, bool whole) {
    Descriptor f;
    struct stat st;
    openRegular(path, f, st);
    if (whole && st.st_size >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");
    Growing buffer(std::min(static_cast<size_t>(st.st_size), limit) + 1);
    while (buffer.size() < limit) {
        const size_t want = std::min(buffer.room(), limit - buffer.size());
        const ssize_t n = ::read(f.fd, buffer.free(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot read file", path, reasonOf(errno));
        if (n == 0) break;
        buffer.grew(static_cast<size_t>(n));
        if (whole && static_cast<long long>(buffer.size()) >= kMaxFileSize)  // it grew while being read
            refuse(path, "is too large (2 GiB or more)");
    }
    return buffer.take();
}

void readPieces(const QString& path, const ByteSink& sink) {
    Descriptor f;
    struct stat st;
    openRegular(path, f, st);
    if (st.st_size >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (long long total = 0;;) {
        const ssize_t n = ::read(f.fd, buffer.get(), kPiece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail("Cannot read file", path, reasonOf(errno));
        if (n == 0) break;
        total += n;
        if (total >= kMaxFileSize) refuse(path, "is too large (2 GiB or more)");  // it grew while being read
        sink(std::string_view(buffer.get(), static_cast<size_t>(n)));
    }
}

// The file a chain of symbolic links ends at (which need not exist).
std::string followLinks(const QString& path, std::string name) {
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        if (hops == 40) fail("Cannot write file", path, reasonOf(ELOOP));
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
            if (n < 0) fail("Cannot write file", path, reasonOf(errno));
            if (static_cast<size_t>(n) < target.size()) {
                target.resize(static_cast<size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        const size_t slash = name.rfind('/');
        if (target.empty() || target[0] == '/' || slash == std::string::npos) name = target;
        else name = name.substr(0, slash + 1) + target;
    }
}

std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// A new file ".travik-XXXXXX" in folder: a short name that fits wherever the target's does.
void createTemp(TempFile& temp, const QString& path, const std::string& folder, mode_t mode) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "/.travik-";
        for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
        const int fd = openNoIntr(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.fd = fd;
            temp.name = std::move(name);
            return;
        }
        if (errno != EEXIST) fail("Cannot create file", path, reasonOf(errno));
    }
    fail("Cannot create file", path, reasonOf(EEXIST));
}

// Gives the temporary file the old file's owner, group and permissions. A user
// who may not give files away keeps the group where allowed, and ownership.
void keepOwnerAndMode(int fd, const QString& path, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) fail("Cannot write file", path, reasonOf(errno));
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            if (errno != EPERM) fail("Cannot write file", path, reasonOf(errno));
            if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
                fail("Cannot write file", path, reasonOf(errno));
        }
    }
    // After the change of owner, which clears the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) fail("Cannot write file", path, reasonOf(errno));
}

void replaceFile(const QString& path, const BytesProducer& produce, bool throughLinks) {
    std::string target = nativeName(path);
    if (throughLinks) target = followLinks(path, target);

    struct stat old;
    bool keep = false;
    if (::lstat(target.c_str(), &old) == 0) {
        if (S_ISREG(old.st_mode)) keep = true;
        else if (!S_ISLNK(old.st_mode)) fail("Cannot write file", path, QStringLiteral("Not a regular file"));
    } else if (errno != ENOENT) {
        fail("Cannot write file", path, reasonOf(errno));
    }

    // A new file gets the usual permissions (0666 less the umask); a replaced one its old ones.
    TempFile temp;
    const std::string folder = folderOf(target);
    createTemp(temp, path, folder, keep ? 0600 : 0666);
    off_t written = 0;
#ifdef __linux__
    // The disk starts on each few megabytes as they are written, so the
    // fsync below waits for the last of them only.
    constexpr off_t kWriteBehind = 4 << 20;
    off_t started = 0;
#endif
    writeProduced(produce, [&](const char* data, size_t size) {
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(temp.fd, data + done, std::min(size - done, ChunkedWriter::kChunk));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail("Cannot write file", path, reasonOf(errno));
            done += static_cast<size_t>(n);
            written += n;
        }
#ifdef __linux__
        if (written - started >= kWriteBehind) {
            ::sync_file_range(temp.fd, started, written - started, SYNC_FILE_RANGE_WRITE);  // only a hint
            started = written;
        }
#endif
    });
    if (keep) keepOwnerAndMode(temp.fd, path, old);
    if (::fsync(temp.fd) != 0) fail("Cannot write file", path, reasonOf(errno));
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) fail("Cannot write file", path, reasonOf(errno));
    // The replaced file's pages and blocks are freed when its last user lets
    // go of it: held open here, it is let go of on a thread of its own, so a
    // large file's release does not hold up the save.
    Descriptor replaced;
    if (keep) replaced.fd = openNoIntr(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // rename replaces a symbolic link itself, never what it points at.
    if (::rename(temp.name.c_str(), target.c_str()) != 0) fail("Cannot write file", path, reasonOf(errno));
    temp.done = true;
    if (replaced.fd >= 0) {
        try {
            std::thread([fd = replaced.fd] { ::close(fd); }).detach();
            replaced.fd = -1;
        } catch (const std::system_error&) {
            // No thread to spare: it is closed here.
        }
    }
    // The new name is durable once the folder is; a folder that cannot be synced is no error.
    const int dir = openNoIntr(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

#endif

}  // namespace

FileBytes readFileBytes(const QString& path) { return readFile(path, static_cast<size_t>(-1), true); }

FileBytes readFilePrefix(const QString& path, size_t maxBytes) { return readFile(path, maxBytes, false); }

void readFilePieces(const QString& path, const ByteSink& sink) { readPieces(path, sink); }

namespace {

BytesProducer whole(std::string_view bytes) {
    return [bytes](const ByteSink& sink) { sink(bytes); };
}

}  // namespace

void writeFileAtomic(const QString& path, std::string_view bytes) { replaceFile(path, whole(bytes), true); }

void writeGeneratedFile(const QString& path, std::string_view bytes) { replaceFile(path, whole(bytes), false); }

void writeFileAtomic(const QString& path, const BytesProducer& produce) { replaceFile(path, produce, true); }

void writeGeneratedFile(const QString& path, const BytesProducer& produce) { replaceFile(path, produce, false); }

#ifdef Q_OS_WIN

std::optional<FileStamp> fileStamp(const QString& path) {
    // No access asked for: only the file's attributes are read, whoever has it open.
    const HANDLE h = CreateFileW(win32Name(path).c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileStamp{};
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    stamp.modified = static_cast<long long>(
        (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime);
    stamp.device = info.dwVolumeSerialNumber;
    stamp.file = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return stamp;
}

#else

std::optional<FileStamp> fileStamp(const QString& path) {
    struct stat st;
    if (::stat(nativeName(path).c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileStamp{};
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<long long>(st.st_size);
#ifdef __APPLE__
    const timespec& modified = st.st_mtimespec;
#else
    const timespec& modified = st.st_mtim;
#endif
    stamp.modified = static_cast<long long>(modified.tv_sec) * 1'000'000'000 + modified.tv_nsec;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.file = static_cast<unsigned long long>(st.st_ino);
    return stamp;
}

#endif

QString currentFolder() {
    const QString path = QDir::currentPath();
#ifdef Q_OS_LINUX
    if (path.isEmpty()) {
        // The system still knows the name a removed folder had.
        QString gone = QFileInfo(QStringLiteral("/proc/self/cwd")).symLinkTarget();
        const QString deleted = QStringLiteral(" (deleted)");
        if (gone.endsWith(deleted)) gone.chop(deleted.size());
        if (!gone.isEmpty()) return gone;
        return qEnvironmentVariable("PWD");
    }
#endif
    return path;
}

}  // namespace travik
