// Run in Window: the program runs with the chosen SNOBOL system started by
// Travik itself, its output shown beside the error list as it comes, its
// input typed into the view, and its run-time errors listed as Check's are.
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>
#include <cstring>

#include "app/main_window.h"
#include "app/pair_splitter.h"
#include "document/core/paths.h"
#include "editor/editor.h"
#include "run/core/program_arguments.h"
#include "run/error_list.h"
#include "run/output_view.h"
#include "run/program_run.h"

namespace travik {

namespace {

constexpr int kShownRows = 12;
constexpr int kMaxListed = 1000;  // run-time errors listed; the rest are not

QString nameOf(const QString& path) { return QString::fromStdString(namePart(path.toStdString())); }

QString howItEnded(const QString& name, const RunEnd& end) {
    switch (end.how) {
    case RunEnd::Exited: return QStringLiteral("%1 ended with exit code %2.").arg(name).arg(end.exitCode);
    case RunEnd::Stopped: return QStringLiteral("%1 was stopped.").arg(name);
    case RunEnd::FailedToStart: return QStringLiteral("%1 did not start: %2").arg(name, end.failure);
    case RunEnd::Crashed:
#ifdef Q_OS_WIN
        return QStringLiteral("%1 ended abnormally (exception 0x%2).")
            .arg(name, QString::number(static_cast<unsigned>(end.exitCode), 16).toUpper());
#else
        return QStringLiteral("%1 was ended by signal %2 (%3).")
            .arg(name)
            .arg(end.exitCode)
            .arg(QString::fromLocal8Bit(strsignal(end.exitCode)));
#endif
    }
    return {};
}

}  // namespace

void TTMainForm::buildRunInWindow() {
    programRun_ = new ProgramRun(this);
    // The lower pane holds the error list and, once a program has run, its output beside it.
    QWidget* lower = PairSplitter1->lowerSide();
    auto* beside = new QSplitter(Qt::Horizontal, lower);
    beside->setObjectName(QStringLiteral("lowerSplitter"));
    beside->setChildrenCollapsible(false);
    lower->layout()->removeWidget(errorListBox_);
    lower->layout()->addWidget(beside);
    beside->addWidget(errorListBox_);
    outputView_ = new OutputView(beside);
    beside->addWidget(outputView_);
    beside->setStretchFactor(0, 1);
    beside->setStretchFactor(1, 1);
    outputView_->hide();
    setTabOrder(errorListBox_, outputView_->input());

    QMenu* tools = findChild<QMenu*>(QStringLiteral("MenuItem3"));
    QAction* item = addMenuItem(tools, "runInWindowMenuItem", QStringLiteral("Run in &Window"),
                                QKeySequence(Qt::CTRL | Qt::Key_F5), &TTMainForm::runInWindowClick);
    // Beside Check Program, the other command that starts the system itself.
    const QList<QAction*> items = tools->actions();
    const qsizetype check = items.indexOf(findChild<QAction*>(QStringLiteral("checkProgramMenuItem")));
    if (check >= 0 && check + 1 < items.size() - 1) {
        tools->removeAction(item);
        tools->insertAction(items[check + 1], item);
    }

    connect(programRun_, &ProgramRun::output, outputView_, [this](const QByteArray& bytes) { outputView_->append(bytes); });
    connect(programRun_, &ProgramRun::runError, this, [this](const Diagnostic& d) { guarded([&] { listRunError(d); }); });
    connect(programRun_, &ProgramRun::finished, this, [this](const RunEnd& end) { guarded([&] { programEnded(end); }); });
    connect(outputView_, &OutputView::lineEntered, this, [this](const QString& line) {
        // The line in the document's encoding, as the program's source is.
        const QByteArray bytes =
            (editWin_->encoding() == TextEncoding::Utf8 ? line.toUtf8() : line.toLatin1()) + '\n';
        outputView_->append(bytes);  // shown where it was typed, as a terminal echoes it
        programRun_->write(bytes);
    });
    connect(outputView_, &OutputView::endInputClicked, this, [this] {
        programRun_->closeInput();
        outputView_->inputEnded();
    });
    connect(outputView_, &OutputView::stopClicked, this, [this] { programRun_->stop(); });
}

bool TTMainForm::programAndSystemSet() {
    if (currentFile().isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No program !  (not saved?)"));
        return false;
    }
    if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No Snobol system has been set up - please see:  Tools | Configure."));
        return false;
    }
    return true;
}

