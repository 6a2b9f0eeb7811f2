#include "document/core/search_session.h"

#include <algorithm>

namespace travik {

std::string encodedNeedle(std::string_view needle, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) return std::string(needle);
    return fromUtf8(needle, encoding).value_or(std::string());
}

std::optional<Selection> SearchSession::find(std::string_view rest, std::string_view needle, bool matchCase,
                                             TextEncoding encoding) {
    lastFindOk_ = false;
    if (!needle.empty()) lastSearched_.assign(needle);
    const auto match = findForward(rest, 0, encodedNeedle(needle, encoding), matchCase, encoding);
    if (!match) {
        searchPos_ = 0;
        return std::nullopt;
    }
    const Selection found{searchPos_ + match->start, searchPos_ + match->start + match->length};
    lastFindOk_ = true;
    // The position of the match's last character, counted from 1: the next
    // step starts just after the match.
    searchPos_ = found.end;
    return found;
}

std::optional<ReplaceEdit> SearchSession::replace(Selection selected, std::string_view replacement) {
    const bool haveMatch = lastFindOk_ && selected.end > selected.start;
    lastFindOk_ = false;
    if (!haveMatch) return std::nullopt;
    // The next search starts after the inserted text: never inside it, and
    // never past a match that a shorter replacement moved back.
    searchPos_ = selected.start + replacement.size();
    ReplaceEdit edit;
    edit.count = 1;
    edit.start = selected.start;
    edit.end = selected.end;
    edit.text.assign(replacement);
    edit.replacedAt.push_back(0);
    return edit;
}

ReplaceEdit SearchSession::replaceAll(std::string_view text, Selection selected, std::string_view needle,
                                      std::string_view replacement, bool matchCase, TextEncoding encoding) {
    const bool haveMatch = lastFindOk_ && selected.end > selected.start;
    if (!needle.empty()) lastSearched_.assign(needle);
    size_t from = searchPos_;
    if (haveMatch) from = std::max(from, selected.end);
    lastFindOk_ = false;
    searchPos_ = 0;

    ReplaceEdit rest = replaceAllFrom(text, from, encodedNeedle(needle, encoding), replacement, matchCase, encoding);
    if (!haveMatch) return rest;

    // The selected match first, then the unchanged text up to the next match
    // and the rest's own edit.
    ReplaceEdit edit;
    edit.count = rest.count + 1;
    edit.start = selected.start;
    edit.end = selected.end;
    edit.text.assign(replacement);
    edit.replacedAt.push_back(0);
    if (rest.count) {
        edit.text.reserve(edit.text.size() + rest.start - selected.end + rest.text.size());
        edit.text.append(text.substr(selected.end, rest.start - selected.end));
        for (size_t offset : rest.replacedAt) edit.replacedAt.push_back(edit.text.size() + offset);
        edit.text += rest.text;
        edit.end = rest.end;
    }
    return edit;
}

}  // namespace travik
