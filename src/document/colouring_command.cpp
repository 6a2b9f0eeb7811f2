// Syntax colouring, off unless the user asks for it; the choice is kept in
// the user's own configuration. Matching brackets are shown either way.
#include <QAction>
#include <QSettings>

#include "app/main_window.h"
#include "editor/bracket_matcher.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"

namespace travik {

namespace {

constexpr auto kColouringKey = "view/syntaxColouring";

}  // namespace

void TTMainForm::buildLanguageSupport() {
    colouring_ = new SyntaxColouring(editWin_);
    const bool on = QSettings().value(QLatin1String(kColouringKey), false).toBool();
    colouringAction_->setChecked(on);
    colouring_->setOn(on);
    new BracketMatcher(editWin_);
}

void TTMainForm::syntaxColouringClick() {
    const bool on = colouringAction_->isChecked();
    colouring_->setOn(on);
    QSettings().setValue(QLatin1String(kColouringKey), on);
}

}  // namespace travik
