#include "platform/file_io.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#else
#include <windows.h>
#endif

#include "fake_seams.h"
#include "document/recovery.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

// The system's wording of an error in the user's language, as messages carry it.
[[maybe_unused]] std::string systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)).toStdString(); }

// The system's reason for a file in a folder that does not exist.
std::string missingFolderReason() {
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_PATH_NOT_FOUND).toStdString();
#else
    return systemReason(ENOENT);
#endif
}

[[maybe_unused]] bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small tmpfs for one test: full-disk and read-only cases need a file system of their own.
// A Windows test cannot mount one: under Wine the test run mounts them beforehand on the Linux
// side and names their folder in TRAVIK_WINE_MOUNTS, each under the name given here.
struct SmallMount {
    QTemporaryDir dir;
    QString folder;
    bool mounted = false;
    SmallMount([[maybe_unused]] const char* size, [[maybe_unused]] const char* premounted) {
#ifdef __linux__
        mounted = run("mount", {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs", dir.path()});
        folder = dir.path();
#elif defined(Q_OS_WIN)
        const QString root = qEnvironmentVariable("TRAVIK_WINE_MOUNTS");
        folder = root + QLatin1Char('/') + QLatin1String(premounted);
        mounted = !root.isEmpty() && QFileInfo(folder).isDir();
#endif
    }
    ~SmallMount() {
#ifdef __linux__
        if (mounted) run("umount", {dir.path()});
#endif
    }
    QString path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
};

constexpr auto kNoMount = "needs a tmpfs of its own: on Linux as root, under Wine mounted by scripts/test-windows";

// The system's reason for a full disk.
std::string fullDiskReason() {
#ifdef Q_OS_WIN
    return qt_error_string(ERROR_DISK_FULL).toStdString();
#else
    return systemReason(ENOSPC);
#endif
}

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
    SmallMount m("64k", "full1");
    if (!m.mounted) GTEST_SKIP() << kNoMount;
    writeRaw(m.path("a.sno"), "old\n");
    try {
        writeFileAtomic(m.path("a.sno"), std::string(1 << 20, 'x'));
        FAIL() << "a save onto a full disk reported success";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("a.sno"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(fullDiskReason()), std::string::npos) << e.what();
    }
    EXPECT_EQ(readRaw(m.path("a.sno")), "old\n");
    EXPECT_EQ(QDir(m.folder).entryList(QDir::Files), QStringList({"a.sno"}));  // no temporary left behind
}

// A recovery copy that does not fit leaves nothing half-written behind, and the bar says why.
TEST(AtomicSave, AFullDiskTakesNoRecoveryCopyAndTheBarSaysWhy) {
    SmallMount m("64k", "full1");
    if (!m.mounted) GTEST_SKIP() << kNoMount;
    Harness h;
    const QString folder = m.path("recovery");
    h.window->recovery()->setFolder(folder);
    h.window->editWin()->replaceRange(0, 0, std::string(200000, 'y'));
    EXPECT_FALSE(h.window->recovery()->writeNow());
    const QString said = h.window->statusBar()->currentMessage();
    EXPECT_TRUE(said.endsWith(QString::fromStdString(fullDiskReason()))) << said.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    QDir(folder).removeRecursively();
}

TEST(AtomicSave, ReadOnlyFileSystemLeavesTheOldFile) {
    SmallMount m("1m", "readonly");  // under Wine: mounted read-only with a.sno in it
    if (!m.mounted) GTEST_SKIP() << kNoMount;
#ifndef Q_OS_WIN
    writeRaw(m.path("a.sno"), "old\n");
    ASSERT_TRUE(run("mount", {"-o", "remount,ro", m.dir.path()}));
#endif
    EXPECT_THROW(writeFileAtomic(m.path("a.sno"), "new\n"), FileError);
    EXPECT_EQ(readRaw(m.path("a.sno")), "old\n");
}

TEST(AtomicSave, KeepsPermissionsAndLinksAndRefusesFolders) {
    QTemporaryDir dir;
    const QString target = dir.filePath("real.sno");
    writeRaw(target, "old\n");
#ifndef Q_OS_WIN
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.sno")));
    writeFileAtomic(dir.filePath("link.sno"), "new\n");
    EXPECT_EQ(readRaw(target), "new\n");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.sno")).isSymLink());
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
#else
    // Qt's links on Windows are shortcut files and its permissions the read-only
    // attribute alone: the save replaces the file itself.
    writeFileAtomic(target, "new\n");
    EXPECT_EQ(readRaw(target), "new\n");
#endif

    QDir(dir.path()).mkdir("folder.sno");
    EXPECT_THROW(writeFileAtomic(dir.filePath("folder.sno"), "x"), FileError);
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.sno")).isDir());
}

// A failed save keeps the document modified and the window open.
TEST(AtomicSave, FailedSaveInTheClosePromptKeepsTheText) {
    SmallMount m("64k", "full2");
    if (!m.mounted) GTEST_SKIP() << kNoMount;
    Harness h;
    const QString file = m.path("big.sno");
    writeRaw(file, "old\n");
    h.script->files = {file};
    h.window->openMenuItemClick();
    const std::string big(200000, 'y');
    h.window->editWin()->replaceRange(0, 0, big);

    h.script->confirmations = {ResultYes};
    h.window->show();
    EXPECT_FALSE(h.window->close());
    EXPECT_TRUE(h.window->isVisible());
    ASSERT_EQ(h.script->texts("error").size(), 1);
    EXPECT_TRUE(h.script->texts("error")[0].contains("big.sno"));
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(h.window->editWin()->textBytes().size(), big.size() + 3);
    EXPECT_EQ(readRaw(file), "old\n");

    // The same failure under New Program...: the text stays.
    h.script->confirmations = {ResultYes};
    h.window->guarded([&] { h.window->newFileClickClick(); });
    EXPECT_EQ(h.window->currentFile(), file);
    EXPECT_EQ(h.window->editWin()->textBytes().size(), big.size() + 3);
}

// The temporary name is short, so a name that fits the folder saves.
TEST(AtomicSave, ANameOf250BytesSaves) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QString(246, QLatin1Char('n')) + ".sno");
    writeRaw(name, "old\n");
    writeFileAtomic(name, "new\n");
    EXPECT_EQ(readRaw(name), "new\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicSave, ErrorsCarryTheSystemsReason) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.sno");
    const struct {
        QString path;
        std::string reason;
    } cases[] = {
        {dir.filePath("missing/a.sno"), missingFolderReason()},
        {dir.filePath("folder.sno"), "Not a regular file"},
        {dir.filePath("folder.sno/x/a.sno"), missingFolderReason()},
    };
    for (const auto& c : cases) {
        try {
            writeFileAtomic(c.path, "x");
            ADD_FAILURE() << "saved " << c.path.toStdString();
        } catch (const FileError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.path.toStdString()), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}

