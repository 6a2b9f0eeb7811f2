// The viewer as a fresh process: how long from the start of the process until
// a file is shown in it, and how much memory the process took at its peak.
//   travik_viewer_fresh make FILE [SOURCE]
//                                     writes the cross reference of a
//                                     1,000,001-line generated source to FILE
//                                     (and the source to SOURCE)
//   travik_viewer_fresh show FILE     shows FILE, prints the figures, exits
// bench/viewer_fresh.sh runs both and reports medians beside sed and wc -l.
// TRAVIK_T0_NS (nanoseconds of the real-time clock) marks the moment the
// process was started; without it the clock starts in main.
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/text_viewer.h"
#include "snobol_corpus.h"
#include "tools/core/cross_reference.h"

using namespace travik;

namespace {

double nowMs() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Processor time of the process so far, user and system: what the figures
// would be on an idle machine, whatever else runs beside it.
double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int make(const char* path, const char* sourcePath) {
    const std::string source = bench::generateSnobol(1'000'000) + "END\r\n";
    if (sourcePath && !std::ofstream(sourcePath, std::ios::binary).write(source.data(), static_cast<std::streamsize>(source.size())))
        return 1;
    std::ofstream out(path, std::ios::binary);
    crossReferenceFile("/work/big.sno", source, [&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    return out.good() ? 0 : 1;
}

// Ends the event loop once the text has been painted for the first time.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, &loop_, &QEventLoop::quit);  // after this paint is done
        }
        return QObject::eventFilter(watched, e);
    }
    bool seen = false;

private:
    QEventLoop& loop_;
};

int show(int argc, char** argv, double start) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    const double before = residentMb();
    const double loadStart = nowMs();
    auto* viewer = new TextViewer(path);
    viewer->loadFile(path);
    const double loaded = nowMs();
    QEventLoop loop;
    FirstPaint painted(loop);
    viewer->textView()->viewport()->installEventFilter(&painted);
    viewer->show();
    loop.exec();
    const double shown = nowMs();
    std::printf("shown_ms=%.0f cpu_ms=%.0f load_ms=%.0f rss_before_mb=%.1f peak_rss_mb=%.1f lines=%ld painted=%d\n",
                shown - start, processorMs(), loaded - loadStart, before, peakResidentMb(),
                static_cast<long>(viewer->textView()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)),
                painted.seen ? 1 : 0);
    std::fflush(stdout);
    std::_Exit(0);  // the figures are taken; closing is not measured
}

}  // namespace

int main(int argc, char** argv) {
    double start = nowMs();
    if (const char* t0 = std::getenv("TRAVIK_T0_NS")) start = std::strtod(t0, nullptr) / 1e6;
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "make") return make(argv[2], argc > 3 ? argv[3] : nullptr);
    if (mode == "show") return show(argc, argv, start);
    std::fprintf(stderr, "usage: %s make FILE | show FILE\n", argv[0]);
    return 2;
}
