// Typing and moving the caret as a user does, on generated 10,000-,
// 100,000- and 1,000,001-line programs: each key goes to the editor as a real
// key event (press and release, after the shortcut check) and is timed to the
// end of the repaint it causes, with everything the event loop then has to do.
// Each row runs in a fresh process: a window opens the file, the caret goes
// to its place (the end of the file or the end of its middle line), and one
// action is done again and again:
//   type      a statement at a time, Enter first, a slip put right with
//             Backspace (the caret's text is kept)
//   arrows    Left, Up, Right, Down in turn
//   page      Page Up and Page Down in turn
//   ctrl_end  Ctrl+End, from the start or from the middle (put back unseen)
//   paste     Ctrl+V of 1,000 lines
//   compose   an input method's text (a dead key's é) and the question about
//             the text around the caret that an input method asks after it
// with colouring off and on. Printed: per row the median and the 99th
// percentile (nearest rank) of the time per key, wall clock and the GUI
// thread's processor time (which other load on the machine disturbs less),
// then the rows of the three files side by side.
//
//   travik_typing_fresh [--runs R] [--bare] [--action A]... [--lines N]... [--platform P]
//       every row (R fresh processes each, samples pooled; default 1)
//   travik_typing_fresh --row LINES PLACE on|off|bare ACTION FILE
//       one row in this process (what the above runs)
// --bare measures a plain QsciScintilla with the file's text appended and
// nothing else, for comparison; colouring does not apply to it.
// Offscreen unless QT_QPA_PLATFORM or --platform (for the rows: Qt's own
// -platform) names a platform, such as xcb or windows; TRAVIK_TYPING_KEYS=N
// makes each row N keys (to profile a row under callgrind, say).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qsciscintilla.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_window.h"
#include "document/source_document.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"
#include "snobol_corpus.h"
#include "quiet_seams.h"

using namespace travik;

namespace {

using Clock = std::chrono::steady_clock;

// Processor time of this (the GUI) thread: what a key costs whatever else
// runs on the machine.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A word for the shell that popen runs (cmd on Windows).
std::string shellWord(const std::string& word) {
#ifdef _WIN32
    return '"' + word + '"';
#else
    return "'" + word + "'";
#endif
}

// The file of a row: LINES lines, the last one END.
std::string programOf(size_t lines) { return bench::generateSnobol(lines - 1) + "END\r\n"; }

// Everything the event loop has pending, timers that are due included
// (the repaint, Scintilla's idle work).
void drain() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QApplication::sendPostedEvents();
    for (int i = 0; i < 10000 && dispatcher->processEvents(QEventLoop::AllEvents); ++i) QApplication::sendPostedEvents();
}

struct Sample {
    double wallMs, cpuMs;
};

// Counts the paints of the editor's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    char text = 0;  // a character to type (QTest::keyClick's char form)
    bool composed = false;  // an input method's é instead
};

void press(QWidget* w, const Key& k) {
    if (k.composed) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8("\xc3\xa9"));
        QApplication::sendEvent(w, &commit);
        QInputMethodQueryEvent query(Qt::ImQueryInput);
        QApplication::sendEvent(w, &query);
    } else if (k.text) {
        QTest::keyClick(w, k.text, k.modifiers);
    } else {
        QTest::keyClick(w, k.key, k.modifiers);
    }
}

