#include "editor/core/label_filter.h"

namespace travik {

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool beginsWith(std::string_view name, std::string_view typed) {
    if (typed.size() > name.size()) return false;
    for (size_t i = 0; i < typed.size(); ++i)
        if (upper(name[i]) != upper(typed[i])) return false;
    return true;
}

}  // namespace

bool holdsInOrder(std::string_view name, std::string_view typed) {
    size_t at = 0;
    for (const char c : typed) {
        if (c == ' ') continue;
        while (at < name.size() && upper(name[at]) != upper(c)) ++at;
        if (at == name.size()) return false;
        ++at;
    }
    return true;
}

std::vector<size_t> filterNames(const std::vector<std::string>& names, std::string_view typed) {
    std::string key;
    for (const char c : typed)
        if (c != ' ') key += c;
    std::vector<size_t> equal, begins, others;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (!holdsInOrder(name, key)) continue;
        if (!key.empty() && name.size() == key.size() && beginsWith(name, key)) equal.push_back(i);
        else if (!key.empty() && beginsWith(name, key)) begins.push_back(i);
        else others.push_back(i);
    }
    equal.insert(equal.end(), begins.begin(), begins.end());
    equal.insert(equal.end(), others.begin(), others.end());
    return equal;
}

}  // namespace travik
