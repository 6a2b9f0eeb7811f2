// Check While Typing, through stand-in systems that record what they were
// given or misbehave, and through the real CSNOBOL4 and SPITBOL.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "fake_seams.h"
#include "real_systems.h"
#include "run/fake_system.h"
#include "run/live_check.h"

using namespace travik;
using namespace travik::testing;

namespace {

using Lines = std::vector<int>;

// Every file and folder under a folder, with its size and time, hidden ones too.
QStringList listing(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out << QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    out.sort();
    return out;
}

// A window that starts with Check While Typing off, as it is until the user turns it on.
struct Window : Harness {
    Window(const std::string& ini, bool writeIni) : Harness((QSettings().remove("check/whileTyping"), ini), writeIni) {}
    ~Window() { QSettings().remove("check/whileTyping"); }  // nor does the next test's window
};

// Turns Check While Typing on, as the Tools menu does.
void turnOn(Harness& h) {
    auto* item = h.window->findChild<QAction*>(QStringLiteral("liveCheckMenuItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(QSettings().value(QStringLiteral("check/whileTyping")).toBool());
}

// No box of any kind was shown.
bool noBox(const Harness& h) {
    for (const char* kind : {"message", "report", "confirm", "box", "error"})
        if (!h.script->texts(kind).isEmpty()) return false;
    return true;
}

// Waits for the next check to finish and be listed.
bool nextCheck(QSignalSpy& checked, int count) {
    return QTest::qWaitFor([&] { return checked.count() >= count; }, 20000);
}

// Gives a stand-in system another script for its next start (the one running keeps its own).
void rewrite(const FakeSystem& system, const std::string& sh, const std::string& windows) {
#ifdef Q_OS_WIN
    (void)sh;
    QSaveFile f(system.stem + ".script");
    const std::string bytes = windows;
#else
    (void)windows;
    QSaveFile f(system.path);
    const std::string bytes = "#!/bin/sh\n" + sh;
#endif
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    ASSERT_TRUE(f.commit());
#ifndef Q_OS_WIN
    QFile::setPermissions(system.path, QFile::permissions(system.path) | QFileDevice::ExeOwner);
#endif
}

}  // namespace

TEST(LiveCheck, TheTextAsItStandsGoesToAPrivateFileNeverBesideTheProgram) {
    FakeSystem system(
        "printf '%s\\n' \"$@\" > \"$0.args\"; pwd >> \"$0.args\"\n"
        "echo \"$3:2: *** Improperly terminated statement\"; echo 'lib.inc:1: *** In the include'; exit 1\n",
        "args\nout %3:2: *** Improperly terminated statement\nout lib.inc:1: *** In the include\nexit 1\n");
    Window h(system.ini(), true);
    QDir(h.dir.path()).mkdir("src");
    h.writeFile("src/prog.sno", "    X = 1\r\n    Y = (2\r\nEND\r\n");
    h.writeFile("src/lib.inc", "* nothing\n");
    ASSERT_TRUE(h.showActive());
    h.open("src/prog.sno");
    const QStringList before = listing(h.path("src"));
    turnOn(h);
    Editor* e = h.window->editWin();
    QSignalSpy checked(h.window->liveCheck(), &LiveCheck::checked);
    e->setCaretByte(e->lineEndByte(0));
    QTest::keyClicks(e, " + 0");
    ASSERT_TRUE(nextCheck(checked, 1));

    QListWidget* list = h.window->errorListBox();
    EXPECT_EQ(items(list), QStringList({"2: *** Improperly terminated statement", "lib.inc:1: *** In the include"}));
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({1}));
    EXPECT_EQ(QApplication::focusWidget(), e);  // the keys stay with the text
    EXPECT_TRUE(noBox(h));
    // The user's file and its folder are as they were; the document is still unsaved.
    EXPECT_EQ(listing(h.path("src")), before);
    EXPECT_EQ(h.readFile("src/prog.sno"), "    X = 1\r\n    Y = (2\r\nEND\r\n");
    EXPECT_TRUE(h.window->document()->isModified());

    // The system was given a file of a folder of Travik's own, and ran in the program's folder.
    const QString checked1 = h.window->liveCheck()->checkedPath();
    const QFileInfo file(checked1);
    EXPECT_EQ(file.fileName(), "prog.sno");
    EXPECT_FALSE(QDir(h.path("src")).canonicalPath() == file.canonicalPath());
    QFile args(system.stem + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n'),
              QStringList({"-b", "-n", checked1, QDir::toNativeSeparators(QDir(h.path("src")).canonicalPath()), ""}));
    args.close();
    // LF line breaks, for every system; nobody else may read it.
    QFile text(checked1);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll().toStdString(), "    X = 1 + 0\n    Y = (2\nEND\n");
#ifndef Q_OS_WIN
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
#endif

