// Finding one's way, in a window (offscreen) on fresh documents: Go to Label
// on a program of 10,000 labels (the list made, shown and filtered by a
// typed letter), and on the 1,000,001-line program: the model read whole
// for its first use after Open, Go to Definition of a goto whose label is on
// the last line (every fact is looked at) once the model is current, and
// Find Undefined Labels over all of it (a list of 1,000 items and a count).
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "editor/editor.h"
#include "editor/label_list_dialog.h"
#include "editor/program_text.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

using namespace travik;

namespace {

std::string tenThousandLabels() {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "L" + std::to_string(i) + "    X = X + 1             :S(L" + std::to_string((i + 1) % 10000) + ")\r\n";
    return text + "END\r\n";
}

void BM_GoToLabel10000(benchmark::State& state) {
    bench::WindowOnFile f(QStringLiteral("labels.sno"), tenThousandLabels());
    f.window.openMenuItemClick();
    f.window.show();
    f.window.programText()->model();  // as after the first use
    size_t rows = 0;
    for (auto _ : state) {
        f.window.goToLabelClick();
        auto* dialog = f.window.findChild<LabelListDialog*>(QStringLiteral("labelListDialog"));
        QTest::keyClick(dialog->filterEdit(), '9');
        rows = dialog->shown().size();
        dialog->reject();
        delete dialog;
    }
    state.SetLabel(std::to_string(rows) + " rows with a 9");
    f.window.document()->setModified(false);
}

struct Big : bench::WindowOnFile {
    Big() : WindowOnFile(QStringLiteral("big.sno"), bench::generateSnobol(1'000'000) + "END\r\n") {
        window.openMenuItemClick();
    }
    ~Big() { window.document()->setModified(false); }
};

Big& big() {
    static Big* f = new Big;
    return *f;
}

void BM_FirstUseAfterOpen1M(benchmark::State& state) {
    Big& f = big();
    for (auto _ : state) {
        state.PauseTiming();
        f.window.document()->setModified(false);
        f.window.openMenuItemClick();
        state.ResumeTiming();
        benchmark::DoNotOptimize(f.window.programText()->model().endLine());
    }
}

void BM_GoToDefinitionAtTheEnd1M(benchmark::State& state) {
    Big& f = big();
    Editor* e = f.window.editWin();
    const int line = 999'991;  // "LOOP991   LINE = INPUT   :F(END)": END is the last line
    const size_t at = e->lineStartByte(line) + e->lineBytes(line).find("(END)") + 2;
    f.window.programText()->model();
    int landed = 0;
    for (auto _ : state) {
        e->setCaretByte(at);
        f.window.goToDefinitionClick();
        landed = e->caretLine();
    }
    state.SetLabel("from line " + std::to_string(line + 1) + " to " + std::to_string(landed + 1));
}

void BM_FindUndefinedLabels1M(benchmark::State& state) {
    Big& f = big();
    f.window.programText()->model();
    for (auto _ : state) f.window.findUndefinedLabelsClick();
    state.SetLabel(std::to_string(f.window.errorListBox()->count()) + " items");
}

}  // namespace

BENCHMARK(BM_GoToLabel10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstUseAfterOpen1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GoToDefinitionAtTheEnd1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindUndefinedLabels1M)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return travik::bench::runWindowBenchmarks(argc, argv); }
