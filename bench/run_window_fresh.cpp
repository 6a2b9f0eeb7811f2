// Run in Window as a fresh process: the window runs a program that prints a
// lot through the chosen SNOBOL system, and the figures say how long until
// it has ended with all its output shown, and how long the window's event
// loop was ever kept from handling an event (a timer that asks every
// millisecond measures the gaps).
//   travik_run_window_fresh SYSTEM PROGRAM    prints the figures, exits
// bench/run_window_fresh.sh makes the program and reports medians beside the
// same program's output piped into wc -l.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/main_window.h"
#include "run/output_view.h"
#include "run/program_run.h"

using namespace travik;

namespace {

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SYSTEM PROGRAM\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    // The window reads its system from snobol.ini in the folder it starts in.
    QDir::setCurrent(QFileInfo(program).absolutePath());
    QFile ini(QStringLiteral("snobol.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return 1;
    ini.write(QByteArray(argv[1]) + "\n");
    ini.close();
    TTMainForm window;
    window.openStartupFile(program);
    window.show();

    QEventLoop loop;
    QObject::connect(window.programRun(), &ProgramRun::finished, &loop, [&] { QTimer::singleShot(0, &loop, &QEventLoop::quit); });
    std::vector<qint64> gaps;
    QElapsedTimer clock, sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        gaps.push_back(sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    ticks.start();
    window.runInWindowClick();
    loop.exec();
    const double endedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    ticks.stop();
    std::sort(gaps.begin(), gaps.end());
    const auto ms = [&](double q) {
        return gaps.empty() ? 0.0 : static_cast<double>(gaps[static_cast<size_t>(q * static_cast<double>(gaps.size() - 1))]) / 1e6;
    };
    OutputView* view = window.outputView();
    std::printf("ended_ms=%.0f longest_gap_ms=%.1f p99_gap_ms=%.1f median_gap_ms=%.2f kept_mb=%.1f dropped='%s' peak_rss_mb=%.1f\n",
                endedMs, ms(1.0), ms(0.99), ms(0.5), static_cast<double>(view->text()->length()) / 1048576.0,
                qPrintable(view->droppedNotice()), peakResidentMb());
    std::fflush(stdout);
    window.document()->setModified(false);
    std::_Exit(0);  // the figures are taken; closing is not measured
}