#ifndef Q_OS_WIN
// Saving as a user who may give files away (root) keeps the owner and group.
TEST(AtomicSave, KeepsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    QTemporaryDir dir;
    const QString file = dir.filePath("a.sno");
    writeRaw(file, "old\n");
    ASSERT_EQ(chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0640), 0);
    writeFileAtomic(file, "new\n");
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readRaw(file), "new\n");
}
#endif

// A generated file replaces a link planted in its place; the document follows its own.
TEST(GeneratedFile, ReplacesALinkInsteadOfWritingThroughIt) {
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim");
    writeRaw(victim, "precious\n");
    ASSERT_TRUE(QFile::link(victim, dir.filePath("crossref-result.txt")));
    writeGeneratedFile(dir.filePath("crossref-result.txt"), "listing\r\n");
    EXPECT_FALSE(QFileInfo(dir.filePath("crossref-result.txt")).isSymLink());
    EXPECT_EQ(readRaw(dir.filePath("crossref-result.txt")), "listing\r\n");
    EXPECT_EQ(readRaw(victim), "precious\n");

    // A dangling link is replaced too, and creates nothing where it pointed.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("snobol.ini")));
    writeGeneratedFile(dir.filePath("snobol.ini"), "/usr/bin/snobol4\r\n");
    EXPECT_EQ(readRaw(dir.filePath("snobol.ini")), "/usr/bin/snobol4\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere")));
}

