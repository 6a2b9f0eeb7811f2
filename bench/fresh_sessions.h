// Benchmarks whose every run is a fresh process: the program starts itself
// again for each session, the child prints "name value" lines, and each
// counter is the median over the runs.
#pragma once

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "quiet_seams.h"
#include "snobol_corpus.h"

namespace travik::bench {

/// This program's own path, which the benchmarks start again for each session.
inline std::string self;

/// The command that starts this program again with the words (each quoted for the shell).
inline std::string sessionCommand(std::initializer_list<std::string> words) {
    std::string command = "'" + self + "'";
    for (const std::string& word : words) command += " '" + word + "'";
    return command;
}

/// Runs command (through the shell) once per iteration of state and makes
/// its figures the benchmark's counters.
inline void runFreshSessions(benchmark::State& state, const std::string& command) {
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
}

/// A file holding text, in a scratch folder of its own, for the children to open.
struct ScratchFile {
    QTemporaryDir dir;
    std::string path;
    ScratchFile(const QString& name, const std::string& text) : path(dir.filePath(name).toStdString()) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

/// The path of a generated source of so many lines and an END line, made at
/// its first use and kept for every benchmark of the program.
inline const std::string& corpusFile(int64_t lines) {
    static std::map<int64_t, std::unique_ptr<ScratchFile>> files;
    std::unique_ptr<ScratchFile>& file = files[lines];
    if (!file)
        file = std::make_unique<ScratchFile>(QStringLiteral("prog.sno"), generateSnobol(static_cast<size_t>(lines)) + "END\r\n");
    return file->path;
}

/// The window of a session: the application (offscreen), with the user's
/// folders out of reach and settings of its own, so that every session starts
/// with every option as a new user finds it (what one session turns on never
/// carries over to the next), and a window whose Open dialog offers file.
/// show() shows it, so that what must come first can be set before; at the end
/// its document is dropped unasked.
struct FreshWindow {
    QTemporaryDir settings;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TTMainForm> window;
    FreshWindow(int& argc, char** argv, const char* file) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        app = std::make_unique<QApplication>(argc, argv);
        QStandardPaths::setTestModeEnabled(true);  // the user's settings are neither read nor written
        auto* ui = new QuietUi;
        ui->file = QString::fromLocal8Bit(file);
        window = std::make_unique<TTMainForm>(std::unique_ptr<Ui>(ui), std::make_unique<NoShell>());
    }
    ~FreshWindow() {
        window->document()->setModified(false);
        window.reset();
    }
    void show() {
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    /// Opens the file and gives the text the keys, as a user starts to type.
    void openForTyping() {
        window->openMenuItemClick();
        window->editWin()->setFocus();
        window->activateWindow();
        QApplication::processEvents();
    }
};

/// The main of a program of fresh-process benchmarks, once it is not a session.
inline int runFreshBenchmarks(int argc, char** argv) {
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace travik::bench
