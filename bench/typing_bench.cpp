// Typing at the end of a 1,000,001-line file in a shown window (offscreen),
// each session a fresh process: Open, Ctrl+End, then 60 keys (a letter at a
// time, Enter after every 20), each key painted before the next. The
// counters are the child's per-key median and 99th percentile in
// microseconds, and what the session did before it typed.
//
// Sessions: "plain" types into the window as it opens; "navigating" first
// turns Mark Occurrences on and opens and closes Go to Label (so the program
// model is built and kept current while typing), where the window has them.
//   travik_bench_typing                          the benchmarks
//   travik_bench_typing --session MODE FILE      one session (used by them)
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "editor/editor.h"
#include "fresh_sessions.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 60;

int session(int argc, char** argv, bool navigating, const char* file) {
    bench::FreshWindow fresh(argc, argv, file);
    TTMainForm& window = *fresh.window;
    fresh.show();
    Editor* e = window.editWin();
    window.openMenuItemClick();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    e->viewport()->repaint();
    if (navigating) {
        const auto start = Clock::now();
        if (auto* occurrences = window.findChild<QAction*>(QStringLiteral("occurrencesMenuItem")))
            if (!occurrences->isChecked()) occurrences->trigger();
        if (auto* labels = window.findChild<QAction*>(QStringLiteral("goToLabelMenuItem"))) {
            labels->trigger();
            QApplication::processEvents();
            if (auto* list = window.findChild<QDialog*>(QStringLiteral("labelListDialog"))) list->reject();
        }
        QApplication::processEvents();
        e->setFocus();
        std::printf("prepare_ms %.3f\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::vector<double> us;
    us.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        const auto start = Clock::now();
        if (i % 20 == 19) QTest::keyClick(e, Qt::Key_Return);
        else QTest::keyClick(e, static_cast<char>('a' + i % 26));
        QApplication::processEvents();
        e->viewport()->repaint();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    std::printf("key_median_us %.1f\n", us[us.size() / 2]);
    std::printf("key_p99_us %.1f\n", us[us.size() * 99 / 100]);
    return 0;
}

void BM_Typing(benchmark::State& state) {
    const bool navigating = state.range(0) != 0;
    bench::runFreshSessions(
        state, bench::sessionCommand({"--session", navigating ? "navigating" : "plain", bench::corpusFile(1'000'000)}));
    state.SetLabel(navigating ? "navigating" : "plain");
}

}  // namespace

BENCHMARK(BM_Typing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "navigating") == 0, argv[3]);
    return bench::runFreshBenchmarks(argc, argv);
}
