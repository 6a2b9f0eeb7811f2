#include "platform/text_viewer.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/fixed_font.h"

namespace travik {

TextViewer::TextViewer(const QString& title, const QByteArray& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setSizeGripEnabled(true);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("viewerText"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(fixedPitchFont());
    text_->setPlainText(QString::fromUtf8(text));
    text_->moveCursor(QTextCursor::Start);  // show the top of the file

    auto* findLabel = new QLabel(tr("&Find:"), this);
    findField_ = new QLineEdit(this);
    findField_->setObjectName(QStringLiteral("viewerFind"));
    findLabel->setBuddy(findField_);
    findStatus_ = new QLabel(this);
    auto* next = new QPushButton(tr("Find &Next"), this);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(findField_, 1);
    findRow->addWidget(next);
    findRow->addWidget(findStatus_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(text_, 1);
    column->addLayout(findRow);
    column->addWidget(buttons);

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        findField_->setFocus();
        findField_->selectAll();
    });
    addAction(find);
    connect(findField_, &QLineEdit::returnPressed, this, &TextViewer::findNext);
    connect(next, &QPushButton::clicked, this, &TextViewer::findNext);
    next->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    resize(720, 560);
    text_->setFocus();
}

bool TextViewer::findNext() {
    const QString needle = findField_->text();
    if (needle.isEmpty()) return false;
    bool found = text_->find(needle);
    if (!found) {
        // Wrap around to the top once.
        const QTextCursor saved = text_->textCursor();
        text_->moveCursor(QTextCursor::Start);
        found = text_->find(needle);
        if (!found) text_->setTextCursor(saved);
    }
    findStatus_->setText(found ? QString() : tr("Not found"));
    return found;
}

}  // namespace travik
