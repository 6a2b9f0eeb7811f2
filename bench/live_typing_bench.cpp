// Typing with every option that works while one types turned on (Check While
// Typing with a real SNOBOL system, Completion and Hints, Mark Occurrences,
// and diagnostics marked in the text) against the same with them off, each
// session in a fresh process, in a shown window (offscreen): statements typed
// key by key just before the END line of a 10,000-line program and of a
// 1,000,000-line file, in bursts of 25 keys with a pause of a second after
// each, in which the check runs and the names for completion are read. Each
// key is timed from its press until the editor has painted what it did.
//
// Counters (the median over the fresh processes): key_median_ms, key_p99_ms
// and key_max_ms per key; pause_longest_turn_ms, the longest the window's
// thread was busy in one turn of its event loop during the pauses (the
// longest a key typed then would have waited); checks, the checks that
// finished; marks, the diagnostics marked at the end. The 10,000-line program
// is checked as it is typed (its structure markers are errors to the system,
// so it has a thousand marks); the 1,000,000-line file is too large for that
// and is checked only on Save, so it is given a thousand marks of its own.
//
// The system is SPITBOL's sbl from $TRAVIK_SNOBOL_SYSTEMS (or
// $TRAVIK_BENCH_SYSTEM, a full path); without one, Check While Typing lists
// Travik's own findings only. $TRAVIK_BENCH_OPTIONS, a list of "check",
// "completion", "occurrences" and "marks", turns on only those in "on".
//
// BM_CheckLatency: how long after the last key an error typed is marked, and
// its mark gone once it is fixed (the pause of half a second included), with
// CSNOBOL4 and with SPITBOL, on correct programs of 1,000 and 10,000 lines,
// and of 30,000 (CSNOBOL4 runs out of storage on some 40,000) or 50,000
// lines (SPITBOL; the largest checked while typing), each with a label on
// three lines of four (SPITBOL's time grows with the square of the labels):
// mark_ms and clear_ms, medians of five errors typed and fixed, each process fresh.
//   travik_bench_live_typing                              the benchmarks
//   travik_bench_live_typing --session on|off FILE KEYS   one session (used by them)
//   travik_bench_live_typing --latency SYSTEM FILE        one session of BM_CheckLatency
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "run/live_check.h"
#include "fresh_sessions.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

constexpr int kBurst = 25;
constexpr auto kPause = std::chrono::milliseconds(1000);

// Typed after the indentation; '\r' is Enter, which indents the next line as the last.
constexpr const char* kTyped =
    "OUTPUT = REPLACE(LINE, 'abc', 'xyz')   :S(LOOP17)F(LOOP42)\r"
    "COUNT<W> = COUNT<W> + SIZE(WORD) * DUPL('-', TOTAL)\r"
    "&ANCHOR = 1; N = N + 1   :(LOOP99)\r"
    "WORD = BREAK(' ') . W SPAN(' ') RTAB(0)\r";

QString systemPath() {
    if (const QString path = qEnvironmentVariable("TRAVIK_BENCH_SYSTEM"); !path.isEmpty()) return path;
    const QString folder = qEnvironmentVariable("TRAVIK_SNOBOL_SYSTEMS");
    const QString sbl = QDir(folder).filePath(QStringLiteral("sbl"));
    return !folder.isEmpty() && QFileInfo(sbl).isExecutable() ? sbl : QString();
}

bool wanted(const char* option) {
    const QString options = qEnvironmentVariable("TRAVIK_BENCH_OPTIONS");
    return options.isEmpty() || options.split(QLatin1Char(',')).contains(QLatin1String(option));
}

void turnOn(TTMainForm& window, const char* option, const char* item) {
    if (!wanted(option)) return;
    if (auto* action = window.findChild<QAction*>(QString::fromLatin1(item)))
        if (!action->isChecked()) action->trigger();
}

// A fresh process's window, shown (offscreen) with a file open: started in a
// folder of its own whose snobol.ini names the system (none when empty), with
// settings of its own (the fresh window's), so that each session starts with
// every option off.
struct Session {
    QTemporaryDir start;
    std::unique_ptr<bench::FreshWindow> fresh;
    TTMainForm* window = nullptr;
    Session(int& argc, char** argv, const QString& system, const char* file) {
        if (!system.isEmpty()) {
            QFile ini(start.filePath(QStringLiteral("snobol.ini")));
            if (ini.open(QIODevice::WriteOnly)) ini.write((QDir::toNativeSeparators(system) + "\r\n").toUtf8());
        }
        QDir::setCurrent(start.path());
        fresh = std::make_unique<bench::FreshWindow>(argc, argv, file);
        window = fresh->window.get();
        fresh->show();
        fresh->openForTyping();
    }
};

