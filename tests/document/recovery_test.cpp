// Recovery copies in the window: when they are written and removed, what they
// hold, what a folder that takes no copies does, and how copies left by an
// ended process are offered back at start.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <cstring>

#include "document/core/paths.h"
#include "document/core/recovery_format.h"
#include "document/recovery.h"
#include "editor/editor.h"
#include "fake_seams.h"
#include "platform/file_io.h"
#include "platform/process_identity.h"

using namespace travik;
using namespace travik::testing;

namespace {

// A window on fakes whose copies go to a folder of the test's own.
struct RecoveryWindow {
    RecoveryWindow() {
        r = h.window->recovery();
        r->setFolder(folder);
    }
    QStringList copies() const { return QDir(folder).entryList({"*.recovery"}, QDir::Files, QDir::Name); }
    QString copy(const QString& name) const { return QDir(folder).filePath(name); }
    void edit(const char* text) { h.window->editWin()->replaceRange(0, 0, text); }

    Harness h;
    QTemporaryDir data;
    QString folder = data.filePath("recovery");
    RecoveryCopies* r = nullptr;
};

void writeBytes(const QString& path, std::string_view bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A copy left by a process that had this process's id before it: the same
// id on this machine, another start.
RecoveryRecord endedRecord(const std::string& path, long long savedAtMs) {
    RecoveryRecord r;
    r.pid = thisProcess().pid;
    r.process = "boot:an-earlier-boot;start:1";
    r.host = thisHost();
    r.savedAtMs = savedAtMs;
    r.path = path;
    return r;
}

void writeCopy(const QString& folder, const QString& name, const RecoveryRecord& r, std::string_view text) {
    QDir().mkpath(folder);
    writeBytes(QDir(folder).filePath(name), recoveryHeader(r, text) + std::string(text));
}

QString shownTime(long long ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
}

std::optional<RecoveryStamp> stampOf(const QString& path) {
    const auto s = fileStamp(path);
    if (!s) return std::nullopt;
    return RecoveryStamp{s->exists, s->size, s->modified, s->device, s->file};
}

}  // namespace

TEST(Recovery, ACopyFollowsTheDocumentUntilItIsSavedDroppedOrReplaced) {
    RecoveryWindow w;
    Editor* e = w.h.window->editWin();
    w.h.writeFile("lf.sno", "    X = 1\nEND\n");
    w.h.open("lf.sno");
    // Open marks the document changed, but nothing typed needs a copy.
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList());

    w.edit("* typed\r\n");
    ASSERT_TRUE(w.r->writeNow());
    ASSERT_EQ(w.copies().size(), 1);
    EXPECT_EQ(QDir(w.folder).filePath(w.copies()[0]), w.r->copyPath());
    {
        const ReadCopy c = readCopy(w.r->copyPath());
        EXPECT_EQ(c.damage, "");
        ASSERT_TRUE(c.record.has_value());
        EXPECT_EQ(c.text, e->textView());
        EXPECT_EQ(c.text, "* typed\r\n    X = 1\r\nEND");
        EXPECT_EQ(QString::fromStdString(c.record->path), w.h.window->currentFile());
        EXPECT_EQ(c.record->lineBreak, LineBreak::Lf);
        EXPECT_EQ(c.record->encoding, TextEncoding::Utf8);
        EXPECT_EQ(c.record->stamp, stampOf(w.h.path("lf.sno")));
        EXPECT_EQ(c.record->pid, thisProcess().pid);
        EXPECT_EQ(c.record->process, thisProcess().token);
    }
#ifndef Q_OS_WIN
    EXPECT_EQ(QFileInfo(w.folder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif

    // Sent to another folder, the copy moves there.
    const QString other = w.data.filePath("elsewhere");
    w.r->setFolder(other);
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList());
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{QFileInfo(w.r->copyPath()).fileName()});
    w.r->setFolder(w.folder);
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList());

    // The line breaks converted after the last copy: the copy says so.
    w.h.window->document()->convertLineBreaks(LineBreak::CrLf);
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(readCopy(w.r->copyPath()).record->lineBreak, LineBreak::CrLf);
    w.h.window->editWin()->undo();
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(readCopy(w.r->copyPath()).record->lineBreak, LineBreak::Lf);

    // Saved: the copy goes, the file holds the text.
    w.h.window->saveMenuItemClick();
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList());
    EXPECT_EQ(w.h.readFile("lf.sno"), "* typed\n    X = 1\nEND\n");

    // Replaced by New Program... after No: the copy goes with the edits.
    w.edit("more ");
    ASSERT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies().size(), 1);
    w.h.script->confirmations = {ResultNo};
    w.h.window->newFileClickClick();
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList());

    // A new program's copy says it has no name; Open replaces it.
    w.edit("* mine\r\n");
    ASSERT_TRUE(w.r->writeNow());
    ASSERT_EQ(w.copies().size(), 1);
    EXPECT_EQ(readCopy(w.r->copyPath()).record->path, "");
    EXPECT_EQ(readCopy(w.r->copyPath()).record->lineBreak, platformLineBreak());
    w.h.script->confirmations = {ResultNo};
    w.h.open("lf.sno");
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList());

    // Closed: the window asked about the edits; the copy goes with it.
    w.edit("last ");
    ASSERT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies().size(), 1);
    w.h.window->document()->setModified(false);
    w.h.window.reset();
    EXPECT_EQ(w.copies(), QStringList());
    w.h.window =
        std::make_unique<TTMainForm>(std::make_unique<FakeUi>(w.h.script), std::make_unique<FakeShell>(w.h.script));
}

