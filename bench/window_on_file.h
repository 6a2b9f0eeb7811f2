// The window for benchmarks: quiet seams (every dialog answers at once,
// nothing is shown, the file dialog offers one file) and a file to open.
#pragma once

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/main_window.h"
#include "quiet_seams.h"

namespace travik::bench {

/// A window whose Open dialog offers a file in a scratch folder holding text.
struct WindowOnFile {
    QTemporaryDir dir;
    QString path;
    QuietUi* ui = new QuietUi;
    TTMainForm window{std::unique_ptr<Ui>(ui), std::make_unique<NoShell>()};
    WindowOnFile(const QString& name, const std::string& text) : path(dir.filePath(name)) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.data(), static_cast<qint64>(text.size()));
        f.close();
        ui->file = path;
    }
};

/// The main of a benchmark program that needs a window (offscreen unless a
/// platform is named).
inline int runWindowBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Files the benchmarks open stay out of the user's recent files.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // nor their data folder (recovery copies)
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace travik::bench