int row(int argc, char** argv, const std::string& place, const std::string& mode,
        const std::string& action, const char* file) {
    bool platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) platformNamed = platformNamed || std::strcmp(argv[i], "-platform") == 0;
    if (!platformNamed) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // the user's settings are neither read nor written
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    std::unique_ptr<TTMainForm> window;
    std::unique_ptr<QsciScintilla> bare;
    QsciScintilla* e = nullptr;
    if (mode == "bare") {
        bare = std::make_unique<QsciScintilla>();
        bare->resize(900, 700);
        bare->show();
        FILE* f = std::fopen(file, "rb");
        std::string text;
        char buffer[1 << 16];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
        std::fclose(f);
        if (text.size() >= 2) text.resize(text.size() - 2);  // no line after the last one
        bare->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.c_str());
        bare->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        e = bare.get();
    } else {
        auto* ui = new bench::QuietUi;
        ui->file = QString::fromLocal8Bit(file);
        window = std::make_unique<TTMainForm>(std::unique_ptr<Ui>(ui), std::make_unique<bench::NoShell>());
        window->syntaxColouring()->setOn(mode == "on");
        window->resize(900, 700);
        window->show();
        drain();
        window->openMenuItemClick();
        e = window->editWin();
    }
    e->activateWindow();
    e->setFocus();
    PaintCounter counter;
    e->viewport()->installEventFilter(&counter);
    drain();

    auto* sci = static_cast<QsciScintillaBase*>(e);
    auto send = [sci](unsigned msg, unsigned long w = 0, long l = 0) { return sci->SendScintilla(msg, w, l); };
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    const long middleLine = send(QsciScintillaBase::SCI_GETLINECOUNT) / 2;
    long at = place == "end" ? length
              : place == "start" ? 0
                                 : send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(middleLine));
    auto putCaret = [&] {
        send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(at));
        send(QsciScintillaBase::SCI_VERTICALCENTRECARET);
        e->viewport()->repaint();
        drain();
    };
    putCaret();

    std::vector<Key> keys;
    int count = 200;
    bool putBack = false;
    if (action == "type") {
        for (const char c : std::string("\nN = N + 1  :S(LOOPX\b1)")) {  // a slip put right with Backspace
            if (c == '\n') keys.push_back({Qt::Key_Return});
            else if (c == '\b') keys.push_back({Qt::Key_Backspace});
            else keys.push_back({Qt::Key_unknown, Qt::NoModifier, c});
        }
    } else if (action == "arrows") {
        keys = {{Qt::Key_Left}, {Qt::Key_Up}, {Qt::Key_Right}, {Qt::Key_Down}};
    } else if (action == "page") {
        keys = {{Qt::Key_PageUp}, {Qt::Key_PageDown}};
        count = 100;
    } else if (action == "ctrl_end") {
        keys = {{Qt::Key_End, Qt::ControlModifier}};
        count = 30;
        putBack = true;
    } else if (action == "compose") {
        keys = {{Qt::Key_unknown, Qt::NoModifier, 0, true}};
    } else if (action == "paste") {
        QApplication::clipboard()->setText(QString::fromLatin1(bench::generateSnobol(1000)));
        drain();
        keys = {{Qt::Key_V, Qt::ControlModifier}};
        count = 20;
    } else {
        std::fprintf(stderr, "unknown action %s\n", action.c_str());
        return 2;
    }

    if (const int n = qEnvironmentVariableIntValue("TRAVIK_TYPING_KEYS"); n > 0) count = n;  // for profiling
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(count));
    int paintless = 0;
    for (int i = 0; i < count; ++i) {
        if (putBack && i > 0) putCaret();
        const int paints = counter.paints;
        const double cpu0 = processorMs();
        const auto wall0 = Clock::now();
        press(e, keys[static_cast<size_t>(i) % keys.size()]);
        drain();
        const double wall = std::chrono::duration<double, std::milli>(Clock::now() - wall0).count();
        samples.push_back({wall, processorMs() - cpu0});
        if (counter.paints == paints) ++paintless;
    }
    for (const Sample& s : samples) std::printf("sample %.4f %.4f\n", s.wallMs, s.cpuMs);
    std::printf("paintless %d\n", paintless);
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("lines_after %ld\n", send(QsciScintillaBase::SCI_GETLINECOUNT));
    if (window) window->document()->setModified(false);
    return 0;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::max<size_t>(rank, 1) - 1];
}

struct RowKey {
    std::string action, place, mode;
    bool operator<(const RowKey& o) const {
        return std::tie(action, place, mode) < std::tie(o.action, o.place, o.mode);
    }
};

struct Result {
    std::vector<double> wall, cpu;
    int paintless = 0;
};

