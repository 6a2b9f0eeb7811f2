#include "document/core/recovery_format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace travik {

namespace {

constexpr std::string_view kMagic = "Travik recovery copy 1";

// Eight tables for the CRC taken eight bytes at a time (slicing by eight).
constexpr std::array<std::array<uint32_t, 256>, 8> makeCrcTables() {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
    return t;
}
constexpr auto kCrc = makeCrcTables();

// Values go on one line each: line breaks, other control bytes and "%" are
// written as "%HH".
std::string escaped(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescaped(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        if (i + 2 >= value.size()) return std::nullopt;
        const int hi = hexDigit(value[i + 1]), lo = hexDigit(value[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

template <typename T>
bool number(std::string_view text, T& value, int base = 10) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i <= text.size()) {
        const size_t blank = text.find(' ', i);
        const size_t end = blank == std::string_view::npos ? text.size() : blank;
        out.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

const char* lineBreakName(LineBreak style) {
    switch (style) {
    case LineBreak::CrLf: return "crlf";
    case LineBreak::Lf: return "lf";
    case LineBreak::Cr: return "cr";
    }
    return "crlf";
}

RecoveryHeader damaged(std::string why) {
    RecoveryHeader h;
    h.damage = std::move(why);
    return h;
}

}  // namespace

uint32_t crc32(std::string_view bytes, uint32_t crc) {
    crc = ~crc;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t lo = (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24) ^ crc;
        const uint32_t hi = p[4] | p[5] << 8 | p[6] << 16 | static_cast<uint32_t>(p[7]) << 24;
        crc = kCrc[7][lo & 0xFF] ^ kCrc[6][(lo >> 8) & 0xFF] ^ kCrc[5][(lo >> 16) & 0xFF] ^ kCrc[4][lo >> 24] ^
              kCrc[3][hi & 0xFF] ^ kCrc[2][(hi >> 8) & 0xFF] ^ kCrc[1][(hi >> 16) & 0xFF] ^ kCrc[0][hi >> 24];
    }
    for (; n > 0; ++p, --n) crc = kCrc[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string recoveryHeader(const RecoveryRecord& r, std::string_view text) {
    std::string h;
    h += kMagic;
    h += '\n';
    h += "pid " + decimal(r.pid) + '\n';
    h += "process " + escaped(r.process) + '\n';
    h += "host " + escaped(r.host) + '\n';
    h += "saved " + decimal(r.savedAtMs) + '\n';
    if (r.path.empty()) h += "untitled\n";
    else h += "file " + escaped(r.path) + '\n';
    h += std::string("line-break ") + lineBreakName(r.lineBreak) + '\n';
    h += std::string("encoding ") + (r.encoding == TextEncoding::Latin1 ? "latin-1" : "utf-8") + '\n';
    if (r.stamp) {
        const RecoveryStamp& s = *r.stamp;
        h += "stamp " + decimal(s.exists ? 1 : 0) + ' ' + decimal(s.size) + ' ' + decimal(s.modified) + ' ' +
             std::to_string(s.device) + ' ' + std::to_string(s.file) + '\n';
    }
    h += "length " + std::to_string(text.size()) + '\n';
    // The checksum covers every line above and the text.
    char sum[16];
    const int n = std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(crc32(text, crc32(h))));
    h += "checksum ";
    h.append(sum, static_cast<size_t>(n));
    h += "\n\n";
    return h;
}

RecoveryHeader readRecoveryHeader(std::string_view start) {
    if (start.empty()) return damaged("it is empty");
    const std::string_view family = kMagic.substr(0, kMagic.rfind(' ') + 1);
    if (!start.starts_with(family) && !family.starts_with(start)) return damaged("it is not a recovery copy");
    const size_t end = start.substr(0, kMaxRecoveryHeader).find("\n\n");
    if (end == std::string_view::npos) return damaged("it is cut short");
    const std::string_view header = start.substr(0, end + 1);
    RecoveryRecord r;
    RecoveryHeader result;
    bool seen[8] = {};  // pid, process, saved, name, length, checksum, line break, encoding
    size_t at = 0, lineNo = 0, checksumLine = std::string_view::npos;
    while (at < header.size()) {
        const size_t eol = header.find('\n', at);
        const std::string_view line = header.substr(at, eol - at);
        const size_t lineStart = at;
        at = eol + 1;
        if (lineNo++ == 0) {
            if (line != kMagic) return damaged("it was written by another version of Travik");
            continue;
        }
        if (checksumLine != std::string_view::npos) return damaged("its header is damaged");
        const size_t blank = line.find(' ');
        const std::string_view key = line.substr(0, blank);
        const std::string_view value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        bool ok = true;
        if (key == "pid") ok = seen[0] = number(value, r.pid);
        else if (key == "process") {
            auto v = unescaped(value);
            if ((ok = seen[1] = v.has_value())) r.process = *v;
        } else if (key == "host") {
            auto v = unescaped(value);
            if ((ok = v.has_value())) r.host = *v;
        } else if (key == "saved") ok = seen[2] = number(value, r.savedAtMs);
        else if (key == "untitled") {
            ok = seen[3] = value.empty() && blank == std::string_view::npos;
            r.path.clear();
        } else if (key == "file") {
            auto v = unescaped(value);
            ok = seen[3] = v.has_value() && !v->empty();
            if (ok) r.path = *v;
        } else if (key == "line-break") {
            seen[6] = true;
            if (value == "crlf") r.lineBreak = LineBreak::CrLf;
            else if (value == "lf") r.lineBreak = LineBreak::Lf;
            else if (value == "cr") r.lineBreak = LineBreak::Cr;
            else ok = false;
        } else if (key == "encoding") {
            seen[7] = true;
            if (value == "utf-8") r.encoding = TextEncoding::Utf8;
            else if (value == "latin-1") r.encoding = TextEncoding::Latin1;
            else ok = false;
        } else if (key == "stamp") {
            const auto w = words(value);
            RecoveryStamp s;
            int exists = 0;
            ok = w.size() == 5 && number(w[0], exists) && (exists == 0 || exists == 1) && number(w[1], s.size) &&
                 number(w[2], s.modified) && number(w[3], s.device) && number(w[4], s.file);
            s.exists = exists == 1;
            if (ok) r.stamp = s;
        } else if (key == "length") {
            ok = seen[4] = number(value, result.textLength);
        } else if (key == "checksum") {
            ok = seen[5] = value.size() == 8 && number(value, result.checksum, 16);
            checksumLine = lineStart;
        }
        // Other keys are a later version's additions: read past them.
        if (!ok) return damaged("its header is damaged");
    }
    for (const bool s : seen)
        if (!s) return damaged("its header is incomplete");
    result.record = std::move(r);
    result.textOffset = end + 2;
    result.checksumOffset = checksumLine;
    return result;
}

RecoveryCopy readRecoveryCopy(std::string_view bytes) {
    RecoveryCopy copy;
    const RecoveryHeader h = readRecoveryHeader(bytes);
    copy.record = h.record;
    if (!h.damage.empty()) {
        copy.damage = h.damage;
        return copy;
    }
    if (bytes.size() - h.textOffset != h.textLength) {
        copy.damage = bytes.size() - h.textOffset < h.textLength ? "it is cut short" : "it holds more than it should";
        return copy;
    }
    const std::string_view text = bytes.substr(h.textOffset);
    if (crc32(text, crc32(bytes.substr(0, h.checksumOffset))) != h.checksum) {
        copy.damage = "its checksum does not match: the copy is damaged";
        return copy;
    }
    copy.text = text;
    return copy;
}

}  // namespace travik
