// The real SNOBOL systems that tests drive where they are installed: CSNOBOL4
// (`snobol4`) and Macro SPITBOL (`sbl`), looked up in the folder that
// $TRAVIK_SNOBOL_SYSTEMS names (../shared/snobol-systems/install prints it),
// then on PATH. Standard C++ only, so that every test program can use it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace travik::testing {

struct RealSystem {
    const char* name;  ///< as the tests are named: "CSNOBOL4", "SPITBOL"
    const char* program;  ///< the executable's name without a suffix

    friend std::ostream& operator<<(std::ostream& out, const RealSystem& s) { return out << s.name; }
};

/// The two systems Travik's users pick from.
inline const std::vector<RealSystem>& realSystems() {
    static const std::vector<RealSystem> systems{{"CSNOBOL4", "snobol4"}, {"SPITBOL", "sbl"}};
    return systems;
}

/// The full path of a system's executable, or empty when neither the folder
/// of $TRAVIK_SNOBOL_SYSTEMS nor PATH holds it.
inline std::filesystem::path findRealSystem(const RealSystem& system) {
    namespace fs = std::filesystem;
#ifdef _WIN32
    const std::string name = std::string(system.program) + ".exe";
    const char separator = ';';
#else
    const std::string name = system.program;
    const char separator = ':';
#endif
    const auto runnable = [](const fs::path& p) {
        std::error_code ec;
        return fs::is_regular_file(p, ec);
    };
    if (const char* folder = std::getenv("TRAVIK_SNOBOL_SYSTEMS"); folder && *folder) {
        const fs::path p = fs::path(folder) / name;
        if (runnable(p)) return fs::absolute(p);
    }
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        size_t at = 0;
        while (at <= list.size()) {
            const size_t end = std::min(list.find(separator, at), list.size());
            if (end > at) {
                const fs::path p = fs::path(list.substr(at, end - at)) / name;
                if (runnable(p)) return fs::absolute(p);
            }
            at = end + 1;
        }
    }
    return {};
}

/// A test of one real system: SetUp skips it, saying why, where the system is
/// not installed. Instantiate with ::testing::ValuesIn(realSystems()).
class RealSystemTest : public ::testing::TestWithParam<RealSystem> {
protected:
    void SetUp() override {
        path_ = findRealSystem(GetParam());
        if (path_.empty())
            GTEST_SKIP() << GetParam().name << " (" << GetParam().program
                         << ") is not in $TRAVIK_SNOBOL_SYSTEMS or on PATH; ../shared/snobol-systems/install builds it";
    }
    /// The system's executable.
    const std::filesystem::path& systemPath() const { return path_; }

private:
    std::filesystem::path path_;
};

/// Names the instances of a RealSystemTest after their systems.
inline std::string realSystemName(const ::testing::TestParamInfo<RealSystem>& info) { return info.param.name; }

}  // namespace travik::testing
