// Recovery copies: whatever bytes a copy holds, reading it never fails
// unsafely; a copy that reads as sound comes back the same once written
// again; and any record and text written read back as they were.
#include <string>

#include "document/core/recovery_format.h"
#include "fuzz_check.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RecoveryCopy read = readRecoveryCopy(bytes);
    if (read.damage.empty()) {
        FUZZ_CHECK(read.record.has_value());
        const std::string again = recoveryHeader(*read.record, read.text) + std::string(read.text);
        const RecoveryCopy back = readRecoveryCopy(again);
        FUZZ_CHECK(back.damage.empty() && back.record == read.record && back.text == read.text);
    }

    // The same bytes as a record's fields and a text.
    fuzz::Input in(data, size);
    RecoveryRecord r;
    r.pid = in.byte() * 65536 + in.byte();
    r.process = std::string(in.take(in.byte() % 64));
    r.host = std::string(in.take(in.byte() % 32));
    r.savedAtMs = static_cast<long long>(in.byte()) << 32;
    r.path = std::string(in.take(in.byte()));
    const uint8_t shape = in.byte();
    r.lineBreak = static_cast<LineBreak>(shape % 3);
    r.encoding = shape & 4 ? TextEncoding::Latin1 : TextEncoding::Utf8;
    if (shape & 8) r.stamp = RecoveryStamp{(shape & 16) != 0, in.byte(), -static_cast<long long>(in.byte()), 7, ~0ull};
    const std::string_view text = in.rest();
    const std::string copy = recoveryHeader(r, text) + std::string(text);
    const RecoveryCopy back = readRecoveryCopy(copy);
    FUZZ_CHECK(back.damage.empty() && back.record == r && back.text == text);
    // Cut anywhere, it is damaged, never taken for sound.
    if (!copy.empty()) FUZZ_CHECK(!readRecoveryCopy(std::string_view(copy).substr(0, copy.size() - 1)).damage.empty());
    return 0;
}
