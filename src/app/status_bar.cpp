#include "app/status_bar.h"

#include <QLabel>
#include <QStatusBar>
#include <algorithm>

#include "editor/editor.h"

namespace travik {

CaretStatus::CaretStatus(Editor* editor, QStatusBar* bar)
    : QObject(bar), editor_(editor), position_(new QLabel(bar)), selection_(new QLabel(bar)) {
    position_->setObjectName(QStringLiteral("caretPosition"));
    selection_->setObjectName(QStringLiteral("selectionLength"));
    position_->setContentsMargins(4, 0, 0, 0);
    selection_->setContentsMargins(16, 0, 0, 0);
    bar->addWidget(position_);
    bar->addWidget(selection_);
    bar->setSizeGripEnabled(true);
    // Scintilla tells once per change of the caret, the selection or the text.
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)) update();
    });
    // Counts of the old text are of no use after an edit or a load.
    connect(editor_, &Editor::edited, this, [this] { counted_.valid = false; });
    connect(editor_, &Editor::loaded, this, [this] {
        counted_.valid = false;
        update();
    });
    update();
}

QString CaretStatus::positionText() const { return position_->text(); }

QString CaretStatus::selectionText() const { return selection_->text(); }

void CaretStatus::update() {
    position_->setText(
        QStringLiteral("Line %1, Column %2").arg(editor_->caretLine() + 1).arg(editor_->caretColumn() + 1));
    const auto ranges = editor_->selectionRanges();
    size_t characters = 0;
    if (ranges.size() == 1) {
        characters = selectedCharacters(ranges[0].first, ranges[0].second);
    } else {
        for (const auto& [start, end] : ranges)
            characters += visibleLength(editor_->rangeView(start, end), editor_->encoding());
    }
    selection_->setText(characters ? QStringLiteral("%1 selected").arg(characters) : QString());
    selection_->setVisible(characters != 0);
}

size_t CaretStatus::selectedCharacters(size_t start, size_t end) {
    const TextEncoding encoding = editor_->encoding();
    auto count = [&](size_t from, size_t to) { return visibleLength(editor_->rangeView(from, to), encoding); };
    size_t characters;
    // Moving one end of a long selection (Shift and the arrow keys) counts
    // only the bytes between the old and the new end.
    if (counted_.valid && start == counted_.start) {
        characters = end >= counted_.end ? counted_.characters + count(counted_.end, end)
                                         : counted_.characters - count(end, counted_.end);
    } else if (counted_.valid && end == counted_.end) {
        characters = start <= counted_.start ? counted_.characters + count(start, counted_.start)
                                             : counted_.characters - count(counted_.start, start);
    } else {
        characters = count(start, end);
    }
    counted_ = {true, start, end, characters};
    return characters;
}

}  // namespace travik
