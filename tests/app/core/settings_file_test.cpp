#include "app/core/settings_file.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(SettingsFile, ReadsTwoTrimmedLines) {
    const struct {
        const char *file, *system, *dir;
    } cases[] = {
        {"", "", ""},
        {"C:\\snobol4.exe", "C:\\snobol4.exe", ""},
        {"C:\\snobol4.exe\r\n", "C:\\snobol4.exe", ""},
        {"/usr/bin/snobol4\n/home/ann/sno\nignored\n", "/usr/bin/snobol4", "/home/ann/sno"},
        {" \t/usr/bin/spitbol \t\r\n\t/work \r\n", "/usr/bin/spitbol", "/work"},
        {"   \r\n/work\r\n", "", "/work"},
        {"/a b/snobol4\r/dir\r", "/a b/snobol4", "/dir"},
    };
    for (const auto& c : cases) {
        const SnobolSettings s = parseSettings(c.file);
        EXPECT_EQ(s.snobolSystem, c.system) << c.file;
        EXPECT_EQ(s.dialogDir, c.dir) << c.file;
    }
}

TEST(SettingsFile, WritesOneLineWithCrLf) {
    EXPECT_EQ(settingsFileText("C:\\SNOBOL\\snobol4.exe"), "C:\\SNOBOL\\snobol4.exe\r\n");
}
