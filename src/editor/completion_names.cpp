#include "editor/completion_names.h"

#include "editor/editor.h"
#include "editor/program_text.h"

namespace travik {

namespace {

constexpr int kPauseMs = 400;

}  // namespace

CompletionNames::CompletionNames(Editor* editor, ProgramText* program, Included included)
    : QObject(editor), editor_(editor), program_(program), included_(std::move(included)) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (active_ && stale_ && !reading_) startReading();
    });
    connect(editor_, &Editor::edited, this, &CompletionNames::textChanged);
    connect(editor_, &Editor::loaded, this, [this] {
        // Another text: nothing of the last one's names holds.
        names_ = std::make_shared<ProgramNames>();
        readOnce_ = false;
        textChanged();
    });
    // Until the next read, the END line moves with the lines edited above it.
    connect(editor_, &Editor::replaced, this, [this](size_t, size_t, size_t, size_t first, size_t oldLines, size_t newLines) {
        if (oldLines == newLines || names_->endLine < 0 || first >= static_cast<size_t>(names_->endLine)) return;
        names_->endLine = std::max(0, names_->endLine + static_cast<int>(newLines) - static_cast<int>(oldLines));
    });
}

void CompletionNames::setActive(bool on) {
    active_ = on;
    if (on && stale_) pause_.start();
    if (!on) pause_.stop();
}

void CompletionNames::textChanged() {
    stale_ = true;
    if (active_) pause_.start();
}

std::shared_ptr<const ProgramNames> CompletionNames::names() {
    // While typing goes on, the names of the last pause do: reading them now
    // would hold up the key that asked.
    if (!readOnce_ && !reading_ && editor_->length() <= kReadAtOnceBytes) {
        program_->readNames();
        finish();
    } else if (stale_ && active_ && !pause_.isActive() && !reading_) {
        pause_.start();
    }
    return names_;
}

void CompletionNames::startReading() {
    reading_ = true;
    emit readingBegun();
    QTimer::singleShot(0, this, &CompletionNames::readSlice);
}

void CompletionNames::readSlice() {
    if (!reading_) return;
    if (!active_) {
        reading_ = false;  // what is read stays read: the next read goes on from there
        return;
    }
    if (program_->readNames(kLinesPerTurn)) finish();
    else QTimer::singleShot(0, this, &CompletionNames::readSlice);
}

void CompletionNames::finish() {
    // Blocks edited while the slices were read are read now: they are few.
    program_->readNames();
    std::vector<std::shared_ptr<const ProgramNames>> parts = program_->namesWithout(editor_->caretByte());
    if (included_) {
        const std::vector<std::shared_ptr<const ProgramNames>> more = included_();
        parts.insert(parts.end(), more.begin(), more.end());
    }
    auto found = std::make_shared<ProgramNames>(mergeProgramNames(parts));
    const size_t end = program_->model().endLine();
    found->endLine = end == ProgramModel::npos ? -1 : static_cast<int>(end);
    names_ = std::move(found);
    stale_ = false;
    readOnce_ = true;
    reading_ = false;
    emit read();
}

}  // namespace travik
