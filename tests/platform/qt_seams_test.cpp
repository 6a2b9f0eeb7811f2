#include "platform/fixed_font.h"
#include "platform/qt_seams.h"
#include "platform/text_viewer.h"
#include "platform/editor_font.h"
#include "platform/file_io.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <random>

#include <functional>

#include "fake_seams.h"

using namespace travik;
using travik::testing::ModalAnswer;

namespace {

void press(QWidget* box, QMessageBox::StandardButton which) {
    static_cast<QMessageBox*>(box)->button(which)->click();
}

}  // namespace

TEST(QtUi, ConfirmationsReturnTheirNumbers) {
    QtUi ui;
    const struct {
        QMessageBox::StandardButton button;
        bool withCancel;
        int result;
    } cases[] = {{QMessageBox::Yes, true, 6}, {QMessageBox::No, true, 7}, {QMessageBox::Cancel, true, 2},
                 {QMessageBox::Yes, false, 6}};
    for (const auto& c : cases) {
        const ModalAnswer answer([&](QWidget* w) { press(w, c.button); });
        EXPECT_EQ(ui.messageDlg(nullptr, "Save changes to a.sno?", c.withCancel), c.result);
    }
    for (const bool ok : {false, true}) {
        const ModalAnswer answer([&](QWidget* w) { press(w, ok ? QMessageBox::Ok : QMessageBox::Abort); });
        EXPECT_EQ(ui.errorBox(nullptr, "Cannot write file"), ok);
    }
}

TEST(QtUi, InputQueryEditsInPlace) {
    QtUi ui;
    QString value = "old";
    {
        const ModalAnswer answer([](QWidget* w) {
            auto* dlg = static_cast<QInputDialog*>(w);
            EXPECT_EQ(dlg->windowTitle(), "Enter Command-Line, ");
            EXPECT_EQ(dlg->textValue(), "old");
            dlg->setTextValue("-b MYFILE");
            dlg->accept();
        });
        EXPECT_TRUE(ui.inputQuery(nullptr, "Enter Command-Line, ", "prompt", value));
        EXPECT_EQ(value, "-b MYFILE");
    }
    const ModalAnswer answer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(ui.inputQuery(nullptr, "c", "p", value));
    EXPECT_EQ(value, "-b MYFILE");
}

TEST(QtUi, Filters) {
    EXPECT_EQ(qtNameFilters("Sno files  (*.sno)|*.sno"), QStringList({"Sno files  (*.sno)"}));
    EXPECT_EQ(qtNameFilters("Snobol files|*.sno;*.spt|All|*"), QStringList({"Snobol files (*.sno *.spt)", "All (*)"}));
}

#ifndef _WIN32
TEST(DesktopShell, TerminalsAreTriedInOrderWithTheTitle) {
    struct Started {
        QString program;
        QStringList args;
    };
    QTemporaryDir dir;
    const QString batch = dir.filePath("docomp.bat");
    const QString runner = QCoreApplication::applicationDirPath() + "/travik-console";
    const struct {
        const char* terminal;  // $TERMINAL
        const char* startsOnly;  // the one program that starts ("" none)
        QList<Started> expected;
        const char* tried;  // in the failure message, "" when one started
    } cases[] = {
        {"", "xterm",
         {{"x-terminal-emulator", {"-T", "Travik: a.sno", "-e", runner, batch}},
          {"xterm", {"-T", "Travik: a.sno", "-e", runner, batch}}},
         ""},
        {"kitty --single-instance", "kitty",
         {{"kitty", {"--single-instance", "-e", runner, batch}}},
         ""},
        {"/usr/bin/urxvt", "",
         {{"/usr/bin/urxvt", {"-T", "Travik: a.sno", "-e", runner, batch}},
          {"x-terminal-emulator", {"-T", "Travik: a.sno", "-e", runner, batch}},
          {"xterm", {"-T", "Travik: a.sno", "-e", runner, batch}}},
         "Tried: $TERMINAL (/usr/bin/urxvt), x-terminal-emulator, xterm."},
        {"", "",
         {{"x-terminal-emulator", {"-T", "Travik: a.sno", "-e", runner, batch}},
          {"xterm", {"-T", "Travik: a.sno", "-e", runner, batch}}},
         "Tried: x-terminal-emulator, xterm."},
    };
    const QByteArray savedTerminal = qgetenv("TERMINAL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        qputenv("TERMINAL", c.terminal);
        QList<Started> started;
        DesktopShell shell([](const QString&, const std::function<void()>&) { return true; },
                           [&](const QString& program, const QStringList& args, const QString& folder) {
                               started.push_back({program, args});
                               EXPECT_EQ(QDir(folder), QDir::current());
                               return program == c.startsOnly;
                           });
        const QString failure = shell.runScript(batch, "Travik: a.sno");
        ASSERT_EQ(started.size(), c.expected.size());
        for (qsizetype i = 0; i < started.size(); ++i) {
            EXPECT_EQ(started[i].program, c.expected[i].program);
            EXPECT_EQ(started[i].args, c.expected[i].args);
        }
        if (*c.tried) {
            EXPECT_TRUE(failure.startsWith("No terminal could be started to run the program.\n\n"));
            EXPECT_TRUE(failure.contains(c.tried)) << failure.toStdString();
            EXPECT_TRUE(failure.contains("set the TERMINAL environment variable"));
            EXPECT_TRUE(failure.contains(batch));
        } else {
            EXPECT_TRUE(failure.isEmpty());
        }
    }
    qputenv("TERMINAL", savedTerminal);
}

