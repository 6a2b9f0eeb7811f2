// Reading and writing the user's files. Every write is atomic: a temporary
// file in the same folder, checked, then renamed over the target.
#pragma once

#include <QString>
#include <memory>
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

/// The whole file; throws FileError.
FileBytes readFileBytes(const QString& path);

/// Replaces the file with bytes, or leaves it untouched and throws FileError.
/// Keeps the target's permissions; a symbolic link keeps pointing at its
/// (updated) target; a target that is not a regular file is refused.
void writeFileAtomic(const QString& path, std::string_view bytes);

}  // namespace travik
