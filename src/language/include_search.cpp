#include "language/include_search.h"

#include <algorithm>

namespace travik {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string joined(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    const char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + std::string(name);
}

std::vector<std::string> split(std::string_view list, char separator) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(separator, at);
        if (end == std::string_view::npos) end = list.size();
        if (end > at) out.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::optional<std::string> env(const IncludeSearchSetting& s, const char* name) {
    return s.environment ? s.environment(name) : std::nullopt;
}

void csnobol4(const IncludeSearchSetting& s, std::vector<std::string>& out) {
    out.push_back(s.programFolder);
    if (const auto path = env(s, "SNOPATH")) {
        for (std::string& folder : split(*path, s.listSeparator)) out.push_back(std::move(folder));
        return;
    }
    std::string base;
    if (const auto lib = env(s, "SNOLIB")) base = *lib;
    else if (!s.systemFolder.empty()) base = joined(s.systemFolder, "../lib/snobol4");
    if (base.empty()) return;
    std::vector<std::string> versions = s.subfolders ? s.subfolders(base) : std::vector<std::string>();
    versions.erase(std::remove(versions.begin(), versions.end(), "local"), versions.end());
    std::sort(versions.rbegin(), versions.rend());  // the newest first
    for (const std::string& v : versions) {
        out.push_back(joined(base, v + "/lib"));
        out.push_back(joined(base, v + "/local"));
    }
    out.push_back(joined(base, "local"));
    out.push_back(base);
}

void spitbol(const IncludeSearchSetting& s, std::vector<std::string>& out) {
    out.push_back(s.programFolder);
    auto path = env(s, "setl4path");
    if (!path) path = env(s, "SETL4PATH");
    if (path) {
        // The list may be written as a csh list: "(a b c)".
        std::string list = *path;
        if (!list.empty() && list.front() == '(') list.erase(0, 1);
        if (!list.empty() && list.back() == ')') list.pop_back();
        for (std::string& folder : split(list, s.listSeparator)) {
            while (!folder.empty() && folder.front() == ' ') folder.erase(0, 1);
            if (!folder.empty()) out.push_back(std::move(folder));
        }
    }
    if (!s.systemFolder.empty()) out.push_back(s.systemFolder);
}

}  // namespace

SnobolSystemKind snobolSystemKind(std::string_view executablePath) {
    const size_t cut = executablePath.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? executablePath : executablePath.substr(cut + 1));
    for (char& c : name) c = lower(c);
    if (name.find("spitbol") != std::string::npos || name.rfind("sbl", 0) == 0) return SnobolSystemKind::Spitbol;
    if (name.find("snobol4") != std::string::npos) return SnobolSystemKind::Csnobol4;
    return SnobolSystemKind::Unknown;
}

std::vector<std::string> includeSearchFolders(SnobolSystemKind kind, const IncludeSearchSetting& setting) {
    std::vector<std::string> all;
    if (kind != SnobolSystemKind::Spitbol) csnobol4(setting, all);
    if (kind != SnobolSystemKind::Csnobol4) spitbol(setting, all);
    std::vector<std::string> out;
    for (std::string& folder : all)
        if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(std::move(folder));
    return out;
}

}  // namespace travik