TEST(Recovery, ACopyIsTakenWhenTypingStopsAndWhileItGoesOn) {
    {
        RecoveryWindow w;
        w.r->setDelays(20, 60000);
        w.edit("a");
        w.edit("b");
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.copies().size() == 1; }, 10000));
        w.r->writeNow();
        EXPECT_EQ(readCopy(w.r->copyPath()).text, "ba");
    }
    {
        // Typing that never pauses long enough still gets its copy.
        RecoveryWindow w;
        w.r->setDelays(60000, 100);
        bool copied = false;
        for (int i = 0; i < 2000 && !copied; ++i) {
            w.edit("x");
            QTest::qWait(5);
            copied = !w.copies().isEmpty();
        }
        EXPECT_TRUE(copied);
    }
}

TEST(Recovery, AFolderThatTakesNoCopiesIsSaidOnceWhileTypingAndSavingGoOn) {
    RecoveryWindow w;
    // A regular file where the folder would have to be made.
    w.h.writeFile("blocker", "");
    w.r->setFolder(w.h.path("blocker/recovery"));
    QSignalSpy failed(w.r, &RecoveryCopies::failed);
    QStatusBar* bar = w.h.window->statusBar();
    w.h.writeFile("a.sno", "old\n");
    w.h.open("a.sno");

    w.edit("new ");
    EXPECT_FALSE(w.r->writeNow());
    ASSERT_EQ(failed.size(), 1);
    // The folder and the system's own reason (the file's whole name would not fit).
    const QString said = QStringLiteral("No recovery copy of the text could be written to %1: ")
                             .arg(QDir::toNativeSeparators(w.h.path("blocker/recovery")));
    EXPECT_TRUE(bar->currentMessage().startsWith(said)) << bar->currentMessage().toStdString();
    EXPECT_GT(bar->currentMessage().size(), said.size() + 3);
    EXPECT_FALSE(bar->currentMessage().mid(said.size()).contains('"')) << bar->currentMessage().toStdString();
#ifndef Q_OS_WIN
    EXPECT_EQ(bar->currentMessage().mid(said.size()), QString::fromLocal8Bit(std::strerror(ENOTDIR)));
#endif
    w.edit("more ");
    EXPECT_FALSE(w.r->writeNow());
    EXPECT_EQ(failed.size(), 1);  // said once

    w.h.window->saveMenuItemClick();
    EXPECT_EQ(w.h.readFile("a.sno"), "more new old\n");
    EXPECT_EQ(w.h.script->texts("error"), QStringList());

    // Once a copy gets through again the word goes.
    w.r->setFolder(w.folder);
    QSignalSpy working(w.r, &RecoveryCopies::working);
    w.edit("again ");
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(working.size(), 1);
    EXPECT_EQ(bar->currentMessage(), "");
    EXPECT_EQ(w.copies().size(), 1);
}

