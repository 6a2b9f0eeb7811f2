// Tools > Check While Typing: off unless turned on, the choice kept in the
// user's own configuration. What a check finds fills the error list as Check
// Program's does, Travik's own findings after the system's, without taking
// the keyboard from the text; the marks in the text follow the list. A
// missing, slow or failing system is told once in the status bar.
#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>

#include "app/main_window.h"
#include "editor/editor.h"
#include "platform/file_io.h"
#include "run/error_list.h"
#include "run/live_check.h"
#include "run/program_run.h"

namespace travik {

namespace {

constexpr auto kLiveCheckKey = "check/whileTyping";
constexpr int kNoticeMs = 8000;

}  // namespace

void TTMainForm::buildLiveCheck() {
    LiveCheck::Sources sources;
    sources.system = [this] { return snobolSystem_; };
    sources.document = [this] { return currentFile(); };
    // The program's folder, so that its includes are found as Check Program finds them.
    sources.folder = [this] { return currentFile().isEmpty() ? currentFolder() : document_->folder(); };
    liveCheck_ = new LiveCheck(editWin_, std::move(sources), this);
    connect(liveCheck_, &LiveCheck::checked, this,
            [this](const LiveCheckResult& result) { guarded([&] { liveCheckFinished(result); }); });
    connect(liveCheck_, &LiveCheck::notice, this, [this](const QString& text) { statusBar()->showMessage(text, kNoticeMs); });
    connect(document_, &SourceDocument::saved, liveCheck_, &LiveCheck::saved);

    // With the other commands that start the system, after Run in Window.
    QMenu* tools = findChild<QMenu*>(QStringLiteral("MenuItem3"));
    liveCheckAction_ = addMenuItem(tools, "liveCheckMenuItem", QStringLiteral("Check While &Typing"), QKeySequence(),
                                   &TTMainForm::liveCheckClick);
    liveCheckAction_->setCheckable(true);
    const QList<QAction*> items = tools->actions();
    const qsizetype after = items.indexOf(findChild<QAction*>(QStringLiteral("runInWindowMenuItem")));
    if (after >= 0 && after + 1 < items.size() - 1) {
        tools->removeAction(liveCheckAction_);
        tools->insertAction(items[after + 1], liveCheckAction_);
    }
    const bool on = QSettings().value(QLatin1String(kLiveCheckKey), false).toBool();
    liveCheckAction_->setChecked(on);
    liveCheck_->setOn(on);
}

void TTMainForm::liveCheckClick() {
    const bool on = liveCheckAction_->isChecked();
    liveCheck_->setOn(on);
    QSettings().setValue(QLatin1String(kLiveCheckKey), on);
    // Turned off, its diagnostics leave the list and the text.
    if (!on && errorListBox_->count() > 0 && errorListBox_->item(0)->data(errorList::LiveRole).toBool()) {
        errorListBox_->clear();
        markListedDiagnostics();
    }
}

void TTMainForm::liveCheckFinished(const LiveCheckResult& result) {
    // A program running in the window lists its own errors there.
    if (programRun_ && programRun_->isRunning()) return;
    const int row = errorListBox_->currentRow();
    errorListBox_->clear();
    if (result.withSystem)
        listCheckReport(result.report, result.check, currentFile(), result.folder, liveCheck_->check()->timeLimit(), false);
    addProgramFindings();
    if (errorListBox_->count() == 0) errorListBox_->addItem(QStringLiteral("Check While Typing found no errors."));
    for (int i = 0; i < errorListBox_->count(); ++i) errorListBox_->item(i)->setData(errorList::LiveRole, true);
    if (row >= 0) errorListBox_->setCurrentRow(std::min(row, errorListBox_->count() - 1));
    markListedDiagnostics();
}

}  // namespace travik
