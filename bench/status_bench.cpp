// The status bar's caret line, column and selection length on a
// 1,000,000-line, ~28.5 MB file: what one update costs after a caret move,
// after one end of a whole-file selection moved, and for a fresh selection
// of the whole file (Select All).
#include <QApplication>
#include <QStatusBar>
#include <benchmark/benchmark.h>

#include "app/status_bar.h"
#include "editor/editor.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

using namespace travik;

namespace {

struct Fixture : bench::WindowOnFile {
    Fixture() : WindowOnFile(QStringLiteral("big.sno"), bench::generateSnobol(1'000'000)) {
        window.openMenuItemClick();
        status = window.statusBar()->findChild<CaretStatus*>();
        if (!status) qFatal("no status bar");
    }
    ~Fixture() { window.document()->setModified(false); }
    CaretStatus* status = nullptr;
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

// The caret goes up and down a line in the middle of the file.
void BM_StatusAfterCaretMove(benchmark::State& state) {
    Fixture& f = fixture();
    Editor* e = f.window.editWin();
    const size_t middle = e->length() / 2;
    int i = 0;
    for (auto _ : state) {
        e->setCaretByte(middle + static_cast<size_t>(i++ % 2) * 40);
        f.status->update();
    }
    state.SetLabel(f.status->positionText().toStdString());
}

// A selection of the whole file whose end moves by a line each time.
void BM_StatusExtendWholeSelection(benchmark::State& state) {
    Fixture& f = fixture();
    Editor* e = f.window.editWin();
    const size_t end = e->length();
    int i = 0;
    for (auto _ : state) {
        e->setSelectionBytes(0, end - static_cast<size_t>(i++ % 2) * 40);
        f.status->update();
    }
    state.SetLabel(f.status->selectionText().toStdString());
}

// Select All after a caret move: the whole selection is counted once.
void BM_StatusSelectAll(benchmark::State& state) {
    Fixture& f = fixture();
    Editor* e = f.window.editWin();
    for (auto _ : state) {
        state.PauseTiming();
        e->setCaretByte(e->length() / 2);
        f.status->update();
        state.ResumeTiming();
        e->setSelectionBytes(0, e->length());
        f.status->update();
    }
    state.SetLabel(f.status->selectionText().toStdString());
}

}  // namespace

BENCHMARK(BM_StatusAfterCaretMove)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StatusExtendWholeSelection)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_StatusSelectAll)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) { return travik::bench::runWindowBenchmarks(argc, argv); }
