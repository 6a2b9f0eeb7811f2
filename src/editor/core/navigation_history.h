// The places the user jumped from and to, for going back and forward between
// them. A place is a file and a byte offset in it; the places in a file move
// with its text as edits change it around them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace travik {

struct NavigationPlace {
    std::string file;  ///< empty for a document without a name
    size_t position = 0;
    bool operator==(const NavigationPlace&) const = default;
};

class NavigationHistory {
public:
    static constexpr size_t kLimit = 100;

    /// A jump from one place to another. The places that Forward would have
    /// gone to are dropped.
    void jumped(const NavigationPlace& from, const NavigationPlace& to);
    /// The place before the current one that is not here, and makes it the
    /// current one; none at the start.
    std::optional<NavigationPlace> back(const NavigationPlace& here);
    /// The place after the current one that is not here, likewise.
    std::optional<NavigationPlace> forward(const NavigationPlace& here);
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < places_.size(); }

    /// Bytes [position, position + removed) of file were replaced by inserted
    /// bytes: the places after them move, those inside go to their start.
    void replaced(const std::string& file, size_t position, size_t removed, size_t inserted);
    /// The places in file are no longer there (a document without a name was dropped).
    void forget(const std::string& file);
    /// The places in from are now in to (a document without a name was saved under one).
    void renamed(const std::string& from, const std::string& to);

    const std::vector<NavigationPlace>& places() const { return places_; }
    size_t current() const { return current_; }
    /// Makes a place current again (after a Back or Forward that could not be made).
    void restore(size_t current) {
        if (current < places_.size()) current_ = current;
    }

private:
    std::vector<NavigationPlace> places_;
    size_t current_ = 0;  // meaningful when places_ is not empty
};

}  // namespace travik
