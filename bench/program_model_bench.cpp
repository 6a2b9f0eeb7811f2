// The program model on a 1,000,001-line, ~29.5 MB program: reading it whole
// (once per document, on first use), keeping it current after a typed
// character at the end, in the middle and at the start of the file (only the
// block around the edit is read again), an Enter, the findings and the label
// list over it, and counting its lines (the yardstick: one pass over the bytes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/program_files.h"
#include "language/program_model.h"
#include "lines_text.h"
#include "snobol_corpus.h"

using namespace travik;
using travik::testing::LinesText;

namespace {

const std::string& text() {
    static const std::string t = bench::generateSnobol(1'000'000) + "END\r\n";
    return t;
}

// The text as lines kept apart, so that an edit changes one of them.
struct Fixture {
    LinesText lines{text()};
    ProgramModel model;
    Fixture() {
        model.reset(lines.lineCount());
        model.update(lines);
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void BM_ReadWhole(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ProgramModel::of(text()).endLine());
    size_t facts = 0;
    ProgramModel::of(text()).forEachFact([&](const Fact&) { ++facts; });
    state.SetLabel(std::to_string(facts) + " facts");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

void BM_CountLines(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(std::count(text().begin(), text().end(), '\n'));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

// The lexer alone over every line, as colouring the whole file would.
void BM_LexWhole(benchmark::State& state) {
    std::vector<SnobolStyle> styles;
    for (auto _ : state) {
        SnobolLineState s;
        const std::string& t = text();
        for (size_t at = 0; at < t.size();) {
            size_t brk = t.find('\r', at);
            if (brk == std::string::npos) brk = t.size();
            styles.resize(std::max(styles.size(), brk - at));
            s = lexSnobolLine(std::string_view(t).substr(at, brk - at), s, styles.data());
            at = brk + 2;
        }
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text().size()));
}

// A character typed on a line, and the model brought up to date.
void BM_TypeAndUpdate(benchmark::State& state) {
    Fixture& f = fixture();
    const size_t line = static_cast<size_t>(state.range(0)) * (f.lines.rows.size() - 2) / 2;
    bool typed = false;
    for (auto _ : state) {
        // Typed and rubbed out in turn, so that the line keeps its length.
        if (typed) f.lines.rows[line].pop_back();
        else f.lines.rows[line] += 'x';
        typed = !typed;
        f.model.replaceLines(line, 1, 1);
        f.model.update(f.lines);
    }
    state.SetLabel("line " + std::to_string(line + 1) + ", " + std::to_string(f.model.blockCount()) + " blocks");
}

// The edit alone, as each key costs while nothing asks for the model.
void BM_TypeOnly(benchmark::State& state) {
    Fixture& f = fixture();
    const size_t line = f.lines.rows.size() - 2;
    for (auto _ : state) f.model.replaceLines(line, 1, 1);
    f.model.update(f.lines);
}

// Enter near the end of the file, and Backspace.
void BM_EnterAndUpdate(benchmark::State& state) {
    Fixture& f = fixture();
    const size_t line = f.lines.rows.size() - 100;
    bool entered = false;
    for (auto _ : state) {
        // Enter and Backspace in turn: one line becomes two, and one again.
        if (entered) f.lines.rows.erase(f.lines.rows.begin() + static_cast<ptrdiff_t>(line));
        else f.lines.rows.insert(f.lines.rows.begin() + static_cast<ptrdiff_t>(line), std::string());
        f.model.replaceLines(line, entered ? 2 : 1, entered ? 1 : 2);
        entered = !entered;
        f.model.update(f.lines);
    }
}

class NoIncludes : public IncludeReader {
public:
    const ProgramModel* read(const std::string&, const std::string&, std::string&) override { return nullptr; }
};

void BM_Findings(benchmark::State& state) {
    Fixture& f = fixture();
    NoIncludes none;
    size_t count = 0;
    for (auto _ : state) count = ProgramFiles::gather(f.model, "big.sno", none).findings().size();
    state.SetLabel(std::to_string(count) + " findings");
}

void BM_LabelList(benchmark::State& state) {
    Fixture& f = fixture();
    NoIncludes none;
    size_t count = 0;
    for (auto _ : state) count = ProgramFiles::gather(f.model, "big.sno", none).labelsAndFunctions().size();
    state.SetLabel(std::to_string(count) + " labels");
}

// Go to Definition of the last label, found by a walk over all facts.
void BM_FindLabel(benchmark::State& state) {
    Fixture& f = fixture();
    NoIncludes none;
    for (auto _ : state) benchmark::DoNotOptimize(ProgramFiles::gather(f.model, "big.sno", none).label("END"));
}

}  // namespace

BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LexWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAndUpdate)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterAndUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Findings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindLabel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
