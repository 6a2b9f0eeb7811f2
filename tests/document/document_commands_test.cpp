#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "document/core/text.h"
#include "fake_seams.h"
#include "editor/editor.h"
#include "platform/file_io.h"

using namespace travik;
using namespace travik::testing;

namespace {

void type(Editor* e, const char* text) { QTest::keyClicks(e, text); }

// A new document is saved with the platform's line break (CR LF on Windows).
std::string newline() { return std::string(lineBreakChars(platformLineBreak())); }

// True where the file system takes "A" and "a" for the same name (Windows).
bool caseInsensitiveFileNames() {
    QTemporaryDir dir;
    QFile(dir.filePath("A")).open(QIODevice::WriteOnly);
    return QFileInfo::exists(dir.filePath("a"));
}

}  // namespace

// Every outcome of the prompt that guards the document, closing the window.
TEST(DocumentFiles, CloseOutcomes) {
    enum Doc { Unnamed, Named, NamedUntitled };
    const struct {
        const char* what;
        Doc doc;
        bool modified;
        std::deque<int> confirmations;
        std::deque<QString> saveAs;  // names in the folder; "" cancels
        bool closes;
        const char* fileAfter;       // content of the document's file afterwards
        QStringList prompts;
    } cases[] = {
        {"unnamed, clean", Unnamed, false, {}, {}, true, nullptr, {}},
        {"unnamed, edited, No", Unnamed, true, {ResultNo}, {}, true, nullptr, {"Save changes to Untitled?"}},
        {"unnamed, edited, Cancel", Unnamed, true, {ResultCancel}, {}, false, nullptr, {"Save changes to Untitled?"}},
        {"unnamed, edited, Yes, saved as", Unnamed, true, {ResultYes}, {"new.sno"}, true, nullptr,
         {"Save changes to Untitled?"}},
        {"unnamed, edited, Yes, dialog cancelled", Unnamed, true, {ResultYes}, {""}, false, nullptr,
         {"Save changes to Untitled?"}},
        {"named, clean", Named, false, {}, {}, true, "old\n", {}},
        {"named, edited, No", Named, true, {ResultNo}, {}, true, "old\n", {"Save changes to a.sno?"}},
        {"named, edited, Cancel", Named, true, {ResultCancel}, {}, false, "old\n", {"Save changes to a.sno?"}},
        {"named, edited, Yes", Named, true, {ResultYes}, {}, true, "edit old\n", {"Save changes to a.sno?"}},
        {"Untitled, Yes, dialog cancelled", NamedUntitled, true, {ResultYes}, {""}, false, "old\n",
         {"Save changes to Untitled?"}},
        {"Untitled, Yes, overwrite declined", NamedUntitled, true, {ResultYes, ResultNo}, {"other.sno"}, false,
         "old\n", {"Save changes to Untitled?", "other.sno already exists. OK to overwrite?"}},
        {"Untitled, Yes, overwrite accepted", NamedUntitled, true, {ResultYes, ResultYes}, {"other.sno"}, true,
         "old\n", {"Save changes to Untitled?", "other.sno already exists. OK to overwrite?"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        const QString name = c.doc == NamedUntitled ? "Untitled" : "a.sno";
        h.writeFile(name, "old\n");
        h.writeFile("other.sno", "other\n");
        if (c.doc != Unnamed) h.open(name);
        else if (c.modified) type(h.window->editWin(), "edit ");
        h.window->document()->setModified(c.modified);
        if (c.doc != Unnamed && c.modified) {
            h.window->editWin()->setCaretByte(0);
            type(h.window->editWin(), "edit ");
        }
        h.script->shown.clear();
        h.script->confirmations = c.confirmations;
        for (const QString& f : c.saveAs) h.script->files.push_back(f.isEmpty() ? f : h.path(f));
        EXPECT_EQ(h.window->OKtoCloseCurrentDoc(), c.closes);
        EXPECT_EQ(h.script->texts("confirm"), c.prompts);
        if (c.fileAfter) {
            EXPECT_EQ(h.readFile(name), c.fileAfter);
        }
        if (c.what == std::string("unnamed, edited, Yes, saved as")) {
            EXPECT_EQ(h.readFile("new.sno"), std::string("edit ") + newline());
        }
        if (c.what == std::string("Untitled, Yes, overwrite accepted")) {
            EXPECT_EQ(h.readFile("other.sno"), "edit old\n");
        }
        if (c.what == std::string("Untitled, Yes, overwrite declined")) {
            EXPECT_EQ(h.readFile("other.sno"), "other\n");
        }
    }
}

TEST(DocumentFiles, NewProgramAndOpen) {
    Harness h;
    h.window->newFileClickClick();
    EXPECT_EQ(h.window->editWin()->textBytes(), "    OUTPUT = 'Hello World!'\r\nEND");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(h.window->windowTitle(), "Travik : []");

    // Open asks about the unsaved program, clears the error list and marks the document modified.
    h.window->errorListBox()->addItem("old");
    h.writeFile("b.sno", "L1\r\nL2\r\n");
    h.script->confirmations = {ResultNo};
    h.open("b.sno");
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    EXPECT_EQ(h.window->editWin()->textBytes(), "L1\r\nL2");
    EXPECT_EQ(h.window->currentFile(), h.path("b.sno"));
    EXPECT_EQ(h.window->windowTitle(), "Travik : [b.sno]");
    EXPECT_TRUE(h.window->document()->isModified());

    // Save writes in the file's own line-break style and clears the flag.
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.readFile("b.sno"), "L1\r\nL2\r\n");
    EXPECT_FALSE(h.window->document()->isModified());
}

TEST(DocumentFiles, OpenFailureChangesNothingButTheErrorList) {
    Harness h;
    h.writeFile("a.sno", "keep\n");
    h.open("a.sno");
    h.window->document()->setModified(false);
    h.window->errorListBox()->addItem("x");
    h.script->files = {h.path("nothere.sno")};
    h.window->guarded([&] { h.window->openMenuItemClick(); });
    EXPECT_EQ(h.script->texts("error").size(), 1);
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    EXPECT_EQ(h.window->editWin()->textBytes(), "keep");
    EXPECT_EQ(h.window->currentFile(), h.path("a.sno"));
    EXPECT_FALSE(h.window->document()->isModified());
}

// An Open that runs out of memory leaves text, name, line-break style and
// flag as they were, so Yes on the next prompt saves the old text.
TEST(DocumentFiles, OpenOutOfMemoryKeepsTheDocument) {
    Harness h;
    h.window = std::make_unique<TTMainForm>(std::make_unique<FakeUi>(h.script), std::make_unique<FakeShell>(h.script),
                                            [](const QString& path) {
                                                if (path.endsWith("huge.sno")) throw std::bad_alloc();
                                                return readFileBytes(path);
                                            });
    h.writeFile("a.sno", "keep\r\n");
    h.writeFile("huge.sno", "never shown\n");
    h.open("a.sno");
    h.writeFile("a.sno", "changed on disk\n");
    h.script->confirmations = {ResultNo};
    h.window->guarded([&] { h.open("huge.sno"); });
    EXPECT_EQ(h.script->texts("error"),
              QStringList({QString("Cannot open file \"%1\": not enough memory").arg(h.path("huge.sno"))}));
    EXPECT_EQ(h.window->editWin()->textBytes(), "keep");
    EXPECT_EQ(h.window->currentFile(), h.path("a.sno"));
    EXPECT_EQ(h.window->windowTitle(), "Travik : [a.sno]");
    EXPECT_TRUE(h.window->document()->isModified());

    // The file was changed on disk after it was opened: saving over it is asked about too.
    h.script->confirmations = {ResultYes, ResultYes};
    EXPECT_TRUE(h.window->OKtoCloseCurrentDoc());
    EXPECT_EQ(h.script->texts("confirm").mid(1),
              QStringList({"Save changes to a.sno?", "The file \"a.sno\" has been changed by another program since it "
                                                     "was opened or saved. Overwrite it?"}));
    EXPECT_EQ(h.readFile("a.sno"), "keep\r\n");
}

TEST(DocumentFiles, SaveAsFlows) {
    Harness h;
    // Right after start-up Save opens the Save dialog; cancelling changes nothing.
    h.window->saveMenuItemClick();
    ASSERT_EQ(h.script->dialogs.size(), 1u);
    EXPECT_EQ(h.script->dialogs[0].objectName, "SaveDialog");
    EXPECT_EQ(h.script->dialogs[0].filter, "Snobol files (*.sno)|*.sno");
    EXPECT_EQ(h.window->SaveFileAs(QString()), ResultCancel);

    // A name without an extension is used as typed; a file named exactly Untitled is never saved in place.
    type(h.window->editWin(), "X");
    h.script->files = {h.path("Untitled")};
    EXPECT_EQ(h.window->SaveFileAs(QString()), ResultYes);
    EXPECT_EQ(h.readFile("Untitled"), std::string("X") + newline());
    EXPECT_EQ(h.window->windowTitle(), "Travik : [Untitled]");
    h.script->shown.clear();
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.script->texts("dialog"), QStringList({"SaveDialog"}));

    // untitled (lower case) is an ordinary name. Where names are compared without case it is the
    // file just written, so the overwrite prompt comes first.
    h.script->files = {h.path("untitled")};
    if (caseInsensitiveFileNames()) h.script->confirmations = {ResultYes};
    h.window->saveAsMenuItemClick();
    h.script->shown.clear();
    type(h.window->editWin(), "Y");
    h.window->saveMenuItemClick();
    EXPECT_TRUE(h.script->shown.empty());
    EXPECT_EQ(h.readFile("untitled"), std::string("XY") + newline());

    // Overwrite declined: nothing written, name unchanged, result 7.
    h.writeFile("c.sno", "c\n");
    h.script->files = {h.path("c.sno")};
    h.script->confirmations = {ResultNo};
    EXPECT_EQ(h.window->SaveFileAs(QString()), ResultNo);
    EXPECT_EQ(h.readFile("c.sno"), "c\n");
    EXPECT_EQ(h.window->currentFile(), h.path("untitled"));
}

