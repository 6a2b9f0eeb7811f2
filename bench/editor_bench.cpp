// The editor on a 1,000,000-line, ~30 MB file: open, save, Find Next and
// Replace All through the window, as a user runs them.
#include <QApplication>
#include <cstring>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "editor/editor.h"
#include "window_on_file.h"
#include "snobol_corpus.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>

using namespace travik;

namespace {

struct Fixture : bench::WindowOnFile {
    Fixture() : WindowOnFile(QStringLiteral("big.sno"), bench::generateSnobol(1'000'000)) {}
    ~Fixture() { window.document()->setModified(false); }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

void BM_Open(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.window.document()->setModified(false);
        f.window.openMenuItemClick();
    }
    state.SetLabel(std::to_string(f.window.editWin()->lineCount()) + " lines");
}

void BM_Save(benchmark::State& state) {
    Fixture& f = fixture();
    f.window.openMenuItemClick();
    for (auto _ : state) f.window.saveMenuItemClick();
}

void BM_FindNextAcrossFile(benchmark::State& state) {
    Fixture& f = fixture();
    f.window.document()->setModified(false);
    f.window.openMenuItemClick();
    FindDialog* d = f.window.findDialog();
    d->findEdit()->setText(QStringLiteral("NOT PRESENT"));
    d->matchCaseBox()->setChecked(state.range(0) != 0);
    for (auto _ : state) {
        f.window.findMenuItemClick();
        f.window.FindDialog1Find();
    }
    d->hide();
}

// About 100,000 replacements (state 0) or 1.6 million (state 1), as sed would
// make them:  sed 's/COUNT<W>/TOKEN/g'  and  sed 's/N/TOKEN/g'.
void BM_ReplaceAll(benchmark::State& state) {
    Fixture& f = fixture();
    FindDialog* d = f.window.replaceDialog();
    const char* needle = state.range(0) == 0 ? "COUNT<W>" : "N";
    d->replaceEdit()->setText(QStringLiteral("TOKEN"));
    d->matchCaseBox()->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        f.window.document()->setModified(false);
        f.window.openMenuItemClick();
        f.window.replaceMenuItemClick();
        d->findEdit()->setText(QString::fromLatin1(needle));  // typed into the open dialog
        state.ResumeTiming();
        d->replaceAllButton()->click();
    }
    f.window.document()->setModified(false);
    f.window.openMenuItemClick();
    const std::string_view text = f.window.editWin()->textView();
    size_t count = 0;
    for (size_t p = text.find(needle); p != std::string_view::npos; p = text.find(needle, p + strlen(needle))) ++count;
    state.SetLabel(std::to_string(count) + " replacements");
    d->hide();
}

}  // namespace

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextAcrossFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return travik::bench::runWindowBenchmarks(argc, argv); }
