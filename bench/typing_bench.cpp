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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "editor/editor.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 60;

int session(int argc, char** argv, bool navigating, const char* file) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the user's settings are neither read nor written
    auto* ui = new bench::QuietUi;
    ui->file = QString::fromLocal8Bit(file);
    TTMainForm window(std::unique_ptr<Ui>(ui), std::make_unique<bench::NoShell>());
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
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
    window.document()->setModified(false);
    return 0;
}

struct File {
    QTemporaryDir dir;
    std::string path = dir.filePath(QStringLiteral("big.sno")).toStdString();
    File() {
        const std::string text = bench::generateSnobol(1'000'000) + "END\r\n";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

std::string self;

void BM_Typing(benchmark::State& state) {
    static File file;
    const bool navigating = state.range(0) != 0;
    const std::string command =
        "'" + self + "' --session " + (navigating ? "navigating" : "plain") + " '" + file.path + "'";
    std::map<std::string, double> sums;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        char name[64];
        double value = 0;
        while (std::fscanf(child, "%63s %lf", name, &value) == 2) sums[name] += value;
        if (pclose(child) != 0) state.SkipWithError("the session failed");
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    state.SetLabel(navigating ? "navigating" : "plain");
}

}  // namespace

BENCHMARK(BM_Typing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "navigating") == 0, argv[3]);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
