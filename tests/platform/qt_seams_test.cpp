#include "platform/qt_seams.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace travik;

namespace {

// Answers the next modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start();
}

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
        whenModal([&](QWidget* w) { press(w, c.button); });
        EXPECT_EQ(ui.messageDlg(nullptr, "Save changes to a.sno?", c.withCancel), c.result);
    }
    whenModal([](QWidget* w) { press(w, QMessageBox::Abort); });
    EXPECT_FALSE(ui.errorBox(nullptr, "Cannot write file"));
    whenModal([](QWidget* w) { press(w, QMessageBox::Ok); });
    EXPECT_TRUE(ui.errorBox(nullptr, "Cannot write file"));
}

TEST(QtUi, InputQueryEditsInPlace) {
    QtUi ui;
    QString value = "old";
    whenModal([](QWidget* w) {
        auto* dlg = static_cast<QInputDialog*>(w);
        EXPECT_EQ(dlg->windowTitle(), "Enter Command-Line, ");
        EXPECT_EQ(dlg->textValue(), "old");
        dlg->setTextValue("-b MYFILE");
        dlg->accept();
    });
    EXPECT_TRUE(ui.inputQuery(nullptr, "Enter Command-Line, ", "prompt", value));
    EXPECT_EQ(value, "-b MYFILE");
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(ui.inputQuery(nullptr, "c", "p", value));
    EXPECT_EQ(value, "-b MYFILE");
}

TEST(QtUi, FiltersAndTerminal) {
    EXPECT_EQ(qtNameFilters("Sno files  (*.sno)|*.sno"), QStringList({"Sno files  (*.sno)"}));
    EXPECT_EQ(qtNameFilters("Snobol files|*.sno;*.spt|All|*"), QStringList({"Snobol files (*.sno *.spt)", "All (*)"}));
    const QStringList command = terminalCommand("/w/docomp.bat", "/opt/travik/travik-console");
    ASSERT_EQ(command.size(), 4);
    EXPECT_EQ(command.mid(1), QStringList({"-e", "/opt/travik/travik-console", "/w/docomp.bat"}));
}