TEST(DesktopShell, AFailedOpenerShowsTheFileInAViewer) {
    QTemporaryDir dir;
    const QString path = dir.filePath("travikhelp.txt");
    // Line breaks of every kind, a NUL byte and bytes that are not UTF-8 are shown as they stand.
    static const char raw[] = "TRAVIK HELP\r\n\r\nRun: press the button.\nFind: Ctrl+F, \xc3\xa9l\xc3\xa8ve\r"
                              "bad \xff\xfe and \0 NUL\n";
    const QByteArray bytes(raw, sizeof raw - 1);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto shownViewer = [] {
        TextViewer* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TextViewer*>(w); v && v->isVisible()) viewer = v;
        return viewer;
    };
    const auto textOf = [](TextViewer* v) {
        const std::string_view text = v->textView()->textView();
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    // An opener that starts and later reports failure (xdg-open's exit status).
    std::function<void()> reportFailure;
    DesktopShell started(
        [&](const QString&, const std::function<void()>& failed) {
            reportFailure = failed;
            return true;
        },
        [](const QString&, const QStringList&, const QString&) { return false; });
    EXPECT_TRUE(started.openDocument(path).isEmpty());
    EXPECT_EQ(shownViewer(), nullptr);
    ASSERT_TRUE(reportFailure);
    reportFailure();
    TextViewer* late = shownViewer();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(textOf(late), bytes);
    late->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An opener that cannot start at all.
    QStringList offered;
    DesktopShell shell(
        [&](const QString& p, const std::function<void()>&) {
            offered << p;
            return false;
        },
        [](const QString&, const QStringList&, const QString&) { return false; });
    EXPECT_TRUE(shell.openDocument(path).isEmpty());
    EXPECT_EQ(offered, QStringList({path}));
    QPointer<TextViewer> viewer = shownViewer();
    ASSERT_NE(viewer, nullptr);
    ViewerText* text = viewer->textView();
    EXPECT_EQ(textOf(viewer), bytes);
    EXPECT_EQ(text->selectionStartByte(), 0u);  // the top of the file
    EXPECT_EQ(text->selectionEndByte(), 0u);
    EXPECT_EQ(text->fontFamily(), editorFontFamily());  // the editor's face

    // Keys do not change the text.
    QApplication::setActiveWindow(viewer);
    text->setFocus();
    QTest::keyClicks(text, "xy");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textOf(viewer), bytes);

    // Ctrl+F goes to the find field; Enter selects the next match in any case, wrapping.
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(viewer->findField()->hasFocus());
    QTest::keyClicks(viewer->findField(), "run");
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    const auto run = static_cast<size_t>(bytes.indexOf("Run"));
    EXPECT_EQ(text->selectionStartByte(), run);
    EXPECT_EQ(text->selectionEndByte(), run + 3);
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_EQ(text->selectionStartByte(), run);  // no other match: wraps to the same one
    // Accented letters match in the other case; no match keeps the selection.
    viewer->findField()->setText(QString::fromUtf8("\xc3\x89L\xc3\x88VE"));
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_EQ(text->selectionStartByte(), static_cast<size_t>(bytes.indexOf("\xc3\xa9l")));
    viewer->findField()->setText("absent");
    QTest::keyClick(viewer->findField(), Qt::Key_Return);
    EXPECT_EQ(text->selectionStartByte(), static_cast<size_t>(bytes.indexOf("\xc3\xa9l")));

    // Tab leaves the text; Escape in the text closes the viewer.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_FALSE(text->hasFocus());
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(viewer.isNull());
    if (viewer) viewer->close();

    // A file that cannot be read is reported, never passed over in silence.
    const QString missing = dir.filePath("missing.txt");
    EXPECT_EQ(shell.openDocument(missing), "Cannot show " + missing + ": No such file");
    EXPECT_EQ(offered.size(), 1);  // the opener is not asked to fail in silence
}

TEST(TextViewer, VeryLongLinesAreShownInPieces) {
    // Short lines first, so that the long lines cross the pieces the file is read in.
    const size_t limit = ViewerText::kLongestLine;
    std::string shortLines;
    while (shortLines.size() < (1u << 20) - 100) shortLines += "0123456789 abc\n";
    const std::string file = shortLines + std::string(limit - 1, 'x') + "\xc3\xa9" + std::string(10, 'y') + "\r\n" +
                             std::string(limit, 'z') + "\n" + std::string(2 * limit + 1, 'w') + "\r\n";
    const std::string shown = shortLines + std::string(limit - 1, 'x') + "\xc3\xa9\n" + std::string(10, 'y') +
                              "\r\n" + std::string(limit, 'z') + "\n" + std::string(limit, 'w') + "\n" +
                              std::string(limit, 'w') + "\nw\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.data(), static_cast<qint64>(file.size()));
    }
    ViewerText text;
    text.loadFile(path);
    EXPECT_TRUE(text.textView() == shown);  // no break inside a character, none at a line's own end
}