int session(int argc, char** argv, bool on, const char* file, int keyCount) {
    Session s(argc, argv, on ? systemPath() : QString(), file);
    TTMainForm& window = *s.window;
    Editor* e = window.editWin();
    e->setCaretByte(e->lineStartByte(e->lineCount() - 1));  // just before END: the last line
    e->viewport()->repaint();
    int checks = 0;
    QObject::connect(window.liveCheck(), &LiveCheck::checked, [&] { ++checks; });
    if (on) {
        turnOn(window, "check", "liveCheckMenuItem");
        turnOn(window, "completion", "completionMenuItem");
        turnOn(window, "occurrences", "occurrencesMenuItem");
        if (window.liveCheck()->tooLarge() && wanted("marks")) {
            // Checked only on Save: marks of its own, spread over the text and near the caret.
            std::vector<DiagnosticMark> marks;
            const int lines = e->lineCount();
            for (int i = 0; i < 1000; ++i)
                marks.push_back({static_cast<int>(static_cast<long long>(lines - 1) * i / 1000), 9, i % 2 == 1,
                                 QStringLiteral("error 221 -- syntax error: missing operand"), -1});
            marks.push_back({lines - 2, 0, false, QStringLiteral("error 221 -- syntax error: missing operand"), -1});
            window.diagnosticMarks()->setMarks(std::move(marks));
        }
    }
    double longestTurn = 0;
    const auto pause = [&] {
        const auto until = Clock::now() + kPause;
        while (Clock::now() < until) {
            const auto turn = Clock::now();
            QApplication::processEvents();
            longestTurn = std::max(longestTurn, ms(Clock::now() - turn));
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // idle, as between keys
        }
    };
    pause();  // the program opened is checked, and its names read, before typing starts
    std::vector<double> keys;
    QTest::keyClicks(e, "        ");
    for (int round = 0; static_cast<int>(keys.size()) < keyCount; ++round) {
        for (const char* c = kTyped; *c && static_cast<int>(keys.size()) < keyCount; ++c) {
            const auto start = Clock::now();
            if (*c == '\r') QTest::keyClick(e, Qt::Key_Return);
            else QTest::keyClick(e, *c);
            QApplication::processEvents();  // what the key left for later: the list, the hint, the marks
            e->viewport()->repaint();
            keys.push_back(ms(Clock::now() - start));
            if (keys.size() % kBurst == 0) pause();
        }
    }
    std::sort(keys.begin(), keys.end());
    const size_t p99 = std::min(keys.size() - 1, keys.size() * 99 / 100);
    std::printf("key_median_ms %.3f\n", keys[keys.size() / 2]);
    std::printf("key_p99_ms %.3f\n", keys[p99]);
    std::printf("key_max_ms %.3f\n", keys.back());
    std::printf("pause_longest_turn_ms %.3f\n", longestTurn);
    std::printf("checks %d\n", checks);
    std::printf("marks %zu\n", window.diagnosticMarks()->count());
    std::printf("keys %zu\n", keys.size());
    return 0;
}

