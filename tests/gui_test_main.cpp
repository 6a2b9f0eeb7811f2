// GUI tests: one QApplication for all of them, the window on scripted seams.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "document/recent_files.h"
#include "editor/editor.h"

namespace travik::testing {

Harness::Harness(const std::string& snobolIni, bool writeIni) : previousDir(QDir::currentPath()) {
    QDir::setCurrent(dir.path());
    recentFiles::clear();  // each test starts with no recent files
    if (writeIni) writeFile(QStringLiteral("snobol.ini"), snobolIni);
    window = std::make_unique<TTMainForm>(std::make_unique<FakeUi>(script), std::make_unique<FakeShell>(script));
}

Harness::~Harness() {
    // Nothing may ask at the end of a test: drop the document unconditionally.
    window->document()->setModified(false);
    window.reset();
    QDir::setCurrent(previousDir);
#ifdef Q_OS_WIN
    // Wine's console host for a program the test started without a console (the SNOBOL
    // system of a check) outlives the program by some milliseconds and keeps its current
    // folder, this one, open meanwhile; the folder is removed once it lets go.
    QDeadlineTimer deadline(5000);
    while (!QDir(dir.path()).removeRecursively() && !deadline.hasExpired()) QTest::qWait(10);
#endif
}

void Harness::writeFile(const QString& name, const std::string& bytes) const {
    QFile f(path(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string Harness::readFile(const QString& name) const {
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void Harness::open(const QString& name) {
    script->files.push_back(path(name));
    window->openMenuItemClick();
}

bool Harness::showActive() {
    window->show();
    window->activateWindow();
    // Waits for the window Qt holds active, which keys and the focus follow: on Windows
    // isActiveWindow() says yes from the foreground window before Qt has taken it in.
    // And for it to be exposed: the editor tells what the keys did as it paints.
    return QTest::qWaitForWindowActive(window.get()) &&
           QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 5000) &&
           QTest::qWaitForWindowExposed(window.get());
}

ShownWindow::ShownWindow(const QString& name, const std::string& bytes) {
    if (!name.isEmpty()) {
        h.writeFile(name, bytes);
        h.open(name);
    }
    EXPECT_TRUE(h.showActive());
    e = h.window->editWin();
    e->setFocus();
}

std::string testProgram(const QString& name) {
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/data/programs/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll().toStdString();
}

ModalAnswer::ModalAnswer(std::function<void(QWidget*)> answer) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, answer = std::move(answer)] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer_.stop();
            answered_ = true;
            answer(w);
        }
    });
    timer_.start();
}

ModalAnswer::~ModalAnswer() { EXPECT_TRUE(answered_) << "no dialog came up"; }

}  // namespace travik::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // The user's own configuration is never touched: settings go to a
    // folder of the run's own.
    QTemporaryDir settings;
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("TravikTests"));
    QCoreApplication::setApplicationName(QStringLiteral("TravikTests"));
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // and no other user folder either
    return RUN_ALL_TESTS();
}
