#include "run/core/line_shift.h"

#include <algorithm>

namespace travik {

void LineShift::replaced(size_t first, size_t oldLines, size_t newLines) {
    if (oldLines == newLines && oldLines <= 1) return;  // typing within a line moves no line
    edits_.push_back({first, oldLines, newLines});
}

size_t LineShift::map(size_t line) const {
    for (const Edit& e : edits_) {
        if (line < e.first) continue;
        if (line >= e.first + e.oldLines) {
            line = line - e.oldLines + e.newLines;
            continue;
        }
        const size_t offset = line - e.first;
        line = e.first + (e.newLines == 0 ? 0 : std::min(offset, e.newLines - 1));
    }
    return line;
}

}  // namespace travik