// Long lines are broken as a plain byte-by-byte reading of the rule would
// break them, wherever the pieces the file is read in begin and end.
TEST(TextViewer, LongLinesBreakAsTheRuleSaysAcrossPieces) {
    const size_t limit = ViewerText::kLongestLine;
    const auto reference = [limit](std::string_view file) {
        std::string out;
        size_t column = 0;
        for (const char c : file) {
            if (c == '\n' || c == '\r') {
                out += c;
                column = 0;
                continue;
            }
            const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80 && column < limit + 3;
            if (column >= limit && !continues) {
                out += '\n';
                column = 0;
            }
            out += c;
            ++column;
        }
        return out;
    };
    static const char* const kPieces[] = {"a", "b", " ", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\x80", "\xbf\xbf"};
    static const char* const kBreaks[] = {"\n", "\r\n", "\r"};
    QTemporaryDir dir;
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string file;
        while (file.size() < (5u << 19)) {  // two and a half pieces
            const size_t lengths[] = {random() % 40, limit - 4 + random() % 8, 2 * limit - 2 + random() % 5,
                                      random() % (3 * limit)};
            const size_t length = lengths[random() % 4];
            const size_t start = file.size();
            while (file.size() - start < length) file += kPieces[random() % 8];
            file += kBreaks[random() % 3];
        }
        const QString path = dir.filePath(QStringLiteral("random%1.txt").arg(seed));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.data(), static_cast<qint64>(file.size()));
        f.close();
        ViewerText text;
        text.loadFile(path);
        EXPECT_TRUE(text.textView() == reference(file));
    }
}

TEST(TextViewer, AFileThatCannotBeReadLeavesTheTextEmpty) {
    QTemporaryDir dir;
    ViewerText text;
    EXPECT_THROW(text.loadFile(dir.path()), FileError);  // a folder
    EXPECT_TRUE(text.textView().empty());
    EXPECT_THROW(text.loadFile(dir.filePath("none.txt")), FileError);
    EXPECT_TRUE(text.textView().empty());
}
#endif

TEST(QtUi, ShortMessagesKeepThePlainBoxWideEnoughForItsTitle) {
    QtUi ui;
    const ModalAnswer answer([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(box);
        // Room for the title beside the frame's buttons, not just the text.
        EXPECT_GE(box->width(), 280);
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->windowTitle()) + 150);
        EXPECT_EQ(box->findChild<QLabel*>("qt_msgbox_label")->font(), fixedPitchFont());
        press(w, QMessageBox::Ok);
    });
    ui.showReport(nullptr, " No warnings.");
}

TEST(QtUi, LongMessagesScrollWithinTheScreen) {
    QtUi ui;
    QString report = "Warnings, hints - might not be actual errors:\r\n";
    for (int n = 1; n <= 300; ++n) report += "line " + QString::number(n) + "    unbalanced (   and   )\r\n\r\n";
    auto check = [&](QWidget* w, bool fixedPitch) {
        EXPECT_FALSE(qobject_cast<QMessageBox*>(w));
        const QRect free = w->screen()->availableGeometry();
        EXPECT_LE(w->frameGeometry().height(), free.height());
        EXPECT_LE(w->frameGeometry().width(), free.width());
        EXPECT_LT(w->minimumHeight(), w->maximumHeight());  // resizable
        auto* view = w->findChild<QPlainTextEdit*>("messageText");
        ASSERT_TRUE(view);
        EXPECT_EQ(view->toPlainText(), QString(report).replace("\r\n", "\n"));
        EXPECT_EQ(view->font() == fixedPitchFont(), fixedPitch);
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        for (QPushButton* button : w->findChildren<QPushButton*>()) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(w->rect().contains(QRect(button->mapTo(w, QPoint()), button->size())));
        }
    };
    auto click = [](QWidget* w, QDialogButtonBox::StandardButton which) {
        w->findChild<QDialogButtonBox*>()->button(which)->click();
    };
    {
        const ModalAnswer answer([&](QWidget* w) {
            check(w, true);
            click(w, QDialogButtonBox::Ok);
        });
        ui.showReport(nullptr, report);
    }
    // Every kind of box scrolls a long text and still answers with its buttons.
    {
        const ModalAnswer answer([&](QWidget* w) {
            check(w, false);
            click(w, QDialogButtonBox::Abort);
        });
        EXPECT_FALSE(ui.errorBox(nullptr, report));
    }
    const ModalAnswer answer([&](QWidget* w) {
        check(w, false);
        click(w, QDialogButtonBox::No);
    });
    EXPECT_EQ(ui.messageDlg(nullptr, report, true), ResultNo);
}
