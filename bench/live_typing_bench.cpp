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
//   travik_bench_live_typing                              the benchmarks
//   travik_bench_live_typing --session on|off FILE KEYS   one session (used by them)
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "run/live_check.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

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

int session(int argc, char** argv, bool on, const char* file, int keyCount) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start-up folder holds snobol.ini, which names the system.
    QTemporaryDir start;
    if (const QString system = systemPath(); on && !system.isEmpty()) {
        QFile ini(start.filePath(QStringLiteral("snobol.ini")));
        if (ini.open(QIODevice::WriteOnly)) ini.write((QDir::toNativeSeparators(system) + "\r\n").toUtf8());
    }
    QDir::setCurrent(start.path());
    // Settings of the session's own: each starts with every option off.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // nor any other folder of the user's
    auto* ui = new bench::QuietUi;
    ui->file = QString::fromLocal8Bit(file);
    TTMainForm window(std::unique_ptr<Ui>(ui), std::make_unique<bench::NoShell>());
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    window.openMenuItemClick();
    Editor* e = window.editWin();
    e->setFocus();
    window.activateWindow();
    QApplication::processEvents();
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
    window.document()->setModified(false);
    return 0;
}

struct File {
    QTemporaryDir dir;
    std::string path;
    explicit File(size_t lines) : path(dir.filePath(QStringLiteral("prog.sno")).toStdString()) {
        const std::string text = bench::generateSnobol(lines) + "END\r\n";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

std::string self;

// range(0): lines of the file; range(1): the options on; range(2): keys typed.
void BM_LiveTyping(benchmark::State& state) {
    static std::map<int64_t, File*> files;
    File*& file = files[state.range(0)];
    if (!file) file = new File(static_cast<size_t>(state.range(0)));
    const bool on = state.range(1) != 0;
    const std::string command = "'" + self + "' --session " + (on ? "on" : "off") + " '" + file->path + "' " +
                                std::to_string(state.range(2));
    std::map<std::string, std::vector<double>> runs;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        char name[64];
        double value = 0;
        while (std::fscanf(child, "%63s %lf", name, &value) == 2) runs[name].push_back(value);
        if (pclose(child) != 0) state.SkipWithError("the session failed");
    }
    for (auto& [name, values] : runs) {
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
    }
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

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, argv[3], std::atoi(argv[4]));
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