// The earlier process's copy of recovered text stays while no copy of this
// process's can be written, and goes with the first one that is.
TEST(Recovery, AnEarlierCopyStaysUntilACopyOfItsTextIsWritten) {
    RecoveryWindow w;
    writeCopy(w.folder, "1-left.recovery", endedRecord("", 1000), "typed");
    const QString earlier = w.copy("1-left.recovery");
    w.h.writeFile("blocker", "");
    w.r->setFolder(w.h.path("blocker/recovery"));
    w.r->adopt(earlier);
    EXPECT_FALSE(w.r->writeNow());
    EXPECT_TRUE(QFileInfo::exists(earlier));

    w.r->setFolder(w.folder);
    w.edit("more ");
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList{QFileInfo(w.r->copyPath()).fileName()});
}

TEST(Recovery, ACopyOfAnEndedProcessComesBackAsTheChangedDocument) {
    const std::string latin1 = std::string("* caf\xE9\r\n    X = 'NUL\0'\r\nEND\r\n", 27);
    const struct {
        const char* what;
        const char* file;  // nullptr: the document had no name
        LineBreak style;
        TextEncoding encoding;
        std::string text;
        bool changedSince;  // the file was replaced after the copy's document last saved it
    } cases[] = {
        {"named, LF, Latin-1", "lf.sno", LineBreak::Lf, TextEncoding::Latin1, latin1, false},
        {"named, CR LF, changed since", "crlf.sno", LineBreak::CrLf, TextEncoding::Utf8, "* \xE2\x82\xAC\r\nEND", true},
        {"untitled, CR", nullptr, LineBreak::Cr, TextEncoding::Utf8, "    OUTPUT = 'Hello World!'\r\nEND", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryWindow w;
        const QString path = c.file ? QDir::toNativeSeparators(w.h.path(c.file)) : QString();
        if (c.file) w.h.writeFile(c.file, "old\n");
        RecoveryRecord record = endedRecord(path.toStdString(), 1714560000000);
        record.lineBreak = c.style;
        record.encoding = c.encoding;
        if (c.file) record.stamp = stampOf(path);
        writeCopy(w.folder, "1-left.recovery", record, c.text);
        if (c.changedSince) {
            QFile::remove(path);
            w.h.writeFile(c.file, "changed by another program\n");
        }
        const std::string onDisk = c.file ? w.h.readFile(c.file) : std::string();

        w.h.script->choices = {0};  // Recover
        w.h.window->offerRecovery();
        const QStringList asked = w.h.script->texts("choice");
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(shownTime(record.savedAtMs))) << asked[0].toStdString();
        const QString named = c.file ? QStringLiteral("%1 (%2)").arg(c.file, path) : "a new program that had no name";
        EXPECT_TRUE(asked[0].contains(named)) << asked[0].toStdString();

        Editor* e = w.h.window->editWin();
        EXPECT_EQ(e->textView(), c.text);
        EXPECT_EQ(w.h.window->currentFile(), path);
        EXPECT_EQ(w.h.window->windowTitle(), QStringLiteral("Travik : [%1]").arg(c.file ? c.file : ""));
        EXPECT_TRUE(w.h.window->document()->isModified());
        EXPECT_EQ(w.h.window->document()->lineBreak(), c.style);
        EXPECT_EQ(e->encoding(), c.encoding);
        if (c.file) {
            EXPECT_EQ(w.h.readFile(c.file), onDisk);  // not written to its file
        }

        // The copy is this process's now: the old one goes once the new one is written.
        EXPECT_TRUE(w.r->writeNow());
        EXPECT_EQ(w.copies(), QStringList{QFileInfo(w.r->copyPath()).fileName()});
        EXPECT_EQ(readCopy(w.r->copyPath()).text, c.text);

        if (!c.file) continue;
        w.h.script->shown.clear();
        w.h.script->confirmations = {ResultNo};
        w.h.window->saveMenuItemClick();
        if (c.changedSince) {
            // The usual guard: nothing is written unless the user says so.
            EXPECT_EQ(w.h.script->texts("confirm"),
                      QStringList{QStringLiteral("The file \"%1\" has been changed by another program since it was "
                                                 "opened or saved. Overwrite it?")
                                      .arg(c.file)});
            EXPECT_EQ(w.h.readFile(c.file), onDisk);
            EXPECT_TRUE(w.h.window->document()->isModified());
        } else {
            EXPECT_EQ(w.h.script->texts("confirm"), QStringList());
            EXPECT_EQ(w.h.readFile(c.file), toFileText(c.text, lineBreakChars(c.style)));
            EXPECT_FALSE(w.h.window->document()->isModified());
            EXPECT_TRUE(w.r->writeNow());
            EXPECT_EQ(w.copies(), QStringList());
        }
    }
}

