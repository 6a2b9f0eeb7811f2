#include "document/core/paths.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(Paths, WindowsSeparators) {
    const struct {
        const char *path, *name, *folder;
    } cases[] = {
        {"C:\\work\\hello.sno", "hello.sno", "C:\\work"},
        {"C:/work/x.sno", "x.sno", "C:/work"},
        {"C:\\down.sno", "down.sno", "C:\\"},
        {"C:x.sno", "x.sno", "C:"},
        {"\\\\server\\share\\a.sno", "a.sno", "\\\\server\\share"},
        {"hello.sno", "hello.sno", ""},
        {"", "", ""},
        {"C:\\work\\", "", "C:\\work"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namePart(c.path, windowsPaths), c.name) << c.path;
        EXPECT_EQ(folderOf(c.path, windowsPaths), c.folder) << c.path;
    }
    EXPECT_EQ(inFolder("C:\\", "docomp.bat", windowsPaths), "C:\\\\docomp.bat");
    EXPECT_EQ(inFolder("C:\\work", "docomp.bat", windowsPaths), "C:\\work\\docomp.bat");
}

TEST(Paths, PosixSeparatorsKeepBackslashAndColonInNames) {
    const struct {
        const char *path, *name, *folder;
    } cases[] = {
        {"/home/ann/hello.sno", "hello.sno", "/home/ann"},
        {"/home/ann/a\\b:c.sno", "a\\b:c.sno", "/home/ann"},
        {"/x.sno", "x.sno", "/"},
        {"hello.sno", "hello.sno", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(namePart(c.path, posixPaths), c.name) << c.path;
        EXPECT_EQ(folderOf(c.path, posixPaths), c.folder) << c.path;
    }
    EXPECT_EQ(inFolder("/home/ann", "docomp.bat", posixPaths), "/home/ann/docomp.bat");
}
