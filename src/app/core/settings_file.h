// The settings file snobol.ini: line 1 the SNOBOL system, line 2 the folder
// the Open and Save dialogs start in.
#pragma once

#include <string>
#include <string_view>

namespace travik {

struct SnobolSettings {
    std::string snobolSystem;
    std::string dialogDir;
};

/// Reads both lines, each trimmed of every byte of value 32 or lower; a
/// missing line reads empty.
SnobolSettings parseSettings(std::string_view fileBytes);

/// What Choose Snobol System writes: the path and CR LF, nothing else.
std::string settingsFileText(std::string_view snobolSystem);

}  // namespace travik
