// Typing with completion and argument hints on and off, each session in a
// fresh process, in a shown window (offscreen): statements typed key by key
// just before the END line of a 10,000-line program and of a 1,000,000-line
// file, so that the list opens on names, keywords and labels (up to 200 of
// them) and the hint follows the commas. Each key is timed from its press
// until the editor has painted what it did. The counters are the child's
// median and 99th percentile per key, in milliseconds, of the wall time and
// of the window thread's processor time (key_cpu_*), and for completion on,
// the first scan of the program's names (scan_ms: until the names are there,
// for a large text the pause of 400 ms before a scan included;
// scan_longest_turn_ms: the longest the window's thread was busy meanwhile,
// copying a slice of the text, which is the longest a key could wait).
//   travik_bench_completion                           the benchmarks
//   travik_bench_completion --session on|off FILE KEYS   one session (used by them);
//       with TRAVIK_BENCH_DIRTY_ONLY set, only what a key made dirty is painted,
//       not the whole view
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "editor/code_completion.h"
#include "editor/editor.h"
#include "editor/completion_names.h"
#include "fresh_sessions.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Typed after the indentation; '\r' is Enter, which indents the next line as the last.
constexpr const char* kTyped =
    "OUTPUT = REPLACE(LINE, 'abc', 'xyz')   :S(LOOP17)F(LOOP42)\r"
    "COUNT<W> = COUNT<W> + SIZE(WORD) * DUPL('-', TOTAL)\r"
    "&ANCHOR = 1; N = N + 1   :(LOOP99)\r"
    "WORD = BREAK(' ') . W SPAN(' ') RTAB(0)\r";

int session(int argc, char** argv, bool on, const char* file, int keyCount) {
    bench::FreshWindow fresh(argc, argv, file);
    TTMainForm& window = *fresh.window;
    fresh.show();
    fresh.openForTyping();
    Editor* e = window.editWin();
    // Just before END: the last line.
    e->setCaretByte(e->lineStartByte(e->lineCount() - 1));
    e->viewport()->repaint();
    CodeCompletion* completion = window.completion();
    if (on && !completion->isOn())
        if (auto* item = window.findChild<QAction*>(QStringLiteral("completionMenuItem"))) item->trigger();
    if (on) {
        // The first reading of the names, as a user meets it after opening: typing starts once it is done.
        // The longest turn of the event loop meanwhile is the longest a key could wait.
        CompletionNames* names = window.completionNames();
        QSignalSpy scanned(names, &CompletionNames::read);
        const auto start = Clock::now();
        names->names();  // a small text is read here, a large one after a pause
        double longest = ms(Clock::now() - start);
        while (scanned.isEmpty() && Clock::now() - start < std::chrono::seconds(60)) {
            const auto turn = Clock::now();
            QApplication::processEvents();
            longest = std::max(longest, ms(Clock::now() - turn));
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // idle, as between keys
        }
        std::printf("scan_ms %.3f\n", ms(Clock::now() - start));
        std::printf("scan_longest_turn_ms %.3f\n", longest);
    }
    // Wall time per key, and the window thread's own processor time (which
    // other programs on a busy machine do not stretch).
    std::vector<double> keys, cpu;
    const bool fullRepaint = qEnvironmentVariableIsEmpty("TRAVIK_BENCH_DIRTY_ONLY");
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    QTest::keyClicks(e, "        ");
    for (int round = 0; static_cast<int>(keys.size()) < keyCount; ++round) {
        for (const char* c = kTyped; *c && static_cast<int>(keys.size()) < keyCount; ++c) {
            const auto start = Clock::now();
            const double startCpu = threadMs();
            if (*c == '\r') QTest::keyClick(e, Qt::Key_Return);
            else QTest::keyClick(e, *c);
            QApplication::processEvents();  // what the key left for later: the list and hint follow the caret
            if (fullRepaint) {
                e->viewport()->repaint();
                if (completion->list()->isVisible()) completion->list()->viewport()->repaint();
                if (completion->hint()->isVisible()) completion->hint()->repaint();
            } else {
                QApplication::processEvents();  // the parts the key made dirty are painted
            }
            keys.push_back(ms(Clock::now() - start));
            cpu.push_back(threadMs() - startCpu);
        }
    }
    std::sort(keys.begin(), keys.end());
    std::sort(cpu.begin(), cpu.end());
    const size_t p99 = std::min(keys.size() - 1, keys.size() * 99 / 100);
    std::printf("key_median_ms %.3f\n", keys[keys.size() / 2]);
    std::printf("key_p99_ms %.3f\n", keys[p99]);
    std::printf("key_max_ms %.3f\n", keys.back());
    std::printf("key_cpu_median_ms %.3f\n", cpu[cpu.size() / 2]);
    std::printf("key_cpu_p99_ms %.3f\n", cpu[p99]);
    std::printf("keys %zu\n", keys.size());
    return 0;
}

// range(0): lines of the file; range(1): completion on; range(2): keys typed.
void BM_Typing(benchmark::State& state) {
    const bool on = state.range(1) != 0;
    bench::runFreshSessions(state, bench::sessionCommand({"--session", on ? "on" : "off", bench::corpusFile(state.range(0)),
                                                          std::to_string(state.range(2))}));
    state.SetLabel(std::to_string(state.range(0)) + " lines, completion " + (on ? "on" : "off"));
}

}  // namespace

BENCHMARK(BM_Typing)
    ->Args({10'000, 0, 500})
    ->Args({10'000, 1, 500})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
// A key at the end of a 1,000,000-line file costs the editor itself about a
// quarter of a second: fewer keys, fewer runs.
BENCHMARK(BM_Typing)
    ->Args({1'000'000, 0, 100})
    ->Args({1'000'000, 1, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, argv[3], std::atoi(argv[4]));
    return bench::runFreshBenchmarks(argc, argv);
}
