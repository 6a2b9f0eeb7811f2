// Completion and argument hints, off unless the user turns them on; the
// choice is kept in the user's own configuration.
#include <QAction>
#include <QSettings>

#include "app/main_window.h"
#include "editor/code_completion.h"
#include "editor/editor.h"

namespace travik {

namespace {

constexpr auto kCompletionKey = "editor/completion";

}  // namespace

void TTMainForm::buildCompletion() {
    completion_ = new CodeCompletion(editWin_);
    // The program's names come from the completion's own scan of the text;
    // a program model can hand them over here instead:
    //   completion_->setNamesSource([model] { return model->completionNames(); });
    const bool on = QSettings().value(QLatin1String(kCompletionKey), false).toBool();
    completionAction_->setChecked(on);
    completion_->setOn(on);
}

void TTMainForm::completionClick() {
    const bool on = completionAction_->isChecked();
    completion_->setOn(on);
    QSettings().setValue(QLatin1String(kCompletionKey), on);
}

}  // namespace travik
