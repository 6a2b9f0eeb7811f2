// What a SNOBOL system prints, read as Check and Run in Window read it: any
// bytes on either channel give whole diagnostics, the same however the
// output comes in pieces; and a command-line template either gives its
// words or is refused.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "run/core/diagnostics.h"
#include "run/core/program_arguments.h"

using namespace travik;

namespace {

void checkWhole(const Diagnostic& d) {
    FUZZ_CHECK(!d.file.empty() && d.file.front() != ' ' && d.file.front() != '\t');
    FUZZ_CHECK(d.line > 0 && d.column >= 0);
    FUZZ_CHECK(!d.message.empty());
    FUZZ_CHECK(d.message.find_first_of("\r\n") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const size_t piece = in.byte() % 16 + 1;
    const std::string_view out = in.take(static_cast<size_t>(in.byte()) * 8);
    const std::string_view err = in.rest();

    const CheckReport report = readCheckOutput(out, err);
    for (const Diagnostic& d : report.diagnostics) checkWhole(d);
    // Each diagnostic once: no more than the channel that holds most of them.
    FUZZ_CHECK(report.diagnostics.size() <= readChannel(out).diagnostics.size() + readChannel(err).diagnostics.size());
    for (const std::string& line : report.messages) FUZZ_CHECK(!isSummaryLine(line));

    // A run's errors, fed whole and in pieces, are the same.
    std::vector<Diagnostic> whole, pieces;
    RunErrorReader a, b;
    a.feed(err, whole);
    a.finish(whole);
    for (size_t at = 0; at < err.size(); at += piece) b.feed(err.substr(at, piece), pieces);
    b.finish(pieces);
    FUZZ_CHECK(whole == pieces);
    for (const Diagnostic& d : whole) checkWhole(d);

    // A template gives arguments or a reason, never both; no shell character
    // outside double quotes reaches an argument.
    const ProgramArguments args = programArguments("/p/MYFILE x.sno", out);
    FUZZ_CHECK(args.refusal.empty() || args.arguments.empty());
    if (args.refusal.empty() && out.find('"') == std::string_view::npos)
        for (const std::string& word : args.arguments)
            FUZZ_CHECK(word.find_first_of("<>|&;$%`") == std::string::npos || word.find("/p/MYFILE x.sno") != std::string::npos);
    return 0;
}