std::string lineLabel(size_t lines) {
    std::string digits = std::to_string(lines), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

int all(const char* self, int runs, bool bareOnly, std::vector<std::string> actions, std::vector<size_t> sizes,
        const std::string& platformArgument) {
    if (actions.empty()) actions = {"type", "arrows", "page", "ctrl_end", "paste", "compose"};
    if (sizes.empty()) sizes = {10'000, 100'000, 1'000'001};
    const std::vector<std::string> modes = bareOnly ? std::vector<std::string>{"bare"} : std::vector<std::string>{"off", "on"};
    QTemporaryDir dir;
    std::map<size_t, std::string> files;
    for (const size_t lines : sizes) {
        const std::string path = dir.filePath(QStringLiteral("p%1.sno").arg(lines)).toStdString();
        const std::string text = programOf(lines);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        files[lines] = path;
    }
    std::map<RowKey, std::map<size_t, Result>> results;
    std::string platform = "?";
    std::vector<RowKey> order;
    std::printf("%-9s %-7s %-4s %10s %8s %8s %8s %8s %4s %4s  (ms per key; %d fresh process%s per row)\n", "action",
                "place", "col", "lines", "median", "p99", "cpu med", "cpu p99", "n", "nop", runs, runs == 1 ? "" : "es");
    for (const std::string& action : actions) {
        const std::vector<std::string> places =
            action == "ctrl_end" ? std::vector<std::string>{"start", "middle"} : std::vector<std::string>{"end", "middle"};
        for (const std::string& place : places)
            for (const std::string& mode : modes) {
                const RowKey key{action, place, mode};
                order.push_back(key);
                for (const size_t lines : sizes) {
                    Result& r = results[key][lines];
                    for (int run = 0; run < runs; ++run) {
                        const std::string errors = dir.filePath(QStringLiteral("row.err")).toStdString();
                        const std::string command = shellWord(self) + " --row " + std::to_string(lines) + " " + place +
                                                    " " + mode + " " + action + " " + shellWord(files[lines]) +
                                                    platformArgument + " 2>" + shellWord(errors);
#ifdef _WIN32
                        // cmd takes off the first and the last quote of a line that starts with one.
                        FILE* child = popen(('"' + command + '"').c_str(), "r");
#else
                        FILE* child = popen(command.c_str(), "r");
#endif
                        char name[32];
                        while (std::fscanf(child, "%31s", name) == 1) {
                            if (std::strcmp(name, "sample") == 0) {
                                double w = 0, c = 0;
                                if (std::fscanf(child, "%lf %lf", &w, &c) == 2) {
                                    r.wall.push_back(w);
                                    r.cpu.push_back(c);
                                }
                            } else if (std::strcmp(name, "platform") == 0) {
                                char platformName[64];
                                if (std::fscanf(child, "%63s", platformName) == 1) platform = platformName;
                            } else {
                                long value = 0;
                                if (std::fscanf(child, "%ld", &value) == 1 && std::strcmp(name, "paintless") == 0)
                                    r.paintless += static_cast<int>(value);
                            }
                        }
                        if (pclose(child) != 0) {
                            std::fprintf(stderr, "row failed: %s\n", command.c_str());
                            if (FILE* f = std::fopen(errors.c_str(), "r")) {
                                char line[512];
                                while (std::fgets(line, sizeof line, f)) std::fputs(line, stderr);
                                std::fclose(f);
                            }
                            return 1;
                        }
                    }
                    std::printf("%-9s %-7s %-4s %10s %8.2f %8.2f %8.2f %8.2f %4zu %4d\n", action.c_str(), place.c_str(),
                                mode.c_str(), lineLabel(lines).c_str(), percentile(r.wall, 0.5), percentile(r.wall, 0.99),
                                percentile(r.cpu, 0.5), percentile(r.cpu, 0.99), r.wall.size(), r.paintless);
                    std::fflush(stdout);
                }
            }
    }
    std::printf("\nmedian / p99 ms per key, wall clock, the files side by side\n%-9s %-7s %-4s", "action", "place", "col");
    for (const size_t lines : sizes) std::printf(" %20s", (lineLabel(lines) + " lines").c_str());
    std::printf("\n");
    for (const RowKey& key : order) {
        std::printf("%-9s %-7s %-4s", key.action.c_str(), key.place.c_str(), key.mode.c_str());
        for (const size_t lines : sizes) {
            const Result& r = results[key][lines];
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.2f / %.2f", percentile(r.wall, 0.5), percentile(r.wall, 0.99));
            std::printf(" %20s", cell);
        }
        std::printf("\n");
    }
    double load[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf("platform %s, load average %.2f %.2f %.2f\n", platform.c_str(), load[0], load[1], load[2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 7 && std::strcmp(argv[1], "--row") == 0)
        return row(argc, argv, argv[3], argv[4], argv[5], argv[6]);  // argv[2], the lines, names the file
    int runs = 1;
    bool bareOnly = false;
    std::vector<std::string> actions;
    std::vector<size_t> sizes;
    std::string platformArgument;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--bare") bareOnly = true;
        else if (a == "--action" && i + 1 < argc) actions.push_back(argv[++i]);
        else if (a == "--lines" && i + 1 < argc) sizes.push_back(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--platform" && i + 1 < argc) platformArgument = " -platform " + std::string(argv[++i]);
        else {
            std::fprintf(a == "--help" ? stdout : stderr,
                         "usage: %s [--runs R] [--bare] [--action type|arrows|page|ctrl_end|paste|compose]... [--lines N]... "
                         "[--platform NAME]\n",
                         argv[0]);
            return a == "--help" ? 0 : 2;
        }
    }
    return all(argv[0], runs, bareOnly, actions, sizes, platformArgument);
}
