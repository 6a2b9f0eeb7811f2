// Cross reference and source warnings: every input gives a listing, the
// identifier order is a strict order, and the scanner always moves on.
#include <string>

#include "fuzz_check.h"
#include "tools/core/cross_reference.h"
#include "tools/core/source_warnings.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    crossReferenceFile("/w/a.sno", text);
    warningsReport(text);

    ScanPosition position = 1, line = 1, lastPosition = 0;
    std::string identifier, previous;
    for (;;) {
        nextIdentifier(text, position, line, identifier);
        if (identifier.empty()) break;
        FUZZ_CHECK(position > lastPosition);
        FUZZ_CHECK(position <= static_cast<ScanPosition>(text.size()) + 1);
        FUZZ_CHECK(!identifierLess(identifier, identifier));
        if (!previous.empty() && identifier != previous)
            FUZZ_CHECK(identifierLess(identifier, previous) != identifierLess(previous, identifier));
        lastPosition = position;
        previous = identifier;
    }
    return 0;
}
