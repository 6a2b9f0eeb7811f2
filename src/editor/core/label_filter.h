// The filter of Go to Label's list: a name matches when it holds the typed
// letters in their order, in any case ("lp" finds LOOP and LASTPAGE).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

/// Whether name holds the letters of typed in order (ASCII letters in any case).
bool holdsInOrder(std::string_view name, std::string_view typed);

/// The indexes of the names that hold typed in order: first the names equal
/// to it, then those that begin with it, then the others, each group in the
/// names' own order. Blanks in typed are ignored.
std::vector<size_t> filterNames(const std::vector<std::string>& names, std::string_view typed);

}  // namespace travik
