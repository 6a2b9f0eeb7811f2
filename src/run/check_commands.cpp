// Check Program: the SNOBOL system compiles the saved program without running
// it, and its diagnostics fill the error list, from which Enter or a double
// click goes to the line.
#include <QFileInfo>
#include <QListWidget>

#include "app/main_window.h"
#include "app/pair_splitter.h"
#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "run/core/diagnostics.h"
#include "run/core/line_shift.h"
#include "run/error_list.h"
#include "run/snobol_check.h"

namespace travik {

using namespace errorList;

namespace {

constexpr int kShownRows = 6;
constexpr size_t kRawLines = 20;   // lines of output shown as they stand
constexpr size_t kRawBytes = 200;  // of each
constexpr size_t kMaxListed = 1000;  // diagnostics listed; a flood of them is counted

QString fromBytes(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string_view bytesOf(const QByteArray& bytes) { return {bytes.constData(), static_cast<size_t>(bytes.size())}; }

// Lines of output as items that name no place; a flood of them is counted.
void addLines(QListWidget* list, const std::vector<std::string>& lines) {
    for (size_t i = 0; i < std::min(lines.size(), kRawLines); ++i) {
        const std::string_view line(lines[i]);
        list->addItem(fromBytes(line.substr(0, std::min(line.size(), kRawBytes))));
    }
    if (lines.size() > kRawLines) list->addItem(QStringLiteral("(%1 more lines are not listed.)").arg(lines.size() - kRawLines));
}

}  // namespace

void TTMainForm::buildCheck() {
    check_ = new SnobolCheck(this);
    // Typing on while the system compiles moves the lines it will name.
    checkShift_ = std::make_unique<LineShift>();
    connect(editWin_, &Editor::replaced, this, [this](size_t, size_t, size_t, size_t first, size_t oldLines, size_t newLines) {
        if (check_->isRunning()) checkShift_->replaced(first, oldLines, newLines);
    });
    connect(check_, &SnobolCheck::finished, this,
            [this](const CheckResult& result) { guarded([&] { checkFinished(result); }); });
    // Enter on an item and a double click both activate it.
    connect(errorListBox_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { guarded([&] { errorListBoxActivate(item); }); });
}

void TTMainForm::checkProgramClick() {
    if (!programAndSystemSet()) return;
    errorListBox_->clear();
    if (!saveToCurrentFile()) return;
    checkedFile_ = currentFile();
    checkShift_->clear();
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
    CheckReport report = readCheckOutput(bytesOf(result.output), bytesOf(result.errorOutput));
    const QString folder = QFileInfo(checkedFile_).absolutePath();
    if (!checkShift_->empty())
        for (Diagnostic& d : report.diagnostics)
            if (d.line > 0 && isSource(fromBytes(d.file), checkedFile_, folder))
                d.line = static_cast<int>(checkShift_->map(static_cast<size_t>(d.line - 1))) + 1;
    checkShift_->clear();
    listCheckReport(report, result, checkedFile_, folder, check_->timeLimit(), true);
    addProgramFindings();  // Travik's own, after the system's
    if (errorListBox_->count() == 0) errorListBox_->addItem(QStringLiteral("Check Program found no errors."));

    markListedDiagnostics();

    const int row = std::max(errorListBox_->sizeHintForRow(0), errorListBox_->fontMetrics().height());
    PairSplitter1->showLowerSide(kShownRows * row + 2 * errorListBox_->frameWidth());
    errorListBox_->setCurrentRow(0);
    if (!report.diagnostics.empty()) errorListBox_->setFocus();
}

void TTMainForm::listCheckReport(const CheckReport& report, const CheckResult& result, const QString& source,
                                 const QString& folder, int timeLimitMs, bool fromFile) {
    const std::vector<Diagnostic>& diagnostics = report.diagnostics;
    for (size_t i = 0; i < std::min(diagnostics.size(), kMaxListed); ++i)
        addDiagnostic(errorListBox_, diagnostics[i], source, folder);
    if (diagnostics.size() > kMaxListed)
        errorListBox_->addItem(QStringLiteral("(%1 more errors are not listed.)").arg(diagnostics.size() - kMaxListed));
    if (!diagnostics.empty()) {
        // Errors the system names no place for ("No END statement found").
        addLines(errorListBox_, report.messages);
        if (fromFile && document_->lineBreak() == LineBreak::CrLf && refusesCarriageReturns(diagnostics, source, folder))
            errorListBox_->insertItem(0, QStringLiteral("The Snobol system does not accept CR LF line breaks: "
                                                        "choose Edit > Line Breaks > Convert to LF, then check again."));
    } else if (result.exitCode != 0 && !result.timedOut) {
        // Nothing recognised, and the system says it failed: what it said is
        // shown as it stands. The exit status alone decides nothing: SPITBOL
        // ends every compile-only run with 231.
        addLines(errorListBox_, report.messages.empty() ? report.otherLines : report.messages);
    }
    if (result.crashed && !result.timedOut)
        errorListBox_->addItem(errorListBox_->count() ? QStringLiteral("The check ended abnormally.")
                                                      : QStringLiteral("The check ended abnormally without any output."));
    if (!result.readFailure.isEmpty())
        errorListBox_->addItem(QStringLiteral("The output of the Snobol system could not be read: %1").arg(result.readFailure));
    if (result.droppedBytes > 0)
        errorListBox_->addItem(QStringLiteral("(%1 more bytes of output were not read.)").arg(result.droppedBytes));
    if (result.timedOut)
        errorListBox_->addItem(QStringLiteral("The check was stopped after %1 seconds: the Snobol system did not finish.")
                                   .arg(timeLimitMs / 1000.0));
}

bool TTMainForm::refusesCarriageReturns(const std::vector<Diagnostic>& diagnostics, const QString& source,
                                        const QString& folder) {
    std::vector<Diagnostic> inSource;
    for (const Diagnostic& d : diagnostics)
        if (isSource(fromBytes(d.file), source, folder)) inSource.push_back(d);
    const int lines = editWin_->lineCount();
    return complainsOfCarriageReturns(inSource, [&](int line) -> long {
        if (line < 1 || line > lines) return -1;
        return static_cast<long>(editWin_->lineEndByte(line - 1) - editWin_->lineStartByte(line - 1));
    });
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
    int line = std::min(item->data(LineRole).toInt(), std::max(1, lines)) - 1;
    // Where its mark has moved to, when edits moved it.
    if (const std::optional<int> marked = diagnosticMarks_->lineOf(errorListBox_->row(item)))
        line = std::min(*marked, std::max(1, lines) - 1);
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
