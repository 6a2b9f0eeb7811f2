// The search shared by the Find and Replace dialogs: where the next find step
// starts, whether the last one selected a match, and the edits that Replace
// and Replace All make. The operations work on byte offsets of the editor's
// text and return what to select or what to splice in; applying it, and every
// message, is the caller's part.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "document/core/find_engine.h"

namespace travik {

/// A find text (UTF-8) in the document's encoding; empty, so never found, when
/// the encoding has no place for it.
std::string encodedNeedle(std::string_view needle, TextEncoding encoding);

/// A selection of the editor's text: bytes [start, end).
struct Selection {
    size_t start = 0;
    size_t end = 0;
    bool operator==(const Selection&) const = default;
};

class SearchSession {
public:
    /// Where the next find step starts: the number of leading bytes it skips.
    size_t searchPos() const { return searchPos_; }
    /// True while the last find step's match is the one to replace.
    bool lastFindOk() const { return lastFindOk_; }
    /// The last text that a find step or Replace All looked for.
    const std::string& lastSearched() const { return lastSearched_; }

    /// Opening a dialog: the next search starts at the top of the text.
    void restart() { searchPos_ = 0; }

    /// One find step over rest, the text from searchPos() to its end (the
    /// caller hands only that part over, so nothing before it is read).
    /// Found: the match to select, in offsets of the whole text, and the next
    /// step starts after it. Not found: nothing, and the next step starts at
    /// the top.
    /// The needle is the text as typed (UTF-8); in a Latin-1 text it is
    /// looked for as Latin-1, and one that Latin-1 cannot hold is not found.
    std::optional<Selection> find(std::string_view rest, std::string_view needle, bool matchCase,
                                  TextEncoding encoding = TextEncoding::Utf8);

    /// Replace of the selection that the last find step made: the edit puts
    /// replacement in place of selected; nothing when no find step selected a
    /// match (a failed search, or a selection of the user's own). The next
    /// search starts after the inserted text.
    std::optional<ReplaceEdit> replace(Selection selected, std::string_view replacement);

    /// Replace All: the selected match, when the last find step made it, and
    /// every match after it and after searchPos(), each searched for in text
    /// as it stands, so that nothing inserted is searched again. One edit of
    /// text (count 0 when there is nothing to replace); the next search
    /// starts at the top. The needle as for find; the replacement is in the
    /// text's own encoding.
    ReplaceEdit replaceAll(std::string_view text, Selection selected, std::string_view needle,
                           std::string_view replacement, bool matchCase,
                           TextEncoding encoding = TextEncoding::Utf8);

private:
    size_t searchPos_ = 0;
    bool lastFindOk_ = false;
    std::string lastSearched_;
};

}  // namespace travik