// Types an error at the end of the line before END and takes it back, five
// times, and tells how long after the last key the mark came and went.
int latency(int argc, char** argv, const char* system, const char* file) {
    Session s(argc, argv, QString::fromLocal8Bit(system), file);
    TTMainForm& window = *s.window;
    Editor* e = window.editWin();
    turnOn(window, "check", "liveCheckMenuItem");
    const auto marked = [&] { return !e->markerLines(DiagnosticMarks::kErrorMarker).empty(); };
    const auto waitFor = [&](bool wanted) {
        const auto from = Clock::now();
        while (marked() != wanted && Clock::now() - from < std::chrono::seconds(10)) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return ms(Clock::now() - from);
    };
    waitFor(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QApplication::processEvents();
    std::vector<double> mark, clear;
    for (int round = 0; round < 5; ++round) {
        e->setCaretByte(e->lineEndByte(e->lineCount() - 2));
        QTest::keyClick(e, ')');  // an unbalanced parenthesis: an error to both systems
        mark.push_back(waitFor(true));
        QTest::keyClick(e, Qt::Key_Backspace);
        clear.push_back(waitFor(false));
    }
    std::sort(mark.begin(), mark.end());
    std::sort(clear.begin(), clear.end());
    std::printf("mark_ms %.1f\n", mark[mark.size() / 2]);
    std::printf("clear_ms %.1f\n", clear[clear.size() / 2]);
    return 0;
}

// A correct program of the given number of lines, LF line breaks.
std::string correctProgram(int lines) {
    std::string text = "        DEFINE('TWICE(N)')              :(TWICE.END)\n"
                       "TWICE   TWICE = N * 2                   :(RETURN)\n"
                       "TWICE.END\n";
    char row[96];
    const int body = std::max(0, lines - 5);
    for (int i = 0; i < body; ++i) {
        // Every goto names a label a few lines on; the last ones, the program's end.
        switch (i % 4) {
        case 0: std::snprintf(row, sizeof row, "L%d      X%d = TWICE(%d) + SIZE('abc')\n", i, i % 97, i); break;
        case 1:
            if (i + 3 < body) std::snprintf(row, sizeof row, "L%d      Y = REPLACE('abc', 'a', 'b') X%d    :S(L%d)\n", i, i % 97, i + 3);
            else std::snprintf(row, sizeof row, "L%d      Y = X%d    :S(LAST)\n", i, i % 97);
            break;
        case 2: std::snprintf(row, sizeof row, "L%d      OUTPUT = X%d\n", i, i % 97); break;
        default: std::snprintf(row, sizeof row, "* a comment, line %d\n", i); break;
        }
        text += row;
    }
    return text + "LAST    Z = 2\nEND\n";
}

// range(0): 0 CSNOBOL4, 1 SPITBOL; range(1): lines of the program.
void BM_CheckLatency(benchmark::State& state) {
    const QString folder = qEnvironmentVariable("TRAVIK_SNOBOL_SYSTEMS");
    const QString system = QDir(folder).filePath(state.range(0) ? QStringLiteral("sbl") : QStringLiteral("snobol4"));
    if (folder.isEmpty() || !QFileInfo(system).isExecutable()) {
        state.SkipWithError("no system in $TRAVIK_SNOBOL_SYSTEMS");
        return;
    }
    static std::map<int64_t, std::unique_ptr<bench::ScratchFile>> programs;
    std::unique_ptr<bench::ScratchFile>& program = programs[state.range(1)];
    if (!program)
        program = std::make_unique<bench::ScratchFile>(QStringLiteral("ok.sno"), correctProgram(static_cast<int>(state.range(1))));
    bench::runFreshSessions(state, bench::sessionCommand({"--latency", system.toStdString(), program->path}));
    state.SetLabel(std::string(state.range(0) ? "SPITBOL, " : "CSNOBOL4, ") + std::to_string(state.range(1)) + " lines");
}

// range(0): lines of the file; range(1): the options on; range(2): keys typed.
void BM_LiveTyping(benchmark::State& state) {
    const bool on = state.range(1) != 0;
    bench::runFreshSessions(state, bench::sessionCommand({"--session", on ? "on" : "off", bench::corpusFile(state.range(0)),
                                                          std::to_string(state.range(2))}));
    state.SetLabel(std::to_string(state.range(0)) + " lines, options " + (on ? "on" : "off"));
}

}  // namespace

BENCHMARK(BM_LiveTyping)
    ->Args({10'000, 0, 250})
    ->Args({10'000, 1, 250})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
// A key at the end of a 1,000,000-line file costs the editor itself a good
// part of a second: fewer keys, fewer runs.
BENCHMARK(BM_LiveTyping)
    ->Args({1'000'000, 0, 50})
    ->Args({1'000'000, 1, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// CSNOBOL4 gives up (out of storage) on a program of some 40,000 lines.
BENCHMARK(BM_CheckLatency)
    ->Args({0, 1'000})
    ->Args({0, 10'000})
    ->Args({0, 30'000})
    ->Args({1, 1'000})
    ->Args({1, 10'000})
    ->Args({1, 50'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--latency") == 0) return latency(argc, argv, argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, argv[3], std::atoi(argv[4]));
    return bench::runFreshBenchmarks(argc, argv);
}
