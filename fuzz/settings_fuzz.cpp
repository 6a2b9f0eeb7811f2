// snobol.ini: the two lines read, and what Choose Snobol System writes read back.
#include <string>

#include "app/core/settings_file.h"
#include "document/core/text.h"
#include "fuzz_check.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SnobolSettings s = parseSettings(bytes);
    const auto lines = fileLines(bytes);
    FUZZ_CHECK(s.snobolSystem == (lines.size() > 0 ? trimControls(lines[0]) : std::string_view()));
    FUZZ_CHECK(s.dialogDir == (lines.size() > 1 ? trimControls(lines[1]) : std::string_view()));

    // A chosen path without line breaks comes back as the system, trimmed, with no dialog folder.
    if (bytes.find_first_of("\r\n") == std::string_view::npos) {
        const SnobolSettings back = parseSettings(settingsFileText(bytes));
        FUZZ_CHECK(back.snobolSystem == trimControls(bytes));
        FUZZ_CHECK(back.dialogDir.empty());
    }
    return 0;
}
