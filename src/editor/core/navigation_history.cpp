#include "editor/core/navigation_history.h"

namespace travik {

void NavigationHistory::jumped(const NavigationPlace& from, const NavigationPlace& to) {
    if (!places_.empty()) places_.resize(current_ + 1);
    if (places_.empty() || places_.back() != from) places_.push_back(from);
    if (places_.back() != to) places_.push_back(to);
    if (places_.size() > kLimit) places_.erase(places_.begin(), places_.begin() + static_cast<ptrdiff_t>(places_.size() - kLimit));
    current_ = places_.size() - 1;
}

std::optional<NavigationPlace> NavigationHistory::back(const NavigationPlace& here) {
    for (size_t i = current_; i-- > 0 && i < places_.size();)
        if (places_[i] != here) {
            current_ = i;
            return places_[i];
        }
    return std::nullopt;
}

std::optional<NavigationPlace> NavigationHistory::forward(const NavigationPlace& here) {
    for (size_t i = current_ + 1; i < places_.size(); ++i)
        if (places_[i] != here) {
            current_ = i;
            return places_[i];
        }
    return std::nullopt;
}

void NavigationHistory::replaced(const std::string& file, size_t position, size_t removed, size_t inserted) {
    for (NavigationPlace& p : places_) {
        if (p.file != file || p.position < position) continue;
        p.position = p.position >= position + removed ? p.position - removed + inserted : position;
    }
}

void NavigationHistory::forget(const std::string& file) {
    std::vector<NavigationPlace> kept;
    size_t current = 0;
    for (size_t i = 0; i < places_.size(); ++i) {
        if (places_[i].file == file) continue;
        if (i <= current_) current = kept.size();
        kept.push_back(places_[i]);
    }
    places_ = std::move(kept);
    current_ = places_.empty() ? 0 : std::min(current, places_.size() - 1);
}

void NavigationHistory::renamed(const std::string& from, const std::string& to) {
    for (NavigationPlace& p : places_)
        if (p.file == from) p.file = to;
}

}  // namespace travik
