// Run's promise: any interpreter and source path that Run accepts reach the
// interpreter as exactly those arguments, after the console has read the run
// script back line by line.
#include <string>
#include <vector>

#include "document/core/text.h"
#include "fuzz_check.h"
#include "run/core/batch_file.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t shape = in.byte();
    const std::string_view interpreter = in.take(in.byte());
    const std::string_view source = in.rest();

    // Run's guards and its check of both paths, as where the console splits the line.
    if (interpreter.empty() || source.empty()) return 0;
    if (!batchPathFault(interpreter, true).empty() || !batchPathFault(source, true).empty()) return 0;

    // No template, a bare MYFILE, or a template with an option of its own.
    static const char* const kTemplates[] = {"", "MYFILE", "-b MYFILE", "MYFILE  -x"};
    const std::string_view tmpl = kTemplates[shape % 4];
    std::vector<std::string> expected{std::string(interpreter)};
    if (tmpl == "-b MYFILE") expected.push_back("-b");
    expected.push_back(std::string(source));
    if (tmpl == "MYFILE  -x") expected.push_back("-x");

    const std::string script = batchFileText(interpreter, source, tmpl);
    const auto lines = fileLines(script);
    FUZZ_CHECK(lines.size() == 2);
    const ConsoleLine run = parseConsoleLine(lines[0]);
    FUZZ_CHECK(run.kind == ConsoleLine::Command);
    FUZZ_CHECK(run.args == expected);
    FUZZ_CHECK(parseConsoleLine(lines[1]).kind == ConsoleLine::Pause);
    return 0;
}