void TTMainForm::runInWindowClick() {
    if (!programAndSystemSet()) return;
    const ProgramArguments arguments = programArguments(currentFile().toStdString(), commandLineTemplate_.toStdString());
    if (!arguments.refusal.empty()) {
        ui_->showMessage(this, QStringLiteral("Run in Window starts the Snobol system without a command shell, and the "
                                              "command line \"%1\" %2, which needs one. Use Run, which runs it in a "
                                              "console window.")
                                   .arg(commandLineTemplate_, QString::fromStdString(arguments.refusal)));
        return;
    }
    if (!okToStopProgram()) return;
    errorListBox_->clear();
    if (!saveToCurrentFile()) return;
    runFile_ = currentFile();
    runErrorsListed_ = 0;
    QStringList list;
    for (const std::string& a : arguments.arguments) list << QString::fromStdString(a);
    outputView_->begin(nameOf(runFile_), editWin_->encoding());
    const int row = std::max(errorListBox_->sizeHintForRow(0), errorListBox_->fontMetrics().height());
    PairSplitter1->showLowerSide(kShownRows * row + 2 * errorListBox_->frameWidth());
    outputView_->input()->setFocus();
    programRun_->start(snobolSystem_, list, document_->folder());
}

bool TTMainForm::okToStopProgram() {
    if (!programRun_ || !programRun_->isRunning()) return true;
    if (ui_->messageDlg(this, QStringLiteral("%1 is still running. Stop it?").arg(nameOf(runFile_)), false) != ResultYes)
        return false;
    programRun_->stop();
    return true;
}

void TTMainForm::listRunError(const Diagnostic& d) {
    if (++runErrorsListed_ > kMaxListed) {
        if (runErrorsListed_ == kMaxListed + 1) errorListBox_->addItem(QStringLiteral("(Further errors are not listed.)"));
        return;
    }
    errorList::addDiagnostic(errorListBox_, d, runFile_, QFileInfo(runFile_).absolutePath());
    if (errorListBox_->currentRow() < 0) errorListBox_->setCurrentRow(0);
}

void TTMainForm::programEnded(const RunEnd& end) {
    const QString how = howItEnded(nameOf(runFile_), end);
    outputView_->end(how);
    explainCarriageReturns();
    if (end.how == RunEnd::FailedToStart)
        ui_->showMessage(this, QStringLiteral("Cannot start the Snobol system \"%1\": %2").arg(snobolSystem_, end.failure));
}

void TTMainForm::explainCarriageReturns() {
    // A system that takes the carriage return for a character of the
    // statement fails a CR LF program on every line: the list says why, as
    // Check Program's does.
    if (runFile_ != currentFile() || document_->lineBreak() != LineBreak::CrLf) return;
    std::vector<Diagnostic> listed;
    for (int row = 0; row < errorListBox_->count(); ++row) {
        const QListWidgetItem* item = errorListBox_->item(row);
        if (!item->data(errorList::LineRole).isValid() || item->data(errorList::OtherFileRole).isValid()) continue;
        listed.push_back({runFile_.toStdString(), item->data(errorList::LineRole).toInt(),
                          item->data(errorList::ColumnRole).toInt(),
                          item->data(errorList::MessageRole).toString().toStdString()});
    }
    if (!listed.empty() && refusesCarriageReturns(listed, runFile_, QFileInfo(runFile_).absolutePath()))
        errorListBox_->insertItem(0, QStringLiteral("The Snobol system does not accept CR LF line breaks: "
                                                    "choose Edit > Line Breaks > Convert to LF, then run again."));
}

}  // namespace travik