// Save, Run, Cross Ref, Warnings and Pretty each write the document's file
// first: when another program changed it since it was opened or saved, they
// ask, and No stops the command before anything is written.
TEST(DocumentFiles, AFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo) {
    namespace fs = std::filesystem;
    const QString prompt =
        "The file \"a.sno\" has been changed by another program since it was opened or saved. Overwrite it?";
    const std::string original = "   X = 1\nEND\n";
    const std::string edited = "*   X = 1\nEND\n";
    const auto pathOf = [](Harness& h) { return fs::path(h.path("a.sno").toStdString()); };
    const struct {
        const char* what;
        std::function<void(Harness&)> change;
        std::string onDisk;
    } changes[] = {
        {"edited in place", [](Harness& h) { h.writeFile("a.sno", "   X = 22\nEND\n"); }, "   X = 22\nEND\n"},
        // Same size; only the time tells.
        {"same size, later",
         [&](Harness& h) {
             const auto time = fs::last_write_time(pathOf(h));
             h.writeFile("a.sno", "   X = 2\nEND\n");
             fs::last_write_time(pathOf(h), time + std::chrono::hours(1));
         },
         "   X = 2\nEND\n"},
        // Same bytes and time; only the file itself is another.
        {"replaced",
         [&](Harness& h) {
             const auto time = fs::last_write_time(pathOf(h));
             h.writeFile("new.tmp", original);
             fs::last_write_time(h.path("new.tmp").toStdString(), time);
             fs::rename(h.path("new.tmp").toStdString(), pathOf(h));
         },
         original},
        {"deleted", [&](Harness& h) { fs::remove(pathOf(h)); }, "<missing>"},
    };
    const struct {
        const char* what;
        void (TTMainForm::*command)();
        const char* generated;  // the file the command writes beside the source
    } commands[] = {
        {"Save", &TTMainForm::saveMenuItemClick, nullptr},
        {"Run", &TTMainForm::runButtonClick, "docomp.bat"},
        {"Cross Ref", &TTMainForm::XrefSpellButtonClick, "crossref-result.txt"},
        {"Warnings", &TTMainForm::warnClick, nullptr},
        {"Pretty", &TTMainForm::newUnitppClick, "backup-pretty-sno.txt"},
    };
    for (const auto& command : commands) {
        for (const auto& change : changes) {
            for (const int answer : {ResultNo, ResultYes}) {
                SCOPED_TRACE(std::string(command.what) + ", " + change.what + (answer == ResultYes ? ", Yes" : ", No"));
                Harness h("/usr/bin/snobol4\r\n", true);
                h.writeFile("a.sno", original);
                h.open("a.sno");
                h.window->editWin()->setCaretByte(0);
                type(h.window->editWin(), "*");
                change.change(h);
                h.script->confirmations = {answer};
                h.window->guarded([&] { (h.window.get()->*command.command)(); });
                EXPECT_EQ(h.script->texts("confirm"), QStringList({prompt}));
                EXPECT_TRUE(h.script->texts("error").isEmpty());
                if (answer == ResultNo) {
                    EXPECT_EQ(h.readFile("a.sno"), change.onDisk);
                    if (command.generated) {
                        EXPECT_FALSE(QFile::exists(h.path(command.generated)));
                    }
                    EXPECT_TRUE(h.window->document()->isModified());
                    EXPECT_EQ(h.window->editWin()->textBytes(), "*   X = 1\r\nEND");
                    EXPECT_TRUE(h.script->opened.isEmpty());
                    EXPECT_TRUE(h.script->texts("report").isEmpty());
                    continue;
                }
                EXPECT_EQ(h.readFile("a.sno"), edited);
                if (command.generated) {
                    EXPECT_TRUE(QFile::exists(h.path(command.generated)));
                }
                // What was just written is the file's own again: no more questions.
                h.script->shown.clear();
                h.window->document()->setModified(true);
                h.window->saveMenuItemClick();
                EXPECT_TRUE(h.script->shown.empty());
            }
        }
        // A file nobody else touched is written without a word.
        SCOPED_TRACE(std::string(command.what) + ", untouched");
        Harness h("/usr/bin/snobol4\r\n", true);
        h.writeFile("a.sno", original);
        h.open("a.sno");
        h.window->editWin()->setCaretByte(0);
        type(h.window->editWin(), "*");
        h.window->guarded([&] { (h.window.get()->*command.command)(); });
        EXPECT_TRUE(h.script->texts("confirm").isEmpty());
        EXPECT_EQ(h.readFile("a.sno"), edited);
    }
}

