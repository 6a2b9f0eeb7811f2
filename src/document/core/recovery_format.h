// The recovery copy of an unsaved document: a short text header that says
// whose copy it is and how to bring the document back, then the editor's
// bytes as they stood. The header carries the length and a CRC-32 of the
// whole, so a cut or damaged copy is told apart from a good one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/core/encoding.h"
#include "document/core/text.h"

namespace travik {

/// The user's file as it stood when the document was last loaded or saved.
struct RecoveryStamp {
    bool exists = false;
    long long size = 0;
    long long modified = 0;
    unsigned long long device = 0;
    unsigned long long file = 0;
    bool operator==(const RecoveryStamp&) const = default;
};

/// Everything a copy says besides the text.
struct RecoveryRecord {
    long long pid = 0;
    std::string process;  ///< tells the process apart from a later one with the same pid
    std::string host;
    long long savedAtMs = 0;  ///< milliseconds since 1970, UTC
    std::string path;         ///< the document's file (UTF-8); empty while it has no name
    LineBreak lineBreak = LineBreak::CrLf;
    TextEncoding encoding = TextEncoding::Utf8;
    std::optional<RecoveryStamp> stamp;
    bool operator==(const RecoveryRecord&) const = default;
};

/// A header longer than this is damage, not a header.
inline constexpr size_t kMaxRecoveryHeader = 64 * 1024;

/// The header for a copy of text, ending in the empty line after which the
/// text follows.
std::string recoveryHeader(const RecoveryRecord& record, std::string_view text);

/// What the start of a copy says: the record, where the text begins and how
/// long it is, or why it cannot be read.
struct RecoveryHeader {
    std::optional<RecoveryRecord> record;
    size_t textOffset = 0;
    size_t textLength = 0;
    uint32_t checksum = 0;
    size_t checksumOffset = 0;  ///< where the checksum's own line starts: it covers what comes before
    std::string damage;  ///< empty when the header is sound
};

/// Reads the header from the first bytes of a copy (at least its header).
RecoveryHeader readRecoveryHeader(std::string_view start);

/// Reads a whole copy: the record and the text, or why it is damaged (the
/// record may still be known then, the text is not).
struct RecoveryCopy {
    std::optional<RecoveryRecord> record;
    std::string_view text;
    std::string damage;
};
RecoveryCopy readRecoveryCopy(std::string_view bytes);

/// CRC-32 (the one of zip and PNG), continued from crc.
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace travik
