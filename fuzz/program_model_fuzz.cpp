// The program model: every fact names the text at its place; a model kept
// current through edits says what one read afresh says, and so do its names
// for completion, read block by block; a reference found at
// any place is the text there; the findings of a program that includes
// itself stay within its lines.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "language/completion.h"
#include "language/program_files.h"
#include "language/program_model.h"
#include "lines_text.h"

using namespace travik;
using travik::testing::LinesText;
using travik::testing::splitLines;

namespace {

struct Seen {
    FactKind kind;
    size_t line, column;
    std::string name;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> factsOf(const ProgramModel& m, LinesText& text) {
    std::vector<Seen> out;
    m.forEachFact([&](const Fact& f) {
        FUZZ_CHECK(f.line < text.rows.size());
        const std::string& row = text.rows[f.line];
        FUZZ_CHECK(f.column + f.name.size() <= row.size());
        FUZZ_CHECK(row.compare(f.column, f.name.size(), f.name) == 0);
        FUZZ_CHECK(!f.name.empty());
        out.push_back({f.kind, f.line, f.column, std::string(f.name)});
    });
    return out;
}

class SelfReader : public IncludeReader {
public:
    explicit SelfReader(const ProgramModel& m) : model_(m) {}
    const ProgramModel* read(const std::string&, const std::string& name, std::string& path) override {
        if (name.size() % 3 == 0) return nullptr;  // some includes are missing
        path = name.size() % 2 ? "self" : "other";
        return &model_;
    }

private:
    const ProgramModel& model_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const size_t edits = input.byte() % 8;
    const std::string_view rest = input.rest();
    const size_t cut = rest.find('\0');
    const std::string_view textPart = rest.substr(0, cut);
    fuzz::Input script(reinterpret_cast<const uint8_t*>(rest.data()) + (cut == std::string_view::npos ? rest.size() : cut + 1),
                       cut == std::string_view::npos ? 0 : rest.size() - cut - 1);

    LinesText text;
    text.rows = splitLines(textPart);
    ProgramModel model;
    model.reset(text.lineCount());
    model.update(text);
    FUZZ_CHECK(factsOf(model, text) == factsOf(ProgramModel::of(text.whole()), text));

    for (size_t e = 0; e < edits; ++e) {
        const size_t first = script.byte() % text.rows.size();
        const size_t count = 1 + script.byte() % std::min<size_t>(4, text.rows.size() - first);
        const std::vector<std::string> with = splitLines(script.take(script.byte() % 64));
        text.replace(model, first, count, with);
        if (script.byte() % 2) {
            // Now and then a few lines at a time, as a reading spread over turns of the event loop.
            if (script.byte() % 2) {
                const size_t step = 1 + script.byte();
                while (!model.update(text, step)) {
                }
            }
            model.update(text);
            FUZZ_CHECK(factsOf(model, text) == factsOf(ProgramModel::of(text.whole()), text));
            FUZZ_CHECK(model.endLine() == ProgramModel::of(text.whole()).endLine());
            if (script.byte() % 2) model.readNames(text, script.byte());  // some blocks' names, kept through later edits
        }
    }
    model.update(text);
    FUZZ_CHECK(factsOf(model, text) == factsOf(ProgramModel::of(text.whole()), text));
    while (!model.readNames(text, 1 + script.byte())) {
    }
    {
        const ProgramNames kept = mergeProgramNames(model.names()), whole = scanProgramNames(text.whole());
        FUZZ_CHECK(kept.names == whole.names && kept.labels == whole.labels);
        FUZZ_CHECK(kept.functions.size() == whole.functions.size());
        for (size_t i = 0; i < kept.functions.size() && i < whole.functions.size(); ++i)
            FUZZ_CHECK(kept.functions[i].name == whole.functions[i].name &&
                       kept.functions[i].arguments == whole.functions[i].arguments);
    }

    for (int probe = 0; probe < 8; ++probe) {
        const size_t line = script.byte() % text.rows.size();
        const size_t column = script.byte() % (text.rows[line].size() + 1);
        const ProgramModel::Reference r = model.referenceAt(text, line, column);
        model.stateAt(text, line);
        if (r.name.empty()) continue;
        FUZZ_CHECK(r.line == line && r.column <= column && column <= r.column + r.name.size());
        FUZZ_CHECK(text.rows[line].compare(r.column, r.name.size(), r.name) == 0);
    }

    SelfReader reader(model);
    const ProgramFiles program = ProgramFiles::gather(model, "main", reader);
    FUZZ_CHECK(program.files().size() <= 3);
    for (const ProgramFinding& f : program.findings()) {
        FUZZ_CHECK(f.place.file < program.files().size());
        FUZZ_CHECK(f.place.line < text.rows.size());
        FUZZ_CHECK(f.message.rfind("warning: ", 0) == 0);
    }
    for (const ProgramFiles::Listed& l : program.labelsAndFunctions()) FUZZ_CHECK(l.place.line < text.rows.size());
    return 0;
}