TEST(Recovery, SeveralCopiesComeInTurnEachRecoveredDiscardedOrKept) {
    RecoveryWindow w;
    w.h.writeFile("a.sno", "a\n");
    w.h.writeFile("c.sno", "c\n");
    const QString a = QDir::toNativeSeparators(w.h.path("a.sno")), c = QDir::toNativeSeparators(w.h.path("c.sno"));
    // Oldest first, whatever the names of the files.
    writeCopy(w.folder, "4.recovery", endedRecord(a.toStdString(), 1000), "a typed");
    writeCopy(w.folder, "3.recovery", endedRecord("", 2000), "b typed");
    writeCopy(w.folder, "2.recovery", endedRecord(c.toStdString(), 3000), "c typed");
    writeCopy(w.folder, "1.recovery", endedRecord("", 4000), "d typed");
    // Not offered: this process's own copy, and one from another machine.
    RecoveryRecord mine = endedRecord("", 500), elsewhere = endedRecord("", 600);
    mine.process = thisProcess().token;
    elsewhere.host = "another-" + thisHost();
    writeCopy(w.folder, "0-mine.recovery", mine, "mine");
    writeCopy(w.folder, "0-elsewhere.recovery", elsewhere, "elsewhere");

    // a: Recover; b: Discard; c: Recover, which first asks about a; d: Later.
    w.h.script->choices = {0, 1, 0, 2};
    w.h.script->confirmations = {ResultNo};
    w.h.window->offerRecovery();
    const QStringList asked = w.h.script->texts("choice");
    ASSERT_EQ(asked.size(), 4);
    EXPECT_TRUE(asked[0].contains("a.sno") && asked[0].contains(shownTime(1000))) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains("no name") && asked[1].contains(shownTime(2000))) << asked[1].toStdString();
    EXPECT_TRUE(asked[2].contains("c.sno") && asked[2].contains(shownTime(3000))) << asked[2].toStdString();
    EXPECT_TRUE(asked[3].contains("no name") && asked[3].contains(shownTime(4000))) << asked[3].toStdString();
    EXPECT_EQ(w.h.script->texts("confirm"), QStringList{"Save changes to a.sno?"});

    EXPECT_EQ(w.h.window->currentFile(), c);
    EXPECT_EQ(w.h.window->editWin()->textView(), "c typed");
    EXPECT_TRUE(w.r->writeNow());
    EXPECT_EQ(w.copies(), QStringList({"0-elsewhere.recovery", "0-mine.recovery", "1.recovery",
                                       QFileInfo(w.r->copyPath()).fileName()}));
    EXPECT_EQ(w.h.readFile("a.sno"), "a\n");
    EXPECT_EQ(w.h.readFile("c.sno"), "c\n");
}

