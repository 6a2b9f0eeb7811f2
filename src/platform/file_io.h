// Reading and writing the user's files. Every write is atomic: a temporary
// file in the same folder, checked, then renamed over the target.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>

namespace travik {

/// A failed file operation; the text names the file and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole file as bytes; throws FileError.
std::string readFileBytes(const QString& path);

/// Replaces the file with bytes, or leaves it untouched and throws FileError.
/// Keeps the target's permissions; a symbolic link keeps pointing at its
/// (updated) target; a target that is not a regular file is refused.
void writeFileAtomic(const QString& path, std::string_view bytes);

}  // namespace travik
