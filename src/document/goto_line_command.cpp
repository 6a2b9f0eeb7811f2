// Go to Line: asks for a line number and puts the caret at that line's start.
#include "app/main_window.h"
#include "editor/editor.h"

namespace travik {

void TTMainForm::gotoLineMenuItemClick() {
    const int lines = std::max(1, editWin_->lineCount());
    QString value = QString::number(editWin_->caretLine() + 1);
    if (!ui_->inputQuery(this, QStringLiteral("Go to Line"),
                         QStringLiteral("Line number (1 - %1):").arg(lines), value))
        return;
    bool ok = false;
    const int line = value.trimmed().toInt(&ok);
    if (!ok || line < 1 || line > lines) {
        ui_->showMessage(this, QStringLiteral("\"%1\" is not a line number from 1 to %2.").arg(value.trimmed()).arg(lines));
        return;
    }
    const size_t from = editWin_->caretByte();
    editWin_->setCaretByte(editWin_->lineStartByte(line - 1));
    noteJump(from);
    editWin_->setFocus();
}

}  // namespace travik
