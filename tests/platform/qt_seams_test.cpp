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

// Answers the modal dialog that comes up while it lives: declare one just
// before the call that shows the dialog. It answers once; when it goes out of
// scope its timer goes too, so it can never answer a later dialog.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) {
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
    ~ModalAnswer() { EXPECT_TRUE(answered_) << "no dialog came up"; }

private:
    QTimer timer_;
    bool answered_ = false;
};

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

TEST(QtUi, FiltersAndTerminal) {
    EXPECT_EQ(qtNameFilters("Sno files  (*.sno)|*.sno"), QStringList({"Sno files  (*.sno)"}));
    EXPECT_EQ(qtNameFilters("Snobol files|*.sno;*.spt|All|*"), QStringList({"Snobol files (*.sno *.spt)", "All (*)"}));
    const QStringList command = terminalCommand("/w/docomp.bat", "/opt/travik/travik-console");
    ASSERT_EQ(command.size(), 4);
    EXPECT_EQ(command.mid(1), QStringList({"-e", "/opt/travik/travik-console", "/w/docomp.bat"}));
}