TEST(DocumentFiles, OnlyTheDocumentsOwnFileIsAskedAbout) {
    const QString prompt =
        "The file \"a.sno\" has been changed by another program since it was opened or saved. Overwrite it?";
    Harness h;
    h.writeFile("a.sno", "A\n");
    h.open("a.sno");
    type(h.window->editWin(), "*");

    // Closing: Yes to saving, then No to overwriting keeps the window open and the file as it is.
    h.writeFile("a.sno", "other\n");
    h.script->confirmations = {ResultYes, ResultNo};
    EXPECT_FALSE(h.window->OKtoCloseCurrentDoc());
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"Save changes to a.sno?", prompt}));
    EXPECT_EQ(h.readFile("a.sno"), "other\n");
    EXPECT_TRUE(h.window->document()->isModified());

    // Save As onto the same file has a question of its own, and only that one.
    h.script->shown.clear();
    h.script->files = {h.path("a.sno")};
    h.script->confirmations = {ResultYes};
    EXPECT_EQ(h.window->SaveFileAs(QString()), ResultYes);
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"a.sno already exists. OK to overwrite?"}));
    EXPECT_EQ(h.readFile("a.sno"), "*A\n");

    // Save As to a new name takes that file as the document's own.
    h.script->files = {h.path("b.sno")};
    EXPECT_EQ(h.window->SaveFileAs(QString()), ResultYes);
    h.script->shown.clear();
    h.writeFile("b.sno", "changed\n");
    h.script->confirmations = {ResultYes};
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.script->texts("confirm"), QStringList({QString(prompt).replace("a.sno", "b.sno")}));
    EXPECT_EQ(h.readFile("b.sno"), "*A\n");

