// File > Recent Files: the last eight files opened or saved, newest first,
// kept in the user's own settings (a private folder in tests).
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "document/recent_files.h"
#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
    const QStringList none;
    EXPECT_EQ(recentFiles::withFirst(none, "/a"), QStringList({"/a"}));
    EXPECT_EQ(recentFiles::withFirst({"/a", "/b", "/c"}, "/c"), QStringList({"/c", "/a", "/b"}));
    EXPECT_EQ(recentFiles::withFirst({"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}, "/9"),
              QStringList({"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}));
    EXPECT_EQ(recentFiles::menuCaption(0, "/w/R&D.sno"), "&1 /w/R&&D.sno");
    EXPECT_EQ(recentFiles::menuCaption(7, "/w/x.sno"), "&8 /w/x.sno");

    // What the settings hold is cleaned up on reading.
    QSettings().setValue("RecentFiles", QStringList({"/a", "", "/b", "/a", "/c", "/d", "/e", "/f", "/g", "/h", "/i"}));
    EXPECT_EQ(recentFiles::load(), QStringList({"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h"}));
    recentFiles::clear();
    EXPECT_FALSE(QSettings().contains("RecentFiles"));
}

namespace {

QStringList menuTexts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("--") : a->text());
    return out;
}

}  // namespace

TEST(RecentFiles, OpenedAndSavedFilesInTheMenuByKeyboard) {
    Harness h;
    for (const char* name : {"a.sno", "b.sno", "c.sno"}) h.writeFile(name, std::string(name) + "\n");
    ASSERT_TRUE(h.showActive());
    auto* file = h.window->findChild<QMenu*>("MenuItem1");
    auto* recent = h.window->findChild<QMenu*>("recentFilesMenu");
    Editor* e = h.window->editWin();

    // Empty at first: the submenu cannot be opened.
    QTest::keyClick(e, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    file->close();

    h.open("a.sno");
    h.script->confirmations = {ResultNo};  // an opened file counts as changed
    h.open("b.sno");
    h.script->files = {h.path("new.sno")};
    h.window->saveAsMenuItemClick();
    EXPECT_EQ(recentFiles::load(), QStringList({h.path("new.sno"), h.path("b.sno"), h.path("a.sno")}));

    // Alt+F, R, 3 opens the third, through Open's prompt about unsaved changes.
    QTest::keyClicks(e, "edit ");
    h.script->shown.clear();
    h.script->confirmations = {ResultCancel};
    e->setFocus();
    QTest::keyClick(e, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(file->isVisible());
    QTest::keyClick(file, Qt::Key_R);
    ASSERT_TRUE(recent->isVisible());
    EXPECT_EQ(menuTexts(recent), QStringList({"&1 " + h.path("new.sno"), "&2 " + h.path("b.sno"),
                                              "&3 " + h.path("a.sno"), "--", "&Clear List"}));
    QTest::keyClick(recent, Qt::Key_3);
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"Save changes to new.sno?"}));
    EXPECT_EQ(h.window->currentFile(), h.path("new.sno"));  // cancelled: nothing opened

    h.script->confirmations = {ResultNo};
    QTest::keyClick(e, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(file, Qt::Key_R);
    QTest::keyClick(recent, Qt::Key_3);
    EXPECT_EQ(h.window->currentFile(), h.path("a.sno"));
    EXPECT_EQ(e->textBytes(), "a.sno");
    EXPECT_EQ(recentFiles::load(), QStringList({h.path("a.sno"), h.path("new.sno"), h.path("b.sno")}));
}

TEST(RecentFiles, AVanishedFileIsReportedAndDropped) {
    Harness h;
    h.writeFile("a.sno", "A\n");
    h.writeFile("gone.sno", "G\n");
    h.open("gone.sno");
    h.script->confirmations = {ResultNo};
    h.open("a.sno");
    QTest::keyClicks(h.window->editWin(), "edit ");
    QFile::remove(h.path("gone.sno"));
    h.script->shown.clear();
    h.window->openRecentFile(h.path("gone.sno"));
    EXPECT_EQ(h.script->texts("box"),
              QStringList({h.path("gone.sno") + " no longer exists. It has been removed from Recent Files."}));
    EXPECT_TRUE(h.script->texts("confirm").isEmpty());  // nothing to decide about the open document
    EXPECT_EQ(h.window->currentFile(), h.path("a.sno"));
    EXPECT_EQ(recentFiles::load(), QStringList({h.path("a.sno")}));
}

TEST(RecentFiles, ANewWindowFindsTheList) {
    {
        Harness h;
        h.writeFile("a.sno", "A\n");
        h.open("a.sno");
        h.window->saveMenuItemClick();
    }
    // Harness starts with an empty list: this window is made by hand.
    const QStringList kept = recentFiles::load();
    ASSERT_EQ(kept.size(), 1);
    auto script = std::make_shared<Script>();
    TTMainForm window(std::make_unique<FakeUi>(script), std::make_unique<FakeShell>(script));
    auto* recent = window.findChild<QMenu*>("recentFilesMenu");
    emit recent->aboutToShow();
    EXPECT_EQ(menuTexts(recent).value(0), "&1 " + kept[0]);
    recent->actions().value(2)->trigger();  // Clear List
    EXPECT_TRUE(recentFiles::load().isEmpty());
}

// A path wider than half the screen is shortened in its middle, its name kept
// in view; the whole path is the item's status tip.
TEST(RecentFiles, ADeepPathIsShortenedInTheMiddle) {
    Harness h;
    QString deep = h.dir.path();
    for (int i = 0; i < 40; ++i) deep += "/folder" + QString::number(i);
    const QString file = deep + "/deep.sno";
    recentFiles::add(file);
    auto* recent = h.window->findChild<QMenu*>("recentFilesMenu");
    emit recent->aboutToShow();
    const QAction* item = recent->actions().value(0);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->text().startsWith("&1 " + h.dir.path().left(3))) << item->text().toStdString();
    EXPECT_TRUE(item->text().endsWith("/deep.sno")) << item->text().toStdString();
    // An ellipsis, or three dots where the menu's font has no ellipsis.
    EXPECT_TRUE(item->text().contains(QChar(0x2026)) || item->text().contains("..."))
        << item->text().toStdString();
    EXPECT_LT(item->text().size(), file.size());
    EXPECT_EQ(item->statusTip(), file);
}