    // A new document, never saved, is checked too, as "Untitled" in the current folder.
    h.script->confirmations = {ResultNo};
    h.window->newFileClickClick();
    QTest::keyClicks(e, "*");
    ASSERT_TRUE(nextCheck(checked, 2));
    EXPECT_EQ(items(list), QStringList({"2: *** Improperly terminated statement", "lib.inc:1: *** In the include"}));
    EXPECT_EQ(QFileInfo(h.window->liveCheck()->checkedPath()).fileName(), "Untitled.sno");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n').at(3), QDir::toNativeSeparators(QDir(h.dir.path()).canonicalPath()));
    EXPECT_EQ(listing(h.path("src")), before);

    // Turned off, its diagnostics go from the list and the text.
    h.window->findChild<QAction*>(QStringLiteral("liveCheckMenuItem"))->trigger();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines());
}

TEST(LiveCheck, ANewerEditCancelsTheCheckRunning) {
    FakeSystem system("exec sleep 30\n", "sleep 30000\n");
    Window h(system.ini(), true);
    h.writeFile("prog.sno", "    X = 1\nEND\n");
    ASSERT_TRUE(h.showActive());
    h.open("prog.sno");
    turnOn(h);
    LiveCheck* live = h.window->liveCheck();
    live->setPause(50);
    QSignalSpy checked(live, &LiveCheck::checked);
    Editor* e = h.window->editWin();
    QTest::keyClicks(e, "*");
    ASSERT_TRUE(QTest::qWaitFor([&] { return live->check()->isRunning(); }, 10000));
    rewrite(system, "echo \"$3:1: *** after the edit\"; exit 1\n", "out %3:1: *** after the edit\nexit 1\n");
    // The edit ends it there and then; the next check, of the text as it now stands, follows the pause.
    QTest::keyClicks(e, "*");
    EXPECT_FALSE(live->check()->isRunning());
    ASSERT_TRUE(nextCheck(checked, 1));
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"1: *** after the edit"}));
    EXPECT_EQ(checked.count(), 1);  // the cancelled check reported nothing
}

TEST(LiveCheck, AMissingOrSlowSystemIsToldOnceInTheStatusBar) {
    FakeSystem slow("exec sleep 30\n", "sleep 30000\n");
    struct Case {
        std::string ini;
        bool writeIni;
        QString notice;  // the start of what the bar says
    };
    const Case cases[] = {
        {"", false, "Check While Typing needs a Snobol system: choose one with Tools > Choose Snobol System."},
        {"/nonexistent/snobol4\n", true, "Check While Typing cannot start the Snobol system \"/nonexistent/snobol4\": "},
        {slow.ini(), true, "Check While Typing stopped the Snobol system after 0.5 seconds: it did not finish."},
    };
    for (const Case& c : cases) {
        Window h(c.ini, c.writeIni);
        h.writeFile("prog.sno", "START   X = 1   :(NOWHERE)\nEND\n");
        ASSERT_TRUE(h.showActive());
        h.open("prog.sno");
        turnOn(h);
        LiveCheck* live = h.window->liveCheck();
        live->check()->setTimeLimit(500);
        QSignalSpy checked(live, &LiveCheck::checked), notices(live, &LiveCheck::notice);
        Editor* e = h.window->editWin();
        for (int check = 1; check <= 2; ++check) {  // the next edit tries again
            e->setCaretByte(e->length());
            QTest::keyClick(e, Qt::Key_Return);
            QTest::keyClicks(e, "*");
            ASSERT_TRUE(nextCheck(checked, check)) << c.ini;
        }
        ASSERT_EQ(notices.count(), 1) << c.ini;
        EXPECT_TRUE(notices[0][0].toString().startsWith(c.notice)) << notices[0][0].toString().toStdString();
        EXPECT_TRUE(noBox(h)) << c.ini;  // never a box
        // Travik's own findings are listed and marked all the same.
        QStringList listed = items(h.window->errorListBox());
        listed.removeIf([](const QString& item) { return item.startsWith("The check was stopped"); });  // as Check Program says it
        EXPECT_EQ(listed, QStringList({"1: warning: the label NOWHERE is not defined"})) << c.ini;
        EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({0}));
    }
}