// Bytes made while they are written arrive whole and in order, small pieces
// and pieces larger than any buffer alike; a producer that fails changes nothing.
TEST(AtomicSave, WritesProducedPieces) {
    QTemporaryDir dir;
    const QString file = dir.filePath("made.sno");
    const std::string big(3 << 20, 'b');
    std::string expected;
    writeFileAtomic(file, [&](const ByteSink& sink) {
        for (int i = 0; i < 100000; ++i) {
            const std::string line = std::to_string(i) + "\r\n";
            sink(line);
            expected += line;
        }
        sink(big);
        sink("");
        sink("end");
        expected += big + "end";
    });
    EXPECT_EQ(readRaw(file).toStdString(), expected);

    EXPECT_THROW(writeGeneratedFile(file,
                                    [](const ByteSink& sink) {
                                        sink(std::string(2 << 20, 'x'));
                                        throw FileError("out of memory");
                                    }),
                 FileError);
    EXPECT_EQ(readRaw(file).toStdString(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"made.sno"});
}

TEST(ReadFile, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    QStringList refused{dir.path()};
#ifndef Q_OS_WIN
    const QString fifo = dir.filePath("pipe.sno");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    refused << fifo << QStringLiteral("/dev/zero");
#endif
    for (const QString& path : refused) {
        try {
            readFileBytes(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + path.toStdString() + "\" is not a regular file");
        }
    }
    writeRaw(dir.filePath("a.sno"), QByteArray(100000, 'x'));
    EXPECT_EQ(readFilePrefix(dir.filePath("a.sno"), 10).view(), "xxxxxxxxxx");
    EXPECT_EQ(readFileBytes(dir.filePath("a.sno")).view().size(), 100000u);
}

// A sparse file costs no disk space, only its size.
TEST(ReadFile, FilesOf2GiBAreTooLarge) {
    QTemporaryDir dir;
    const QString big = dir.filePath("big.sno");
    writeRaw(big, "x");
    ASSERT_TRUE(QFile::resize(big, kMaxFileSize));
    try {
        readFileBytes(big);
        FAIL() << "read a file of 2 GiB";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "\"" + big.toStdString() + "\" is too large (2 GiB or more)");
    }
    EXPECT_EQ(readFilePrefix(big, 4).view(), std::string_view("x\0\0\0", 4));
}

#ifndef Q_OS_WIN
// A FIFO is refused at once, at Open and as snobol.ini at start-up.
TEST(ReadFile, AFifoIsRefusedWithoutBlocking) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("snobol.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    auto script = std::make_shared<Script>();
    TTMainForm window(std::make_unique<FakeUi>(script), std::make_unique<FakeShell>(script));
    QDir::setCurrent(previous);
    EXPECT_EQ(script->texts("error"), QStringList({"\"" + ini + "\" is not a regular file"}));
    EXPECT_TRUE(window.snobolSystem().isEmpty());

    script->files = {ini};
    window.guarded([&] { window.openMenuItemClick(); });
    EXPECT_EQ(script->texts("error").size(), 2);
    EXPECT_EQ(script->texts("error").last(), "\"" + ini + "\" is not a regular file");
    EXPECT_TRUE(window.currentFile().isEmpty());
}
#endif

// A start-up folder removed before the start is named in the message (Windows
// does not let the current folder be removed).
#ifndef Q_OS_WIN
TEST(Settings, AMissingStartUpFolderIsNamed) {
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone");
    ASSERT_TRUE(QDir(dir.path()).mkdir("gone"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(gone));
    ASSERT_TRUE(QDir(dir.path()).rmdir("gone"));
    auto script = std::make_shared<Script>();
    TTMainForm window(std::make_unique<FakeUi>(script), std::make_unique<FakeShell>(script));
    QDir::setCurrent(previous);
    EXPECT_EQ(script->texts("error"),
              QStringList({"Cannot change to folder \"" + gone + "\": " + QString::fromStdString(systemReason(ENOENT))}));
}
#endif
