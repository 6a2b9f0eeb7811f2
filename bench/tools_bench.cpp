// The source tools' cores on a 1,000,000-line, ~30 MB file.
#include <benchmark/benchmark.h>

#include "document/core/text.h"
#include "snobol_corpus.h"
#include "tools/core/cross_reference.h"
#include "tools/core/pretty_printer.h"
#include "tools/core/source_warnings.h"

using namespace travik;

namespace {

const std::string& corpus() {
    static const std::string text = bench::generateSnobol(1'000'000);
    return text;
}

void BM_Pretty(benchmark::State& state) {
    const std::string editorText = toEditorText(corpus());
    for (auto _ : state) {
        PrettyResult r = prettyPrint(editorLines(editorText));
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
}

void BM_CrossReference(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = crossReferenceFile("/work/big.sno", corpus());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
}

void BM_Warnings(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = warningsReport(corpus());
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpus().size()));
}

}  // namespace

BENCHMARK(BM_Pretty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Warnings)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
