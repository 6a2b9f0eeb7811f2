// Typing at the end of a 1,000,001-line file (29 MB) with recovery copies on
// and off, each session a fresh process in a shown window (offscreen). Keys
// come in bursts with pauses between them, the way a typist types; a key's
// latency is from the moment it was due until it has been typed and painted,
// so a copy taken on the GUI thread when a key is due counts against that key. "Off" is the same build with the copies
// disconnected from the editor's edits.
//   default: the product's delays (a copy 3 s after typing stops, at least
//            every 30 s while it goes on): 4 bursts of 30 keys, each key due
//            15 ms after the last was shown, 3.5 s pauses, so each pause
//            takes a copy;
//   stress:  a copy at least every second while typing goes on, and 0.3 s
//            after it stops: 120 keys in one burst.
// Per session: the median, 99th percentile and largest latency of its keys,
// how many copies were written, and what one copy of the text costs the GUI
// thread (snapshot_ms at the end, snapshot_middle_ms after an edit half-way,
// whole_pointer_middle_ms the same through Scintilla's pointer to the whole
// text); off and on in turn so that both meet the same load, with
// on_over_off_* their ratios. scripts/bench repeats each five times:
// the medians are those of five fresh processes each way.
//   travik_bench_recovery                                  the benchmarks
//   travik_bench_recovery --session on|off default|stress FILE   one session
//   travik_bench_recovery --generate FILE                         writes the file
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "document/recovery.h"
#include "editor/editor.h"
#include "snobol_corpus.h"
#include "window_on_file.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int session(int argc, char** argv, bool on, bool stress, const char* file) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the user's settings are neither read nor written
    auto* ui = new bench::QuietUi;
    ui->file = QString::fromLocal8Bit(file);
    // The copies go to a folder beside the file: the same disk as the user's data.
    const QTemporaryDir data(QFileInfo(ui->file).dir().filePath(QStringLiteral("recovery-XXXXXX")));
    TTMainForm window(std::unique_ptr<Ui>(ui), std::make_unique<bench::NoShell>());
    RecoveryCopies* recovery = window.recovery();
    recovery->setFolder(data.filePath(QStringLiteral("recovery")));
    if (stress) recovery->setDelays(300, 1000);
    Editor* e = window.editWin();
    if (!on) QObject::disconnect(e, nullptr, recovery, nullptr);
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    window.openMenuItemClick();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    e->viewport()->repaint();

    const int keys = 120, burst = stress ? keys : 30;
    const auto interval = std::chrono::milliseconds(15), pause = std::chrono::milliseconds(3500);
    std::vector<double> latency;
    latency.reserve(keys);
    std::set<qint64> copies;  // the copy's modification times seen
    const auto noteCopy = [&] {
        const QFileInfo copy(recovery->copyPath());
        if (copy.exists()) copies.insert(copy.lastModified().toMSecsSinceEpoch());
    };
    QEventLoop loop;
    auto last = Clock::now();
    for (int i = 0; i < keys; ++i) {
        // The next key is due a little after the last one was shown (after a
        // pause between bursts); until then the program waits in its event
        // loop, where the recovery timer and the writer's reports run.
        const auto due = last + (i > 0 && i % burst == 0 ? pause : interval);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (left > 0) {
            QTimer::singleShot(static_cast<int>(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
            loop.exec();
        }
        while (Clock::now() < due) {
        }
        QTest::keyClick(e, static_cast<char>('a' + i % 26));
        e->viewport()->repaint();
        last = Clock::now();
        latency.push_back(ms(last - due));
        if (i % burst == burst - 1 || (stress && i % 5 == 4)) noteCopy();
    }
    // One more pause, then what one copy costs the GUI thread, into memory
    // kept from the last one: at the end, and after an edit in the middle
    // (where Scintilla's gap then lies).
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    loop.exec();
    noteCopy();
    std::string buffer(e->length() + 4096, '\0');
    e->copyText(buffer.data());
    auto copyStart = Clock::now();
    e->copyText(buffer.data());
    const double snapshot = ms(Clock::now() - copyStart);
    e->setCaretByte(e->lineStartByte(500'000));
    QTest::keyClick(e, 'm');
    copyStart = Clock::now();
    e->copyText(buffer.data());
    const double snapshotMiddle = ms(Clock::now() - copyStart);
    // The same through the whole text's pointer, which first moves the gap to the end.
    QTest::keyClick(e, 'n');
    copyStart = Clock::now();
    const std::string_view whole = e->textView();
    std::memcpy(buffer.data(), whole.data(), whole.size());
    const double pointerMiddle = ms(Clock::now() - copyStart);

    std::vector<double> sorted = latency;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
    };
    std::printf("median_ms %.3f\np99_ms %.3f\nmax_ms %.3f\ncopies %zu\nsnapshot_ms %.3f\nsnapshot_middle_ms %.3f\n"
                "whole_pointer_middle_ms %.3f\n",
                at(0.5), at(0.99), sorted.back(), on ? copies.size() : 0, snapshot, snapshotMiddle, pointerMiddle);
    window.document()->setModified(false);
    return 0;
}

int generate(const char* path) {
    const std::string text = bench::generateSnobol(1'000'000) + "END\r\n";
    FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok ? 0 : 1;
}

struct File {
    QTemporaryDir dir{QDir::current().filePath(QStringLiteral("recovery-bench-XXXXXX"))};
    std::string path = dir.filePath(QStringLiteral("big.sno")).toStdString();
    File() { generate(path.c_str()); }
};

std::string self;

std::map<std::string, double> runSession(const std::string& command) {
    std::map<std::string, double> values;
    FILE* child = popen(command.c_str(), "r");
    char name[64];
    double value = 0;
    while (std::fscanf(child, "%63s %lf", name, &value) == 2) values[name] = value;
    if (pclose(child) != 0) values.clear();
    return values;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each run is a session with the copies off and one with them on, one after
// the other, so that both meet the same load on the machine.
void BM_Typing(benchmark::State& state) {
    static File file;
    const bool stress = state.range(0) != 0;
    std::map<std::string, std::vector<double>> seen;
    for (auto _ : state) {
        for (const char* mode : {"off", "on"}) {
            const std::string command = "'" + self + "' --session " + mode + (stress ? " stress" : " default") + " '" +
                                        file.path + "'";
            const auto values = runSession(command);
            if (values.empty()) state.SkipWithError("a session failed");
            for (const auto& [name, value] : values) seen[std::string(mode) + "_" + name].push_back(value);
        }
    }
    for (const auto& [name, values] : seen) state.counters[name] = median(values);
    for (const char* figure : {"median_ms", "p99_ms"}) {
        const double off = median(seen[std::string("off_") + figure]), on = median(seen[std::string("on_") + figure]);
        if (off > 0) state.counters[std::string("on_over_off_") + figure] = on / off;
    }
    state.SetLabel(stress ? "copies at least every second" : "the product's delays");
}

}  // namespace

BENCHMARK(BM_Typing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) return generate(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--session") == 0)
        return session(argc, argv, std::strcmp(argv[2], "on") == 0, std::strcmp(argv[3], "stress") == 0, argv[4]);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
