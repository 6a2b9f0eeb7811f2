// The diagnostics of the error list shown where they are in the text: the
// marks follow what the list holds, Enter on an item goes to the line its
// mark has moved to, and F8 / Shift+F8 go from mark to mark.
#include <QListWidget>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "app/main_window.h"
#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "run/error_list.h"

namespace travik {

namespace {

constexpr int kStatusMs = 5000;

}  // namespace

void TTMainForm::buildDiagnosticMarks() {
    diagnosticMarks_ = new DiagnosticMarks(editWin_);
    // A check that lists a thousand diagnostics lays them out a hundred at a
    // turn of the event loop, so that a key typed meanwhile never waits for all.
    errorListBox_->setLayoutMode(QListView::Batched);
    errorListBox_->setBatchSize(100);
    // Whatever fills or clears the list: the marks follow once it is done.
    marksTimer_ = new QTimer(this);
    marksTimer_->setSingleShot(true);
    marksTimer_->setInterval(0);
    connect(marksTimer_, &QTimer::timeout, this, [this] { guarded([this] { markListedDiagnostics(); }); });
    // The timer alone is told, so that the list emptied as the window goes touches nothing else.
    QAbstractItemModel* model = errorListBox_->model();
    connect(model, &QAbstractItemModel::rowsInserted, marksTimer_, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::rowsRemoved, marksTimer_, qOverload<>(&QTimer::start));
    connect(model, &QAbstractItemModel::modelReset, marksTimer_, qOverload<>(&QTimer::start));

    QMenu* edit = findChild<QMenu*>(QStringLiteral("MenuItem2"));
    addMenuItem(edit, "nextDiagnosticMenuItem", QStringLiteral("Ne&xt Diagnostic"), QKeySequence(Qt::Key_F8),
                &TTMainForm::nextDiagnosticClick);
    addMenuItem(edit, "previousDiagnosticMenuItem", QStringLiteral("Pre&vious Diagnostic"),
                QKeySequence(Qt::SHIFT | Qt::Key_F8), &TTMainForm::previousDiagnosticClick);
}

void TTMainForm::markListedDiagnostics() {
    marksTimer_->stop();
    std::vector<DiagnosticMark> marks;
    for (int row = 0; row < errorListBox_->count(); ++row) {
        const QListWidgetItem* item = errorListBox_->item(row);
        if (!item->data(errorList::LineRole).isValid() || item->data(errorList::OtherFileRole).isValid()) continue;
        QString message = item->data(errorList::MessageRole).toString();
        if (message.isEmpty()) message = item->text();
        const bool warning = message.startsWith(QLatin1String("warning"), Qt::CaseInsensitive);
        marks.push_back({item->data(errorList::LineRole).toInt() - 1, item->data(errorList::ColumnRole).toInt(), warning,
                         message, row});
    }
    diagnosticMarks_->setMarks(std::move(marks));
}

void TTMainForm::nextDiagnosticClick() { goToDiagnostic(true); }

void TTMainForm::previousDiagnosticClick() { goToDiagnostic(false); }

void TTMainForm::goToDiagnostic(bool forward) {
    if (marksTimer_->isActive()) markListedDiagnostics();
    const size_t from = editWin_->caretByte();
    const std::optional<size_t> index = diagnosticMarks_->next(from, forward);
    if (!index) {
        statusBar()->showMessage(QStringLiteral("No errors or warnings are marked in the text."), kStatusMs);
        return;
    }
    editWin_->jumpToByte(diagnosticMarks_->position(*index));
    noteJump(from);
    editWin_->setFocus();
    const DiagnosticMark& mark = diagnosticMarks_->mark(*index);
    // The list shows where in it the diagnostic is; the bar says it for the keyboard.
    if (mark.key >= 0 && mark.key < errorListBox_->count()) errorListBox_->setCurrentRow(mark.key);
    statusBar()->showMessage(mark.message, kStatusMs);
}

}  // namespace travik
