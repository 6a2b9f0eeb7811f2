// Benchmarks whose every run is a fresh process: the child prints
// "name value" lines, and each counter is the median over the runs.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "snobol_corpus.h"

namespace travik::bench {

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

/// A generated source of some lines and an END line, in a scratch folder, for the children to open.
struct CorpusFile {
    QTemporaryDir dir;
    std::string path;
    explicit CorpusFile(size_t lines) : path(dir.filePath(QStringLiteral("prog.sno")).toStdString()) {
        const std::string text = generateSnobol(lines) + "END\r\n";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

}  // namespace travik::bench