TEST(LiveCheck, AProgramTooLargeToCheckWhileTypingIsCheckedOnSave) {
    FakeSystem system("echo \"$3:1: *** checked\"; exit 1\n", "out %3:1: *** checked\nexit 1\n");
    Window h(system.ini(), true);
    std::string text;
    for (int i = 0; i <= LiveCheck::kMaxLines; ++i) text += "* a comment\n";
    h.writeFile("big.sno", text + "END\n");
    ASSERT_TRUE(h.showActive());
    h.open("big.sno");
    LiveCheck* live = h.window->liveCheck();
    QSignalSpy checked(live, &LiveCheck::checked), notices(live, &LiveCheck::notice);
    turnOn(h);
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices[0][0].toString(), "The program is too large to be checked while typing (more than 50,000 lines "
                                        "or 2 MB): Check While Typing checks it when it is saved.");
    QTest::keyClicks(h.window->editWin(), "*");
    EXPECT_FALSE(live->isBusy());  // no check waits for the pause
    EXPECT_EQ(notices.count(), 1);
    h.window->saveMenuItemClick();
    ASSERT_TRUE(nextCheck(checked, 1));
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"1: *** checked"}));
}

namespace {

class RealLiveCheck : public RealSystemTest {};

}  // namespace

TEST_P(RealLiveCheck, TypingAnErrorMarksItsLineAndFixingItClearsTheMark) {
    Window h(QDir::toNativeSeparators(QString::fromStdString(systemPath().string())).toStdString() + "\n", true);
    // CR LF line breaks, which SPITBOL would take for an illegal character at every line's end.
    h.writeFile("prog.sno", "    Y = 1\r\n    X = Y Z\r\nEND\r\n");
    ASSERT_TRUE(h.showActive());
    h.open("prog.sno");
    turnOn(h);
    LiveCheck* live = h.window->liveCheck();
    QSignalSpy checked(live, &LiveCheck::checked);
    ASSERT_TRUE(nextCheck(checked, 1));  // a file opened is checked as it stands
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"Check While Typing found no errors."}));
    Editor* e = h.window->editWin();
    e->setCaretByte(e->lineEndByte(1));
    QTest::keyClicks(e, ")");
    ASSERT_TRUE(nextCheck(checked, 2));
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({1})) << items(h.window->errorListBox()).join('\n').toStdString();
    QTest::keyClick(e, Qt::Key_Backspace);
    ASSERT_TRUE(nextCheck(checked, 3));
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines());

    // A new document, never saved.
    h.window->document()->setModified(false);
    h.window->newFileClickClick();
    e->setCaretByte(e->lineEndByte(0));
    QTest::keyClicks(e, " (");
    ASSERT_TRUE(nextCheck(checked, 4));
    EXPECT_FALSE(e->markerLines(DiagnosticMarks::kErrorMarker).empty()) << items(h.window->errorListBox()).join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Real, RealLiveCheck, ::testing::ValuesIn(realSystems()), realSystemName);