#ifndef _WIN32
    // Through a symbolic link the file it points at is the one compared.
    h.writeFile("real.sno", "R\n");
    ASSERT_TRUE(QFile::link(h.path("real.sno"), h.path("link.sno")));
    h.script->confirmations = {ResultNo};
    h.open("link.sno");
    h.script->shown.clear();
    h.window->saveMenuItemClick();
    h.window->saveMenuItemClick();
    EXPECT_TRUE(h.script->shown.empty());
    h.writeFile("real.sno", "changed\n");
    h.script->confirmations = {ResultNo};
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.script->texts("confirm"), QStringList({QString(prompt).replace("a.sno", "link.sno")}));
#endif

    // A new program has no file of its own to compare with.
    h.script->confirmations = {ResultNo};
    h.window->newFileClickClick();
    h.script->shown.clear();
    h.script->files = {h.path("b.sno")};
    h.script->confirmations = {ResultYes};
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"b.sno already exists. OK to overwrite?"}));
}

TEST(DocumentFiles, CaptionShowsTheNamePart) {
    Harness h;
    h.window->setDocumentName(h.path("x.sno"));
    EXPECT_EQ(h.window->windowTitle(), "Travik : [x.sno]");
#ifdef _WIN32
    h.window->setDocumentName("C:/work/x.sno");
    EXPECT_EQ(h.window->windowTitle(), "Travik : [x.sno]");
    h.window->setDocumentName("C:x.sno");
    EXPECT_EQ(h.window->windowTitle(), "Travik : [x.sno]");
#else
    h.window->setDocumentName("/work/a\\b:c.sno");
    EXPECT_EQ(h.window->windowTitle(), "Travik : [a\\b:c.sno]");
#endif
    h.window->setDocumentName(QString());
    EXPECT_EQ(h.window->windowTitle(), "Travik : []");
}

