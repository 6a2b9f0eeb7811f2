// The paths that exist on Windows only: the save through a temporary file renamed over the old
// one, docomp.bat in the console's OEM code page, and Run handing the batch file to the shell,
// which runs it with cmd.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <windows.h>

#include "fake_seams.h"
#include "editor/editor.h"
#include "platform/file_io.h"
#include "platform/qt_seams.h"
#include "run/core/console_encoding.h"

using namespace travik;
using namespace travik::testing;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A path with its short (8.3) parts written out long.
QString longPath(const QString& path) {
    const auto native = QDir::toNativeSeparators(path);
    wchar_t buffer[32768];
    const DWORD n = GetLongPathNameW(reinterpret_cast<LPCWSTR>(native.utf16()), buffer, 32768);
    return n > 0 && n < 32768 ? QString::fromWCharArray(buffer, static_cast<int>(n)) : native;
}

std::string oem(const QString& text) {
    const auto bytes = toCodePage(text.toStdString(), GetOEMCP());
    return bytes ? *bytes : "<not in the OEM code page>";
}

// The window on a scripted user and the real shell, started in its own folder.
struct RealShellWindow {
    explicit RealShellWindow(const QString& folder, const QString& snobolSystem) : previous(QDir::currentPath()) {
        QDir::setCurrent(folder);
        writeAll(QDir(folder).filePath("snobol.ini"), QDir::toNativeSeparators(snobolSystem).toUtf8() + "\r\n");
        window = std::make_unique<TTMainForm>(std::make_unique<FakeUi>(script), std::make_unique<DesktopShell>());
    }
    ~RealShellWindow() {
        window->document()->setModified(false);
        window.reset();
        QDir::setCurrent(previous);
    }
    QString previous;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<TTMainForm> window;
};

}  // namespace

// The save writes beside the file and renames over it: the new text, nothing left beside it.
TEST(WindowsSave, ReplacesTheFileAndLeavesNothingBeside) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.sno");
    writeAll(file, "old\r\n");
    writeFileAtomic(file, "new\r\n");
    EXPECT_EQ(readAll(file), "new\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.sno"});
}

// A read-only file is not replaced behind the user's back, and its text stays.
TEST(WindowsSave, AReadOnlyFileIsRefusedAndKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath("locked.sno");
    writeAll(file, "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()),
                                   FILE_ATTRIBUTE_READONLY));
    try {
        writeFileAtomic(file, "new\r\n");
        ADD_FAILURE() << "replaced a read-only file";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("locked.sno"), std::string::npos) << e.what();
    }
    SetFileAttributesW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(file).utf16()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readAll(file), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"locked.sno"});
}

// Run writes docomp.bat in the console's OEM code page: a path the code page holds as it
// stands, one it cannot hold in its short (8.3) form; cmd then hands the SNOBOL system
// (a program of this test's own) the source file's path.
TEST(WindowsRun, HandsTheBatchFileInTheOemCodePageToTheShell) {
    const QString fake = QCoreApplication::applicationDirPath() + "/travik_fake_snobol.exe";
    ASSERT_TRUE(QFileInfo::exists(fake)) << fake.toStdString();
    QTemporaryDir dir;
    // "é" is in every Western OEM code page; the snowman is in none.
    for (const QString& name : {QStringLiteral("café"), QStringLiteral("snow \u2603 man")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QDir(dir.path()).mkpath(name));
        const QString folder = QDir(dir.path()).filePath(name);
        const QString source = QDir::toNativeSeparators(QDir(folder).filePath("hello.sno"));
        writeAll(source, "    OUTPUT = 'Hello'\r\nEND\r\n");
        const QString received = QDir(dir.path()).filePath("received.txt");
        QFile::remove(received);
        qputenv("TRAVIK_FAKE_SNOBOL_OUT", QDir::toNativeSeparators(received).toUtf8());

        RealShellWindow w(folder, fake);
        w.script->files = {source};
        w.window->openMenuItemClick();
        ASSERT_EQ(w.window->currentFile(), source);
        w.window->runButtonClick();
        EXPECT_TRUE(w.script->texts("message").isEmpty()) << w.script->texts("message").join('\n').toStdString();
        EXPECT_TRUE(w.script->texts("box").isEmpty()) << w.script->texts("box").join('\n').toStdString();

        // The script's bytes: the code page's own, a short path where it must.
        const auto sourceInScript = consolePath(source.toStdString(), GetOEMCP());
        ASSERT_TRUE(sourceInScript.has_value());
        if (name == QStringLiteral("café")) EXPECT_EQ(*sourceInScript, source.toStdString());
        else EXPECT_FALSE(QString::fromStdString(*sourceInScript).contains(QChar(0x2603))) << *sourceInScript;
        std::string expected = "\"";
        expected += oem(QDir::toNativeSeparators(fake));
        expected += "\" \"";
        expected += *toCodePage(*sourceInScript, GetOEMCP());
        expected += "\" \r\npause\r\n";
        EXPECT_EQ(readAll(QDir(folder).filePath("docomp.bat")).toStdString(), expected);

        // What the SNOBOL system received through the shell and cmd.
        QDeadlineTimer deadline(60000);
        QStringList report;
        do {
            QTest::qWait(100);
            report = QString::fromUtf8(readAll(received)).split(QLatin1Char('\n'));
        } while (report.size() < 3 && !deadline.hasExpired());
        ASSERT_GE(report.size(), 3) << readAll(received).toStdString();
        ASSERT_TRUE(report[1].startsWith("argument: ")) << report.join('\n').toStdString();
        const QString argument = report[1].mid(10);
        EXPECT_EQ(longPath(argument).compare(source, Qt::CaseInsensitive), 0) << argument.toStdString();
        EXPECT_EQ(readAll(argument), "    OUTPUT = 'Hello'\r\nEND\r\n");
        EXPECT_EQ(longPath(report[2].mid(8)).compare(QDir::toNativeSeparators(folder), Qt::CaseInsensitive), 0)
            << report[2].toStdString();
    }
}
