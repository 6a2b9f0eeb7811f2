// Completion and argument hints, off unless the user turns them on; the
// choice is kept in the user's own configuration.
#include <QAction>
#include <QSettings>

#include "app/main_window.h"
#include "editor/code_completion.h"
#include "editor/completion_names.h"
#include "editor/editor.h"
#include "editor/program_text.h"

namespace travik {

namespace {

constexpr auto kCompletionKey = "editor/completion";

}  // namespace

void TTMainForm::buildCompletion() {
    completion_ = new CodeCompletion(editWin_);
    // The program's own names come from its model, with those of the files it includes.
    completionNames_ = new CompletionNames(editWin_, programText_, [this] {
        std::vector<std::shared_ptr<const ProgramNames>> parts;
        const ProgramFiles program = programFiles();
        for (size_t i = 1; i < program.files().size(); ++i) {
            const auto names = program.files()[i].model->names();
            parts.insert(parts.end(), names.begin(), names.end());
        }
        return parts;
    });
    completion_->setNamesSource([names = completionNames_] { return names->names(); });
    const bool on = QSettings().value(QLatin1String(kCompletionKey), false).toBool();
    completionAction_->setChecked(on);
    completion_->setOn(on);
    completionNames_->setActive(on);
}

void TTMainForm::completionClick() {
    const bool on = completionAction_->isChecked();
    completion_->setOn(on);
    completionNames_->setActive(on);
    QSettings().setValue(QLatin1String(kCompletionKey), on);
}

}  // namespace travik