TEST(EditCommands, TextSizeBoundsAreTestsNotClamps) {
    Harness h;
    Editor* e = h.window->editWin();
    type(e, "abc");
    h.window->document()->setModified(false);
    const struct {
        int from;
        bool bigger;
        int to;
    } cases[] = {{11, true, 12}, {21, true, 22}, {22, true, 22}, {25, true, 25},
                 {11, false, 10}, {9, false, 8}, {8, false, 8}, {5, false, 5}};
    for (const auto& c : cases) {
        e->setPointSize(c.from);
        if (c.bigger) h.window->biggerTextmenuItemClick();
        else h.window->smallerTextMenuItemClick();
        EXPECT_EQ(e->pointSize(), c.to) << c.from;
    }
    EXPECT_EQ(e->textBytes(), "abc");
    EXPECT_FALSE(h.window->document()->isModified());
}

TEST(EditCommands, ClipboardUndoAndSelectAll) {
    Harness h;
    Editor* e = h.window->editWin();
    QApplication::clipboard()->setText("clip");
    h.window->cutMenuItemClick();  // nothing selected: nothing happens
    h.window->undoMenuItemClick();  // empty history: nothing happens
    EXPECT_EQ(QApplication::clipboard()->text(), "clip");
    type(e, "one two");
    e->setSelectionBytes(0, 3);
    h.window->cutMenuItemClick();
    EXPECT_EQ(e->textBytes(), " two");
    EXPECT_EQ(QApplication::clipboard()->text(), "one");
    h.window->undoMenuItemClick();
    EXPECT_EQ(e->textBytes(), "one two");
    h.window->selectAllMenuClick();
    EXPECT_EQ(e->selectedBytes(), "one two");
    h.window->pasteMenuItemClick();
    EXPECT_EQ(e->textBytes(), "one");
    EXPECT_TRUE(h.window->document()->isModified());
}
