// Travik's own findings of a program: gotos to labels that are defined
// nowhere, labels defined twice, functions without their entry label, and
// includes that are not found. Check Program adds them after the system's
// diagnostics; Tools > Find Undefined Labels lists them without a system.
#include <QFileInfo>
#include <QListWidget>

#include "app/main_window.h"
#include "app/pair_splitter.h"
#include "run/core/diagnostics.h"
#include "run/error_list.h"

namespace travik {

namespace {

constexpr size_t kMaxListed = 1000;
constexpr int kShownRows = 6;

}  // namespace

size_t TTMainForm::addProgramFindings() {
    const ProgramFiles program = programFiles();
    const std::vector<ProgramFinding> findings = program.findings();
    const QString folder = currentFile().isEmpty() ? QString() : QFileInfo(currentFile()).absolutePath();
    for (size_t i = 0; i < std::min(findings.size(), kMaxListed); ++i) {
        const ProgramFinding& f = findings[i];
        const Diagnostic d{program.files()[f.place.file].path, static_cast<int>(f.place.line + 1),
                           static_cast<int>(f.place.column + 1), f.message};
        errorList::addDiagnostic(errorListBox_, d, currentFile(), folder);
    }
    if (findings.size() > kMaxListed)
        errorListBox_->addItem(QStringLiteral("(%1 more findings are not listed.)").arg(findings.size() - kMaxListed));
    return findings.size();
}

void TTMainForm::findUndefinedLabelsClick() {
    errorListBox_->clear();
    const size_t found = addProgramFindings();
    if (found == 0) {
        const ProgramFiles program = programFiles();
        errorListBox_->addItem(program.hasEnd()
                                   ? QStringLiteral("Find Undefined Labels found nothing to report.")
                                   : QStringLiteral("The program has no END statement: its gotos were not judged."));
    }
    markListedDiagnostics();
    const int row = std::max(errorListBox_->sizeHintForRow(0), errorListBox_->fontMetrics().height());
    PairSplitter1->showLowerSide(kShownRows * row + 2 * errorListBox_->frameWidth());
    errorListBox_->setCurrentRow(0);
    if (found > 0) errorListBox_->setFocus();
}

}  // namespace travik
