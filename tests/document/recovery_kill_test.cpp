// The real program, killed: Travik is started twice (a file and a new
// program), text is typed into each, both are killed the hard way (SIGKILL;
// TerminateProcess on Windows) once their recovery copies are written, and
// a window started afterwards on the same folder gets the text back. The
// keys reach the program as a user's do: on Linux through Qt's VNC platform,
// on Windows as window messages.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "document/core/text.h"
#include "document/recovery.h"
#include "editor/editor.h"
#include "fake_seams.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#else
#include <QLibraryInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#endif

using namespace travik;
using namespace travik::testing;

namespace {

QString travikProgram() {
#ifdef Q_OS_WIN
    // The deployed program, beside its plugins; else the one built, which takes the tests' plugins.
    const QDir tests(QCoreApplication::applicationDirPath());
    const QString deployed = tests.absoluteFilePath("../deploy/travik.exe");
    return QFileInfo::exists(deployed) ? deployed : tests.absoluteFilePath("../travik.exe");
#else
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../travik");
#endif
}

#ifdef Q_OS_WIN

QString roamingAppData() {
    PWSTR path = nullptr;
    QString out;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path) == S_OK) out = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return QDir::fromNativeSeparators(out);
}

// The program's main window, once it is shown.
HWND mainWindowOf(DWORD pid) {
    struct Search {
        DWORD pid;
        HWND found = nullptr;
    } search{pid};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            wchar_t title[64] = {};
            GetWindowTextW(hwnd, title, 64);
            if (owner == s->pid && IsWindowVisible(hwnd) && QString::fromWCharArray(title).startsWith("Travik : [")) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

#else

// Just enough of a VNC viewer to wait for the screen to show something and
// to press keys and the mouse button (RFB 3.3, no security, raw pixels).
class VncViewer {
public:
    bool connect(quint16 port, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        do {
            socket_.abort();
            socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (socket_.waitForConnected(1000)) break;
            QTest::qWait(100);
        } while (!deadline.hasExpired());
        if (socket_.state() != QAbstractSocket::ConnectedState) return false;
        if (read(12).left(4) != "RFB ") return false;
        socket_.write("RFB 003.003\n");
        if (qFromBigEndian<quint32>(read(4).constData()) != 1) return false;  // no security
        socket_.write("\x01", 1);                                             // shared
        const QByteArray init = read(24);
        if (init.size() != 24) return false;
        width_ = qFromBigEndian<quint16>(init.constData());
        height_ = qFromBigEndian<quint16>(init.constData() + 2);
        read(static_cast<int>(qFromBigEndian<quint32>(init.constData() + 20)));  // the desktop's name
        // A byte a pixel (3 bits red, 3 green, 2 blue), raw.
        const char format[] = {0, 0, 0, 0, 8, 8, 0, 1, 0, 7, 0, 7, 0, 3, 0, 3, 6, 0, 0, 0};
        socket_.write(format, sizeof format);
        const char encodings[] = {2, 0, 0, 1, 0, 0, 0, 0};
        socket_.write(encodings, sizeof encodings);
        return true;
    }
    /// Waits until some pixel of the screen is not black: a window is painted.
    bool waitForPicture(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            char request[10] = {3, 0};
            qToBigEndian<quint16>(width_, request + 6);
            qToBigEndian<quint16>(height_, request + 8);
            socket_.write(request, sizeof request);
            const QByteArray head = read(4, deadline);
            if (head.size() < 4 || head[0] != 0) return false;
            bool painted = false;
            for (int r = qFromBigEndian<quint16>(head.constData() + 2); r > 0; --r) {
                const QByteArray rect = read(12, deadline);
                if (rect.size() < 12) return false;
                const int w = qFromBigEndian<quint16>(rect.constData() + 4);
                const int h = qFromBigEndian<quint16>(rect.constData() + 6);
                const QByteArray pixels = read(w * h, deadline);
                painted = painted || pixels.count('\0') != pixels.size();
            }
            if (painted) return true;
            QTest::qWait(200);
        }
        return false;
    }
    void key(quint32 keysym, bool down) {
        char event[8] = {4, static_cast<char>(down ? 1 : 0)};
        qToBigEndian<quint32>(keysym, event + 4);
        socket_.write(event, sizeof event);
    }
    void type(const QString& text) {
        for (const QChar c : text) {
            const quint32 keysym = c == '\n' ? 0xFF0D : c.unicode();  // Return; Latin-1 keysyms are their code points
            key(keysym, true);
            key(keysym, false);
        }
        socket_.flush();
    }
    void click(int x, int y) {
        for (const char buttons : {0, 1, 0}) {
            char event[6] = {5, buttons};
            qToBigEndian<quint16>(static_cast<quint16>(x), event + 2);
            qToBigEndian<quint16>(static_cast<quint16>(y), event + 4);
            socket_.write(event, sizeof event);
        }
        socket_.flush();
    }

private:
    QByteArray read(int n, QDeadlineTimer deadline = QDeadlineTimer(10000)) {
        QByteArray out;
        while (out.size() < n && !deadline.hasExpired()) {
            if (!socket_.bytesAvailable() && !socket_.waitForReadyRead(200)) continue;
            out += socket_.read(n - out.size());
        }
        return out;
    }
    QTcpSocket socket_;
    int width_ = 0, height_ = 0;
};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

