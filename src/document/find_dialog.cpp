#include "document/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace travik {

FindDialog::FindDialog(bool replaceMode, QWidget* parent)
    : QDialog(parent), findEdit_(new QLineEdit(this)), matchCase_(new QCheckBox(QStringLiteral("Match &case"), this)),
      findNext_(new QPushButton(QStringLiteral("&Find Next"), this)) {
    setWindowTitle(replaceMode ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    findEdit_->setObjectName(QStringLiteral("findText"));
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    findNext_->setObjectName(QStringLiteral("findNext"));

    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(findEdit_);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit_, 0, 1);
    if (replaceMode) {
        replaceEdit_ = new QLineEdit(this);
        replaceEdit_->setObjectName(QStringLiteral("replaceText"));
        auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        replaceLabel->setBuddy(replaceEdit_);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(replaceEdit_, 1, 1);
    }
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    auto* options = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    // Whole words and the direction are fixed: disabled in Find, hidden in Replace.
    auto* wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWord->setEnabled(false);
    wholeWord->setVisible(!replaceMode);
    checks->addWidget(wholeWord);
    checks->addWidget(matchCase_);
    checks->addStretch();
    options->addLayout(checks);
    if (!replaceMode) {
        auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
        auto* row = new QHBoxLayout(direction);
        auto* up = new QRadioButton(QStringLiteral("&Up"), direction);
        auto* down = new QRadioButton(QStringLiteral("&Down"), direction);
        down->setChecked(true);
        row->addWidget(up);
        row->addWidget(down);
        direction->setEnabled(false);
        options->addWidget(direction);
    }
    left->addLayout(options);

    auto* buttons = new QVBoxLayout;
    findNext_->setDefault(true);
    buttons->addWidget(findNext_);
    connect(findNext_, &QPushButton::clicked, this, [this] {
        replaceAll_ = false;
        emit find();
    });
    if (replaceMode) {
        replace_ = new QPushButton(QStringLiteral("&Replace"), this);
        replace_->setObjectName(QStringLiteral("replace"));
        replaceAllButton_ = new QPushButton(QStringLiteral("Replace &All"), this);
        replaceAllButton_->setObjectName(QStringLiteral("replaceAll"));
        buttons->addWidget(replace_);
        buttons->addWidget(replaceAllButton_);
        connect(replace_, &QPushButton::clicked, this, [this] {
            replaceAll_ = false;
            emit replace();
        });
        connect(replaceAllButton_, &QPushButton::clicked, this, [this] {
            replaceAll_ = true;
            emit replace();
            replaceAll_ = false;
        });
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    // Tab follows the fields as they are read, whatever order they were made in.
    QWidget* order[] = {findEdit_, replaceEdit_, matchCase_, findNext_, replace_, replaceAllButton_, cancel};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
}

void FindDialog::keepClearOf(const QRect& line) {
    const QRect frame = frameGeometry();
    if (!frame.intersects(line)) return;
    const QRect screenArea = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // The shorter move of the two that keeps the dialog on the screen; when
    // neither does, the side with more room.
    const int above = line.top() - frame.height();
    const int below = line.bottom() + 1;
    const bool aboveFits = above >= screenArea.top();
    const bool belowFits = below + frame.height() - 1 <= screenArea.bottom();
    int top;
    if (aboveFits && belowFits)
        top = frame.top() - above <= below - frame.top() ? above : below;
    else if (aboveFits || belowFits)
        top = aboveFits ? above : below;
    else
        top = line.top() - screenArea.top() > screenArea.bottom() - line.bottom() ? screenArea.top()
                                                                                 : screenArea.bottom() + 1 - frame.height();
    move(frame.left(), top);
}

std::string FindDialog::findText() const { return findEdit_->text().toStdString(); }

std::string FindDialog::replaceText() const {
    return replaceEdit_ ? replaceEdit_->text().toStdString() : std::string();
}

bool FindDialog::matchCase() const { return matchCase_->isChecked(); }

}  // namespace travik