// A file named on the command line comes after the copies: the recovered
// document is that file already, or the user is asked before it goes.
TEST(Recovery, AFileNamedAtStartNeverDropsARecoveredDocumentUnasked) {
    const struct {
        const char* what;
        const char* startFile;
        std::deque<int> answers;  // to "Save changes to a.sno?"
        const char* shown;        // the text afterwards
    } cases[] = {
        {"the same file", "a.sno", {}, "a typed"},
        {"another file, cancelled", "b.sno", {ResultCancel}, "a typed"},
        {"another file, not saved", "b.sno", {ResultNo}, "b"},
        {"a file still to be written, cancelled", "new.sno", {ResultCancel}, "a typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecoveryWindow w;
        w.h.writeFile("a.sno", "a\n");
        w.h.writeFile("b.sno", "b\n");
        const QString a = QDir::toNativeSeparators(w.h.path("a.sno"));
        writeCopy(w.folder, "1-left.recovery", endedRecord(a.toStdString(), 1000), "a typed");
        w.h.script->choices = {0};  // Recover
        w.h.window->offerRecovery();
        ASSERT_EQ(w.h.window->editWin()->textView(), "a typed");

        w.h.script->confirmations = c.answers;
        w.h.window->openStartupFile(c.startFile);
        EXPECT_EQ(w.h.script->texts("confirm"),
                  c.answers.empty() ? QStringList() : QStringList{"Save changes to a.sno?"});
        EXPECT_EQ(w.h.window->editWin()->textView(), c.shown);
        if (std::string_view(c.shown) != "a typed") continue;
        EXPECT_EQ(w.h.window->currentFile(), a);
        EXPECT_TRUE(w.h.window->document()->isModified());
        EXPECT_TRUE(w.r->writeNow());
        EXPECT_EQ(readCopy(w.r->copyPath()).text, "a typed");
        EXPECT_EQ(w.h.readFile("a.sno"), "a\n");
    }
}

TEST(Recovery, ADamagedCopyIsReportedAndKeptUntilTheUserDeletesIt) {
    RecoveryWindow w;
    const std::string good = recoveryHeader(endedRecord("", 1000), "some text") + "some text";
    writeCopy(w.folder, "good.recovery", endedRecord("", 500), "fine");
    writeBytes(w.copy("cut.recovery"), good.substr(0, good.size() - 2));
    writeBytes(w.copy("empty.recovery"), "");
    writeBytes(w.copy("noise.recovery"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    std::string flipped = good;
    flipped[flipped.size() - 3] ^= 1;
    writeBytes(w.copy("flipped.recovery"), flipped);
    // What a write cut short an hour ago left goes without a word; a recent one stays.
    writeBytes(w.copy(".travik-Ab12Cd"), good.substr(0, 20));
    writeBytes(w.copy(".travik-Ef34Gh"), good.substr(0, 20));
    {
        QFile old(w.copy(".travik-Ab12Cd"));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }

    // Asked to keep (the default) or delete each; the good one is kept for later.
    w.h.window->offerRecovery();
    QStringList asked = w.h.script->texts("choice");
    ASSERT_EQ(asked.size(), 5);
    EXPECT_TRUE(asked[0].contains("no name")) << asked[0].toStdString();  // the good one, oldest
    int reported = 0;
    for (const QString& text : asked.mid(1)) {
        reported += text.contains(" cannot be read: ") && text.contains(QDir::toNativeSeparators(w.folder));
    }
    EXPECT_EQ(reported, 4) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.join("\n").contains("cannot be read: it is cut short.")) << asked.join("\n").toStdString();
    EXPECT_TRUE(asked.join("\n").contains("its checksum does not match")) << asked.join("\n").toStdString();
    EXPECT_EQ(w.copies(), QStringList({"cut.recovery", "empty.recovery", "flipped.recovery", "good.recovery",
                                       "noise.recovery"}));
    EXPECT_FALSE(w.h.window->document()->isModified());
    EXPECT_EQ(w.h.window->editWin()->textView(), "");
    EXPECT_FALSE(QFileInfo::exists(w.copy(".travik-Ab12Cd")));
    EXPECT_TRUE(QFileInfo::exists(w.copy(".travik-Ef34Gh")));

    // Delete, when the user says so.
    w.h.script->shown.clear();
    w.h.script->chooser = [](const QString& text) { return text.contains("cannot be read") ? 1 : 2; };
    w.h.window->offerRecovery();
    EXPECT_EQ(w.h.script->texts("choice").size(), 5);
    EXPECT_EQ(w.copies(), QStringList{"good.recovery"});
}