#endif

// A Travik process, with its data and settings in the test's folder where
// the system allows, and a way to press keys in it.
class RunningTravik {
public:
    RunningTravik(const QString& root, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
#ifdef Q_OS_WIN
        Q_UNUSED(root);
        env.insert("QT_PLUGIN_PATH", QCoreApplication::applicationDirPath());
#else
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = QDir(root).filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            env.insert(name, folder);
        }
        port_ = freePort();
        // A screen large enough for the window's designed place and size.
        env.insert("QT_QPA_PLATFORM", QStringLiteral("vnc:size=1280x1024:port=%1").arg(port_));
#endif
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setWorkingDirectory(root);
        process_.start(travikProgram(), args);
    }
    ~RunningTravik() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    qint64 pid() const { return process_.processId(); }

    /// Waits for the window to be shown and take keys.
    bool ready() {
        if (!process_.waitForStarted(30000)) return false;
#ifdef Q_OS_WIN
        return QTest::qWaitFor([this] { return (window_ = mainWindowOf(static_cast<DWORD>(pid()))) != nullptr; },
                               60000);
#else
        return viewer_.connect(port_, 60000) && viewer_.waitForPicture(60000);
#endif
    }
    /// A click into the text, well inside the editor of the window at its designed place.
    void clickIntoText() {
#ifdef Q_OS_WIN
        const LPARAM at = MAKELPARAM(300, 200);  // client coordinates
        PostMessageW(window_, WM_MOUSEMOVE, 0, at);
        PostMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(window_, WM_LBUTTONUP, 0, at);
#else
        viewer_.click(324 + 300, 175 + 250);
#endif
    }
    void type(const QString& text) {
#ifdef Q_OS_WIN
        // A character as the keyboard's WM_CHAR brings it; Enter as its key, whose
        // WM_CHAR the key's own handling takes.
        for (const QChar c : text) {
            if (c == '\n') {
                PostMessageW(window_, WM_KEYDOWN, VK_RETURN, 1);
                PostMessageW(window_, WM_CHAR, L'\r', 1);
                PostMessageW(window_, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
            } else {
                PostMessageW(window_, WM_CHAR, c.unicode(), 1);
            }
        }
#else
        viewer_.type(text);
#endif
    }
    /// Ends the process the hard way: SIGKILL, or TerminateProcess on Windows.
    bool kill() {
        process_.kill();
        return process_.waitForFinished(30000);
    }

private:
    QProcess process_;
#ifdef Q_OS_WIN
    HWND window_ = nullptr;
#else
    quint16 port_ = 0;
    VncViewer viewer_;
#endif
};

std::string bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

// The copy the process with pid wrote, once it holds text.
QString copyHolding(const QString& folder, qint64 pid, std::string_view text) {
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.recovery"}, QDir::Files)) {
        const ReadCopy copy = readCopy(file.filePath());
        if (copy.record && copy.record->pid == pid && copy.text == text) return file.filePath();
    }
    return QString();
}

}  // namespace

