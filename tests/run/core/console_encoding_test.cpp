#include "run/core/console_encoding.h"

#include <gtest/gtest.h>

#include "run/core/batch_file.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <fstream>
#endif

using namespace travik;

TEST(ConsoleEncoding, Utf8PassesUnchanged) {
    const std::string path = "/home/ann/\xc3\xa9l\xc3\xa8ves/\xd0\x96uk.sno";
    EXPECT_EQ(toCodePage(path, utf8CodePage), path);
    EXPECT_EQ(consolePath(path, utf8CodePage), path);  // need not exist
    const ConsoleScript script = consoleBatchFile("/usr/bin/snobol4", path, "-b MYFILE", utf8CodePage);
    EXPECT_EQ(script.failure, "");
    EXPECT_EQ(script.text, batchFileText("/usr/bin/snobol4", path, "-b MYFILE"));
#ifndef _WIN32
    EXPECT_EQ(consoleCodePage(), utf8CodePage);
#endif
}

#ifdef _WIN32
TEST(ConsoleEncoding, OemCodePages) {
    EXPECT_EQ(consoleCodePage(), GetOEMCP());
    const struct {
        const char* utf8;
        unsigned codePage;
        std::optional<std::string> expected;
    } cases[] = {
        {"C:\\Users\\ann\\hello.sno", 437, "C:\\Users\\ann\\hello.sno"},
        {"\xc3\xa9l\xc3\xa8ve", 850, "\x82l\x8a" "ve"},          // élève
        {"\xc3\xa9l\xc3\xa8ve", 437, "\x82l\x8a" "ve"},
        {"\xd0\x96\xd1\x83\xd0\xba", 866, "\x86\xe3\xaa"},        // Жук
        {"\xd0\x96\xd1\x83\xd0\xba", 437, std::nullopt},
        {"\xc4\x80", 437, std::nullopt},                           // Ā: no best-fit "A"
        {"\xe6\x97\xa5", 850, std::nullopt},                       // 日
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toCodePage(c.utf8, c.codePage), c.expected);
    }
}

TEST(ConsoleEncoding, APathOutsideTheCodePageTakesItsShortName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / L"travik-\x65e5\x672c";  // 日本
    fs::create_directories(folder);
    const fs::path file = folder / L"\x0416uk.sno";  // Жuk.sno
    std::ofstream(file) << "END\n";
    const std::string utf8 = reinterpret_cast<const char*>(file.u8string().c_str());

    const std::optional<std::string> shortPath = consolePath(utf8, 437);
    ASSERT_TRUE(shortPath.has_value()) << "no short name for " << utf8;
    EXPECT_TRUE(toCodePage(*shortPath, 437).has_value()) << *shortPath;
    EXPECT_NE(GetFileAttributesA(shortPath->c_str()), INVALID_FILE_ATTRIBUTES) << *shortPath;

    const ConsoleScript script = consoleBatchFile("C:\\snobol4.exe", utf8, "", 437);
    EXPECT_EQ(script.failure, "");
    EXPECT_EQ(script.text, "\"C:\\snobol4.exe\" \"" + *shortPath + "\" \r\npause\r\n");

    // A path the code page cannot hold and no short name can replace stops the run.
    const std::string missing = utf8 + ".gone";
    EXPECT_EQ(consolePath(missing, 437), std::nullopt);
    const ConsoleScript refused = consoleBatchFile("C:\\snobol4.exe", missing, "", 437);
    EXPECT_EQ(refused.text, "");
    EXPECT_NE(refused.failure.find("code page 437 cannot hold the path\r\n\r\n" + missing), std::string::npos);
    // So does a command line outside the code page.
    const ConsoleScript badTemplate = consoleBatchFile("C:\\snobol4.exe", utf8, "-t \xe6\x97\xa5 MYFILE", 437);
    EXPECT_NE(badTemplate.failure.find("cannot hold the command line"), std::string::npos);
    fs::remove_all(folder);
}
#endif
