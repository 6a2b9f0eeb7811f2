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
#include <QTest>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"
#include "fresh_sessions.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

int session(int argc, char** argv, bool colouring, const char* file) {
    bench::FreshWindow fresh(argc, argv, file);
    TTMainForm& window = *fresh.window;
    window.syntaxColouring()->setOn(colouring);
    fresh.show();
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
    return 0;
}

void BM_Session(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    bench::runFreshSessions(state, bench::sessionCommand({"--session", on ? "on" : "off", bench::corpusFile(1'000'000)}));
    state.SetLabel(on ? "colouring on" : "colouring off");
}

}  // namespace

BENCHMARK(BM_Session)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, argv[3]);
    return bench::runFreshBenchmarks(argc, argv);
}
