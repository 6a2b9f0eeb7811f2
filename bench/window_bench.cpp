// The window's commands on a 1,000,001-line, ~29.5 MB file, offscreen, as a
// user runs them: Open, Cross Ref, Pretty and its Undo, Replace All of N by
// TOKEN and its Undo, Warnings; then the peak memory of the whole run. sed and
// wc -l on the same file, in the same run, give the yardstick.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "editor/editor.h"
#include "window_on_file.h"
#include "snobol_corpus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace travik;

namespace {

// 1,000,000 generated lines and a last "END" line.
struct Fixture : bench::WindowOnFile {
    Fixture() : WindowOnFile(QStringLiteral("big.sno"), bench::generateSnobol(1'000'000) + "END\r\n") {}
    void open() {
        window.document()->setModified(false);
        window.openMenuItemClick();
    }
    std::string shellPath() const { return "'" + path.toStdString() + "'"; }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void BM_Open(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) f.open();
    state.SetLabel(std::to_string(f.window.editWin()->lineCount()) + " lines");
}

void BM_CrossRef(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    for (auto _ : state) f.window.XrefSpellButtonClick();
}

void BM_Pretty(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        state.ResumeTiming();
        f.window.newUnitppClick();
    }
}

void BM_UndoPretty(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        f.window.newUnitppClick();
        state.ResumeTiming();
        f.window.undoMenuItemClick();
    }
}

void replaceAllNByToken(Fixture& f) {
    FindDialog* d = f.window.replaceDialog();
    d->findEdit()->setText(QStringLiteral("N"));
    d->replaceEdit()->setText(QStringLiteral("TOKEN"));
    d->matchCaseBox()->setChecked(true);
    f.window.replaceMenuItemClick();
    d->replaceAllButton()->click();
    d->hide();
}

void BM_ReplaceAll(benchmark::State& state) {
    Fixture& f = fixture();
    FindDialog* d = f.window.replaceDialog();
    d->findEdit()->setText(QStringLiteral("N"));
    d->replaceEdit()->setText(QStringLiteral("TOKEN"));
    d->matchCaseBox()->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        f.window.replaceMenuItemClick();
        state.ResumeTiming();
        d->replaceAllButton()->click();
    }
    d->hide();
}

void BM_UndoReplaceAll(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        replaceAllNByToken(f);
        state.ResumeTiming();
        f.window.undoMenuItemClick();
    }
}

void BM_Warnings(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    for (auto _ : state) f.window.warnClick();
}

void BM_Sed(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string command = "sed s/N/TOKEN/g " + f.shellPath() + " > " + f.shellPath() + ".sed";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sed failed");
}

void BM_WcL(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string command = "wc -l " + f.shellPath() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("wc failed");
}

// Runs last: the peak resident memory of the process after every command above.
void BM_PeakMemory(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A file of one long line (5 MB, or LONGLINE_MB megabytes) and a short one,
// in a shown window: Open, then one repaint of the text (offscreen, so the
// paint lays the line out as on a screen).
std::string longLineText() {
    const size_t size = qEnvironmentVariableIsSet("LONGLINE_MB") ? qEnvironmentVariableIntValue("LONGLINE_MB") * 1'000'000u
                                                                  : 5'000'000u;
    std::string text;
    text.reserve(size + 32);
    while (text.size() < size) text += "N = N + 1; ";
    text += "\nEND\n";
    return text;
}

struct LongLine : bench::WindowOnFile {
    LongLine() : WindowOnFile(QStringLiteral("long.sno"), longLineText()) {
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
};

LongLine& longLine() {
    static LongLine* l = new LongLine;
    return *l;
}

// Open and the first paint after it; the counter opened_s is the part that
// Open itself took.
void BM_OpenLongLine(benchmark::State& state) {
    LongLine& l = longLine();
    double opened = 0;
    for (auto _ : state) {
        l.window.document()->setModified(false);
        const auto start = std::chrono::steady_clock::now();
        l.window.openMenuItemClick();
        opened += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        l.window.editWin()->viewport()->repaint();
    }
    state.counters["opened_s"] = benchmark::Counter(opened, benchmark::Counter::kAvgIterations);
}

// The caret on the short line after the long one, as after a click there.
void BM_RepaintLongLine(benchmark::State& state) {
    LongLine& l = longLine();
    Editor* e = l.window.editWin();
    if (e->lineCount() < 2) l.window.openMenuItemClick();
    e->setSelectionBytes(e->length(), e->length());
    for (auto _ : state) l.window.editWin()->viewport()->repaint();
}

}  // namespace

BENCHMARK(BM_OpenLongLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RepaintLongLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrossRef)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pretty)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoPretty)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Warnings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemory)->Iterations(1);

int main(int argc, char** argv) { return travik::bench::runWindowBenchmarks(argc, argv); }