TEST(RecoveryAfterAKill, TheTextTypedComesBackWithItsNameFlagAndLineBreaks) {
    if (!QFileInfo::exists(travikProgram())) GTEST_SKIP() << "no program to start at " << travikProgram().toStdString();
#ifdef Q_OS_WIN
    const QString folder = roamingAppData() + "/Travik/Travik/recovery";
    // A file with the line breaks the platform would not give a new one.
    const LineBreak style = LineBreak::Lf;
#else
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqvnc.so"))
        GTEST_SKIP() << "Qt's VNC platform plugin (Debian: qt6-qpa-plugins) is needed to type into the program";
    const LineBreak style = LineBreak::CrLf;
#endif
    QTemporaryDir root;
#ifndef Q_OS_WIN
    const QString folder = root.filePath("xdg_data_home/Travik/Travik/recovery");
#endif
    const QString file = QDir::toNativeSeparators(root.filePath("kept.sno"));
    const std::string eol(lineBreakChars(style));
    const std::string onDisk = "    OUTPUT = 'kept'" + eol + "END" + eol;
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(onDisk.data(), static_cast<qint64>(onDisk.size()));
    }
    const std::string namedText = "* added\r\n    OUTPUT = 'kept'\r\nEND";
    const std::string untitledText = "    X = 'typed \xC3\xA9'\r\n    END";  // Enter kept the indentation

    QString namedCopy, untitledCopy;
    {
        RunningTravik named(root.path(), {file}), untitled(root.path(), {});
        ASSERT_TRUE(named.ready());
        ASSERT_TRUE(untitled.ready());
        named.type("* added\n");  // the file's editor has the keys; the caret is at its start
        untitled.clickIntoText();
        untitled.type(QString::fromUtf8("    X = 'typed \xC3\xA9'\nEND"));
        // Typing has stopped: each writes its copy a few seconds later.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                namedCopy = copyHolding(folder, named.pid(), namedText);
                untitledCopy = copyHolding(folder, untitled.pid(), untitledText);
                return !namedCopy.isEmpty() && !untitledCopy.isEmpty();
            },
            90000))
            << "copies in " << folder.toStdString() << ":" << [&] {
                   std::string all;
                   for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
                       all += '\n';
                       all += f.fileName().toStdString();
                       all += ": [";
                       all += readCopy(f.filePath()).text;
                       all += ']';
                   }
                   return all;
               }();
        ASSERT_TRUE(named.kill());
        ASSERT_TRUE(untitled.kill());
    }
    ASSERT_TRUE(QFileInfo::exists(namedCopy));
    ASSERT_TRUE(QFileInfo::exists(untitledCopy));
    // The window started again reads the copies from a folder of the test's
    // own, whatever else the data folder holds (on Windows it is the user's).
    QTemporaryDir restart;
    for (QString* copy : {&namedCopy, &untitledCopy}) {
        const QString moved = QDir(restart.path()).filePath(QFileInfo(*copy).fileName());
        ASSERT_TRUE(QFile::rename(*copy, moved));
        *copy = moved;
    }
    // Besides them: a second copy of the new program, and a damaged copy of the file's.
    const QString duplicate = QDir(restart.path()).filePath("duplicate.recovery");
    const QString damaged = QDir(restart.path()).filePath("damaged.recovery");
    ASSERT_TRUE(QFile::copy(untitledCopy, duplicate));
    {
        QFile in(namedCopy), out(damaged);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        const QByteArray bytes = in.readAll();
        out.write(bytes.left(bytes.size() - 4));
    }

    // Started again: the file's copy is recovered, the others kept for later.
    int damagedShown = 0;
    {
        Harness h;
        h.window->recovery()->setFolder(restart.path());
        h.script->chooser = [&](const QString& text) {
            if (text.contains("cannot be read")) return ++damagedShown, 0;  // Keep
            return text.contains("kept.sno") ? 0 : 2;                        // Recover, or Later
        };
        h.window->offerRecovery();
        EXPECT_EQ(h.script->texts("choice").size(), 4);
        EXPECT_EQ(h.window->editWin()->textView(), namedText);
        EXPECT_EQ(h.window->currentFile(), file);
        EXPECT_TRUE(h.window->document()->isModified());
        EXPECT_EQ(h.window->document()->lineBreak(), style);
        EXPECT_EQ(bytesOf(file), onDisk);  // not written to its file until saved
        h.window->saveMenuItemClick();
        EXPECT_EQ(h.script->texts("confirm"), QStringList());
        EXPECT_EQ(bytesOf(file), "* added" + eol + "    OUTPUT = 'kept'" + eol + "END" + eol);
        EXPECT_TRUE(h.window->recovery()->writeNow());
    }
    EXPECT_EQ(damagedShown, 1);
    EXPECT_FALSE(QFileInfo::exists(namedCopy));

    // And again: the new program comes back, its second copy is discarded, the damaged one kept.
    {
        Harness h;
        h.window->recovery()->setFolder(restart.path());
        int untitledShown = 0;
        h.script->chooser = [&](const QString& text) {
            if (text.contains("cannot be read")) return ++damagedShown, 0;  // Keep
            if (!text.contains("no name")) return 2;
            return ++untitledShown == 1 ? 0 : 1;  // Recover, then Discard
        };
        h.window->offerRecovery();
        EXPECT_EQ(untitledShown, 2);
        EXPECT_EQ(h.window->editWin()->textView(), untitledText);
        EXPECT_EQ(h.window->currentFile(), QString());
        EXPECT_EQ(h.window->windowTitle(), "Travik : []");
        EXPECT_TRUE(h.window->document()->isModified());
        EXPECT_EQ(h.window->document()->lineBreak(), platformLineBreak());
        EXPECT_TRUE(h.window->recovery()->writeNow());
        h.window->document()->setModified(false);
    }
    EXPECT_EQ(damagedShown, 2);
    EXPECT_EQ(QDir(restart.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"damaged.recovery"});
}
