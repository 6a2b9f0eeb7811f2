// Syntax colouring on and off, each in a fresh process, on a 1,000,001-line
// file in a shown window (offscreen): Open and its first paint, fifty pages
// down, the end of the file, the middle, a typed character in the middle and
// a quote typed on the first line (which restyles all that follows), each
// painted. The counters are the child's milliseconds per step; the time is
// the whole process, start to exit. Colouring styles all lines up to the
// last one shown (the editor keeps the styles of a text as one run from its
// start), so the jump to the end pays for the whole file once;
// styled_after_end_ms is whatever is still left to colour after it.
// scripts/bench runs each five times: the medians are fresh processes' medians.
//   travik_bench_colouring                     the benchmarks
//   travik_bench_colouring --session on FILE   one session (used by them)
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "app/main_window.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

int session(int argc, char** argv, bool colouring, const char* file) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the user's settings are neither read nor written
    auto* ui = new bench::QuietUi;
    ui->file = QString::fromLocal8Bit(file);
    TTMainForm window(std::unique_ptr<Ui>(ui), std::make_unique<bench::NoShell>());
    window.syntaxColouring()->setOn(colouring);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    Editor* e = window.editWin();
    auto step = [&](const char* name, auto&& action) {
        const auto start = Clock::now();
        action();
        e->viewport()->repaint();
        std::printf("%s %.3f\n", name, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    step("open_ms", [&] { window.openMenuItemClick(); });
    e->setFocus();
    step("pagedown50_ms", [&] {
        for (int i = 0; i < 50; ++i) {
            QTest::keyClick(e, Qt::Key_PageDown);
            e->viewport()->repaint();
        }
    });
    step("end_ms", [&] { QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier); });
    // What idle styling still does after the jump, until the shown end is coloured.
    auto* sci = static_cast<QsciScintillaBase*>(e);
    step("styled_after_end_ms", [&] {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (window.syntaxColouring()->isOn() && Clock::now() < deadline &&
               sci->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < static_cast<long>(e->length()))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    });
    step("middle_ms", [&] { e->setCaretByte(e->lineStartByte(500'000)); });
    step("type_middle_ms", [&] { QTest::keyClick(e, 'X'); });
    step("quote_top_ms", [&] {
        e->setCaretByte(e->lineStartByte(2) + 8);
        QTest::keyClick(e, '\'');
    });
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

void BM_Session(benchmark::State& state) {
    static File file;
    const bool on = state.range(0) != 0;
    const std::string command = "'" + self + "' --session " + (on ? "on" : "off") + " '" + file.path + "'";
    std::map<std::string, double> sums;
    for (auto _ : state) {
        FILE* child = popen(command.c_str(), "r");
        char name[64];
        double ms = 0;
        while (std::fscanf(child, "%63s %lf", name, &ms) == 2) sums[name] += ms;
        if (pclose(child) != 0) state.SkipWithError("the session failed");
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    state.SetLabel(on ? "colouring on" : "colouring off");
}

}  // namespace

BENCHMARK(BM_Session)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, argv[3]);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
