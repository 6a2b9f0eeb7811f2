#include "app/core/settings_file.h"

#include "document/core/text.h"

namespace travik {

SnobolSettings parseSettings(std::string_view fileBytes) {
    const auto lines = fileLines(fileBytes);
    SnobolSettings s;
    if (lines.size() > 0) s.snobolSystem = std::string(trimControls(lines[0]));
    if (lines.size() > 1) s.dialogDir = std::string(trimControls(lines[1]));
    return s;
}

std::string settingsFileText(std::string_view snobolSystem) {
    std::string out(snobolSystem);
    out += "\r\n";
    return out;
}

}  // namespace travik
