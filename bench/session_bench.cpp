// One user session in a fresh process, each command once, on the real window
// with Qt's own message boxes: Open (the file named on the command line),
// Save, Cross Ref, Warnings, Pretty, Undo, Replace All of N by TOKEN through
// the Replace dialog, Undo. Every box is answered by a timer as soon as it is
// up. Prints "name value" lines: each step in milliseconds, sed -i on a copy
// of the file in the same run, and the process's peak resident memory.
//
//   travik_bench_session --generate FILE   writes the 1,000,001-line file
//   travik_bench_session FILE              runs the session on FILE
//
// The file's folder receives the tools' outputs and sed's copy. When
// TRAVIK_LAUNCH_NS holds the wall clock (ns since the epoch) at which the
// process was started, the whole-process Open time is printed as well
// (scripts/bench-session sets it). Put an xdg-open that succeeds first on
// PATH, or Cross Ref measures the viewer that stands in for a failed one.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "document/find_dialog.h"
#include "document/recovery.h"
#include "editor/editor.h"
#include "snobol_corpus.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* name, double value) { std::printf("%s %.1f\n", name, value); }

// Answers every modal box as soon as it is shown: OK where there is one.
// An error box (it offers Abort) is counted as a failure.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer() {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start();
    }
    int errors = 0;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            std::printf("# box: %s\n", qPrintable(box->text().section(QLatin1Char('\n'), 0, 0)));
            if (box->button(QMessageBox::Abort)) ++errors;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            else box->accept();
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            std::printf("# dialog: %s\n", qPrintable(dialog->windowTitle()));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            if (buttons && buttons->button(QDialogButtonBox::Abort)) ++errors;
            if (QAbstractButton* ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr) ok->click();
            else dialog->accept();
        }
    }
    QTimer timer_;
};

void trigger(TTMainForm& window, const char* action) { window.findChild<QAction*>(QString::fromUtf8(action))->trigger(); }

void click(TTMainForm& window, const char* button) {
    window.findChild<QPushButton*>(QString::fromUtf8(button))->click();
}

template <typename F>
void step(const char* name, F&& f) {
    const auto start = Clock::now();
    f();
    std::printf("# the command alone: %.1f ms\n", msSince(start));
    QApplication::processEvents();  // what the command posted (repaints) is part of it
    report(name, msSince(start));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("# peak after it: %.0f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

void runSession(TTMainForm& window, const QString& file) {
    BoxAnswerer answerer;
    step("save_ms", [&] { trigger(window, "saveMenuItem"); });
    step("crossref_ms", [&] { click(window, "XrefSpellButton"); });
    step("warnings_ms", [&] { click(window, "warn"); });
    step("pretty_ms", [&] { click(window, "newUnitpp"); });
    step("undo_pretty_ms", [&] { trigger(window, "undoMenuItem"); });
    FindDialog* replace = window.replaceDialog();
    trigger(window, "replaceMenuItem");
    replace->findEdit()->setText(QStringLiteral("N"));
    replace->replaceEdit()->setText(QStringLiteral("TOKEN"));
    replace->matchCaseBox()->setChecked(true);
    QApplication::processEvents();
    step("replace_all_ms", [&] { replace->replaceAllButton()->click(); });
    replace->hide();
    step("undo_replace_all_ms", [&] { trigger(window, "undoMenuItem"); });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report("peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0);
    report("lines", window.editWin()->lineCount());

    // The yardstick, in the same run: sed -i on a copy of the same file.
    const std::string path = file.toStdString();
    const std::string copy = path + ".sed-copy";
    if (std::system(("cp '" + path + "' '" + copy + "'").c_str()) != 0) std::exit(2);
    const auto start = Clock::now();
    if (std::system(("sed -i 's/N/TOKEN/g' '" + copy + "'").c_str()) != 0) std::exit(2);
    report("sed_ms", msSince(start));
    std::remove(copy.c_str());
    if (answerer.errors) {
        std::fprintf(stderr, "an error box came up\n");
        std::exit(1);
    }
}

double wallClockMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--generate") {
        const std::string text = bench::generateSnobol(1'000'000) + "END\r\n";
        std::ofstream(argv[2], std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE | --generate FILE\n", argv[0]);
        return 2;
    }
    const double launched = qEnvironmentVariableIsSet("TRAVIK_LAUNCH_NS")
                                ? std::strtod(qgetenv("TRAVIK_LAUNCH_NS").constData(), nullptr) / 1e6
                                : 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const double beforeApplication = wallClockMs();
    QApplication app(argc, argv);
    const double application = wallClockMs() - beforeApplication;
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();

    // As main() does: the window, shown, then the file.
    const auto start = Clock::now();
    TTMainForm window;
    const double built = msSince(start);
    // Recovery copies, as the user's window takes them, go beside the file, not into the user's data folder.
    window.recovery()->setFolder(QFileInfo(file).dir().filePath(QStringLiteral("recovery")));
    window.show();
    const double shown = msSince(start);
    window.openStartupFile(file);
    const double opened = msSince(start);

    // The Open ends when the caption names the file and the process waits for input.
    bool idle = false;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &window, [&] {
        if (idle) return;
        idle = true;
        const double now = wallClockMs();
        if (!window.windowTitle().contains(QFileInfo(file).fileName())) {
            std::fprintf(stderr, "the caption does not name the file: %s\n", qPrintable(window.windowTitle()));
            std::exit(1);
        }
        report("open_idle_ms", msSince(start));
        report("open_in_window_ms", opened);
        if (launched > 0) report("open_process_ms", now - launched);
        std::printf("# start-up: until main %.1f ms, QApplication %.1f ms, window built %.1f ms, shown %.1f ms\n",
                    launched > 0 ? beforeApplication - launched : 0.0, application, built, shown - built);
        QTimer::singleShot(0, &window, [&] {
            runSession(window, file);
            // The process ends here: closing the window would ask about the changes.
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    return QApplication::exec();
}
