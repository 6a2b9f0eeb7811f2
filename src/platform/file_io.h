// Reading and writing the user's files. Every write is atomic: a temporary
// file in the same folder, checked, then renamed over the target.
#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace travik {

/// A failed file operation; the text names the file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A file's bytes, read whole into a buffer that is not cleared first.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<char[]> data, size_t size) : data_(std::move(data)), size_(size) {}
    std::string_view view() const { return {data_.get(), size_}; }
    operator std::string_view() const { return view(); }

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

/// Files this large or larger are not read: text positions are 32-bit.
inline constexpr long long kMaxFileSize = 2LL * 1024 * 1024 * 1024;

/// The whole file; throws FileError. Only regular files below kMaxFileSize
/// are read; a FIFO or device is refused without blocking.
FileBytes readFileBytes(const QString& path);

/// At most maxBytes from the start of a regular file, of any size; throws FileError.
FileBytes readFilePrefix(const QString& path, size_t maxBytes);

/// Receives a file's bytes piece by piece.
using ByteSink = std::function<void(std::string_view)>;

/// Hands the whole file to sink in pieces of about a megabyte, in order,
/// never gathered whole; the same files as readFileBytes, or FileError.
void readFilePieces(const QString& path, const ByteSink& sink);

/// Replaces the file with bytes, or leaves it untouched and throws FileError.
/// Keeps the target's permissions and, where the system allows, its owner and
/// group; a symbolic link keeps pointing at its (updated) target; a target
/// that is not a regular file is refused.
void writeFileAtomic(const QString& path, std::string_view bytes);

/// The same for a file the program generates beside the user's: a symbolic
/// link in its place is replaced by a regular file, never written through.
void writeGeneratedFile(const QString& path, std::string_view bytes);

/// Hands a file's bytes to the sink in order, in pieces of any size.
using BytesProducer = std::function<void(const ByteSink&)>;

/// writeFileAtomic for bytes that are made while they are written: the
/// pieces go to the file through one small buffer, never gathered whole.
/// An exception from produce leaves the file untouched and propagates.
void writeFileAtomic(const QString& path, const BytesProducer& produce);

/// writeGeneratedFile for bytes made while they are written.
void writeGeneratedFile(const QString& path, const BytesProducer& produce);

/// What tells a file on disk apart without reading it: whether it is there,
/// its size, its modification time and the file itself (device and inode;
/// on Windows volume and file index), which a save by renaming changes.
struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long modified = 0;  ///< nanoseconds; 100-nanosecond ticks on Windows
    unsigned long long device = 0;
    unsigned long long file = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file a path names, through symbolic links; a stamp that
/// does not exist when nothing is there; nothing when the system cannot tell
/// (a folder on the way may not be read, say).
std::optional<FileStamp> fileStamp(const QString& path);

/// The process's current folder; when the system cannot name it (the folder
/// was removed), the name it had.
QString currentFolder();

}  // namespace travik
