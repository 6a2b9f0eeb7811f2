#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "platform/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small tmpfs for one test: full-disk and read-only cases need a file system of their own.
struct SmallMount {
    QTemporaryDir dir;
    bool mounted = false;
    explicit SmallMount(const char* size) {
#ifdef __linux__
        mounted = run("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs", dir.path()});
#endif
    }
    ~SmallMount() {
        if (mounted) run("umount", {dir.path()});
    }
    QString path(const char* name) const { return dir.filePath(name); }
};

void writeRaw(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(AtomicSave, FullDiskLeavesTheOldFile) {
    SmallMount m("64k");
    if (!m.mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    writeRaw(m.path("a.sno"), "old\n");
    try {
        writeFileAtomic(m.path("a.sno"), std::string(1 << 20, 'x'));
        FAIL() << "a save onto a full disk reported success";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a.sno"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
    }
    EXPECT_EQ(readRaw(m.path("a.sno")), "old\n");
    EXPECT_EQ(QDir(m.dir.path()).entryList(QDir::Files), QStringList({"a.sno"}));  // no temporary left behind
}

TEST(AtomicSave, ReadOnlyFileSystemLeavesTheOldFile) {
    SmallMount m("1m");
    if (!m.mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    writeRaw(m.path("a.sno"), "old\n");
    ASSERT_TRUE(run("mount", {"-o", "remount,ro", m.dir.path()}));
    EXPECT_THROW(writeFileAtomic(m.path("a.sno"), "new\n"), FileError);
    EXPECT_EQ(readRaw(m.path("a.sno")), "old\n");
}

TEST(AtomicSave, KeepsPermissionsAndLinksAndRefusesFolders) {
    QTemporaryDir dir;
    const QString target = dir.filePath("real.sno");
    writeRaw(target, "old\n");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.sno")));
    writeFileAtomic(dir.filePath("link.sno"), "new\n");
    EXPECT_EQ(readRaw(target), "new\n");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.sno")).isSymLink());
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);

    QDir(dir.path()).mkdir("folder.sno");
    EXPECT_THROW(writeFileAtomic(dir.filePath("folder.sno"), "x"), FileError);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.sno")).isDir());
}

// A failed save keeps the document modified and the window open.
TEST(AtomicSave, FailedSaveInTheClosePromptKeepsTheText) {
    SmallMount m("64k");
    if (!m.mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    Harness h;
    const QString file = m.path("big.sno");
    writeRaw(file, "old\n");
    h.script->files = {file};
    h.window->openMenuItemClick();
    const std::string big(200000, 'y');
    h.window->editWin()->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, big.size(), big.c_str());

    h.script->confirmations = {ResultYes};
    h.window->show();
    EXPECT_FALSE(h.window->close());
    EXPECT_TRUE(h.window->isVisible());
    ASSERT_EQ(h.script->texts("error").size(), 1);
    EXPECT_TRUE(h.script->texts("error")[0].contains("big.sno"));
    EXPECT_TRUE(h.window->editWin()->isModified());
    EXPECT_EQ(h.window->editWin()->textBytes().size(), big.size() + 3);
    EXPECT_EQ(readRaw(file), "old\n");

    // The same failure under New Program...: the text stays.
    h.script->confirmations = {ResultYes};
    h.window->guarded([&] { h.window->newFileClickClick(); });
    EXPECT_EQ(h.window->currentFile(), file);
    EXPECT_EQ(h.window->editWin()->textBytes().size(), big.size() + 3);
}
