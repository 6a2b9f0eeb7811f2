// Check Program: the SNOBOL system compiles the saved program without running
// it, and its diagnostics fill the error list, from which Enter or a double
// click goes to the line.
#include <QFileInfo>
#include <QListWidget>

#include "app/main_window.h"
#include "app/pair_splitter.h"
#include "editor/editor.h"
#include "run/core/diagnostics.h"
#include "run/error_list.h"
#include "run/snobol_check.h"

namespace travik {

using namespace errorList;

namespace {

constexpr int kShownRows = 6;
constexpr size_t kRawLines = 20;
constexpr size_t kMaxListed = 1000;  // diagnostics listed; a flood of them is counted

QString fromBytes(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

void TTMainForm::buildCheck() {
    check_ = new SnobolCheck(this);
    connect(check_, &SnobolCheck::finished, this,
            [this](const CheckResult& result) { guarded([&] { checkFinished(result); }); });
    // Enter on an item and a double click both activate it.
    connect(errorListBox_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { guarded([&] { errorListBoxActivate(item); }); });
}

void TTMainForm::checkProgramClick() {
    if (currentFile().isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No program !  (not saved?)"));
        return;
    }
    if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("No Snobol system has been set up - please see:  Tools | Configure."));
        return;
    }
    errorListBox_->clear();
    if (!saveToCurrentFile()) return;
    checkedFile_ = currentFile();
    check_->start(snobolSystem_, currentFile(), document_->folder());
}

void TTMainForm::checkFinished(const CheckResult& result) {
    // Another document opened meanwhile: its list is not this check's.
    if (currentFile() != checkedFile_) return;
    errorListBox_->clear();
    if (!result.startFailure.isEmpty() || !result.started) {
        ui_->showMessage(this, QStringLiteral("Cannot start the Snobol system \"%1\": %2")
                                   .arg(snobolSystem_, result.startFailure));
        return;
    }
    const std::string_view output(result.output.constData(), static_cast<size_t>(result.output.size()));
    const QString folder = QFileInfo(checkedFile_).absolutePath();
    const std::vector<Diagnostic> diagnostics = parseDiagnostics(output);
    for (size_t i = 0; i < std::min(diagnostics.size(), kMaxListed); ++i)
        addDiagnostic(errorListBox_, diagnostics[i], checkedFile_, folder);
    if (diagnostics.size() > kMaxListed)
        errorListBox_->addItem(QStringLiteral("(%1 more errors are not listed.)").arg(diagnostics.size() - kMaxListed));
    const bool failed = result.crashed || result.exitCode != 0;
    if (diagnostics.empty() && failed && !result.timedOut) {
        // Nothing recognised: what the system said is shown as it stands.
        const std::vector<std::string> lines = firstOutputLines(output, kRawLines);
        for (const std::string& line : lines) errorListBox_->addItem(fromBytes(line));
        if (lines.empty())
            errorListBox_->addItem(result.crashed
                                       ? QStringLiteral("The check ended abnormally without any output.")
                                       : QStringLiteral("The check ended with exit code %1 without any output.")
                                             .arg(result.exitCode));
    }
    if (result.droppedBytes > 0)
        errorListBox_->addItem(QStringLiteral("(%1 more bytes of output were not read.)").arg(result.droppedBytes));
    if (result.timedOut)
        errorListBox_->addItem(QStringLiteral("The check was stopped after %1 seconds: the Snobol system did not finish.")
                                   .arg(check_->timeLimit() / 1000.0));
    addProgramFindings();  // Travik's own, after the system's
    if (errorListBox_->count() == 0) errorListBox_->addItem(QStringLiteral("Check Program found no errors."));

    const int row = std::max(errorListBox_->sizeHintForRow(0), errorListBox_->fontMetrics().height());
    PairSplitter1->showLowerSide(kShownRows * row + 2 * errorListBox_->frameWidth());
    errorListBox_->setCurrentRow(0);
    if (!diagnostics.empty()) errorListBox_->setFocus();
}

void TTMainForm::errorListBoxActivate(QListWidgetItem* item) {
    if (!item || !item->data(LineRole).isValid()) return;
    const QString otherFile = item->data(OtherFileRole).toString();
    if (!otherFile.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("This error is in the file \"%1\", not in the program being edited.")
                                   .arg(otherFile));
        return;
    }
    const int lines = editWin_->lineCount();
    const int line = std::min(item->data(LineRole).toInt(), std::max(1, lines)) - 1;
    const size_t start = editWin_->lineStartByte(line), end = editWin_->lineEndByte(line);
    const int column = item->data(ColumnRole).toInt();
    const size_t from = editWin_->caretByte();
    if (column > 0) {
        editWin_->setCaretByte(std::min(start + static_cast<size_t>(column - 1), end));
    } else {
        editWin_->setCaretByte(start);
        editWin_->setSelectionBytes(end, start);  // the caret at the start keeps the view at the left
    }
    noteJump(from);
    editWin_->setFocus();
}

}  // namespace travik
