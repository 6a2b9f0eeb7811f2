// travik-console runs a run script's command lines without a shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "real_systems.h"
#include "run/core/batch_file.h"

namespace fs = std::filesystem;

namespace {

struct ConsoleRun {
    std::string output;
    int status = -1;
};

ConsoleRun runConsole(const fs::path& script, const std::string& input) {
    const fs::path in = script.parent_path() / "stdin.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command =
        "cd '" + script.parent_path().string() + "' && '" TRAVIK_CONSOLE "' '" + script.string() + "' < stdin.txt 2>&1";
    ConsoleRun r;
    FILE* p = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, n);
    r.status = pclose(p);
    return r;
}

struct TempDir {
    fs::path path;
    TempDir() {
        char name[] = "/tmp/travik-console-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(Console, PassesArgumentsExactlyAndPauses) {
    TempDir dir;
    // A stand-in for a SNOBOL system that records its arguments one per line.
    const fs::path program = dir.path / "100% snobol";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n";
    fs::permissions(program, fs::perms::owner_all);
    const fs::path script = dir.path / "docomp.bat";
    std::ofstream(script, std::ios::binary) << "\"" << dir.path.string()
                                            << "/100%% snobol\" \"/a b/it's %%x.sno\" \"q\"\"uote\"  \r\npause\r\n";
    const ConsoleRun r = runConsole(script, "k");
    EXPECT_EQ(r.output, "[/a b/it's %x.sno]\n[q\"uote]\nPress any key to continue . . . \n");
    EXPECT_EQ(r.status, 0);
}

TEST(Console, ReportsAProgramThatCannotStartAndGoesOn) {
    TempDir dir;
    const fs::path script = dir.path / "docomp.bat";
    std::ofstream(script, std::ios::binary) << "\"/no/such/snobol4\" \"x.sno\" \r\npause\r\n";
    const ConsoleRun r = runConsole(script, "");  // end of input also ends the pause
    EXPECT_EQ(r.output, "Cannot start /no/such/snobol4: No such file or directory\nPress any key to continue . . . \n");
}

// Run's console path end to end: the run script Run writes, carried out with the real system.
class RealConsole : public travik::testing::RealSystemTest {};

TEST_P(RealConsole, PrintsTheProgramsOutputThenPauses) {
    TempDir dir;
    const fs::path source = dir.path / "hello world.sno";
    std::ofstream(source, std::ios::binary) << "    OUTPUT = 'Hello World!'\n    OUTPUT = INPUT\nEND\n";
    const fs::path script = dir.path / "docomp.bat";
    std::ofstream(script, std::ios::binary) << travik::batchFileText(systemPath().string(), source.string(), "");
    const ConsoleRun r = runConsole(script, "typed\nk");
    EXPECT_EQ(r.output, "Hello World!\ntyped\nPress any key to continue . . . \n");
    EXPECT_EQ(r.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Real, RealConsole, ::testing::ValuesIn(travik::testing::realSystems()),
                         travik::testing::realSystemName);
