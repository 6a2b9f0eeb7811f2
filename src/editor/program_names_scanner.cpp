#include "editor/program_names_scanner.h"

#include <string>

#include "editor/editor.h"

namespace travik {

namespace {

constexpr int kPauseMs = 400;

}  // namespace

ProgramNamesScanner::ProgramNamesScanner(Editor* editor) : QObject(editor), editor_(editor) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPauseMs);
    connect(&pause_, &QTimer::timeout, this, [this] {
        if (!active_ || !stale_) return;
        if (editor_->length() <= kScanInPlaceBytes) scanNow();
        else startBackgroundScan();
    });
    connect(editor_, &Editor::edited, this, &ProgramNamesScanner::textChanged);
    connect(editor_, &Editor::loaded, this, [this] {
        // Another text: nothing of the last one's names holds.
        ++generation_;
        names_ = std::make_shared<ProgramNames>();
        scannedOnce_ = false;
        textChanged();
    });
    connect(editor_, &QsciScintillaBase::SCN_MODIFIED, this, &ProgramNamesScanner::onModified);
}

ProgramNamesScanner::~ProgramNamesScanner() {
    closing_ = true;
    if (background_.valid()) background_.wait();
}

void ProgramNamesScanner::setActive(bool on) {
    active_ = on;
    if (on && stale_) pause_.start();
    if (!on) pause_.stop();
}

void ProgramNamesScanner::textChanged() {
    ++editVersion_;
    stale_ = true;
    if (active_) pause_.start();
}

void ProgramNamesScanner::onModified(int position, int type, const char*, int, int linesAdded, int, int, int, int,
                                     int) {
    // Until the next scan, the END line moves with the lines edited above it.
    if (!(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) || linesAdded == 0)
        return;
    if (names_->endLine >= 0 && editor_->lineAt(static_cast<size_t>(position)) < names_->endLine)
        names_->endLine = std::max(0, names_->endLine + linesAdded);
}

std::shared_ptr<const ProgramNames> ProgramNamesScanner::names() {
    // While typing goes on, the names of the last pause do: a scan now would
    // hold up the key that asked. A large text is first read after a pause.
    if (!scannedOnce_ && editor_->length() <= kScanInPlaceBytes) scanNow();
    else if (stale_ && active_ && !pause_.isActive() && !copy_) pause_.start();
    return names_;
}

void ProgramNamesScanner::scanNow() {
    std::string text;
    const auto [before, after] = editor_->textPieces();
    text.reserve(before.size() + after.size());
    text.append(before).append(after);
    names_ = std::make_shared<ProgramNames>(scanProgramNames(text, editor_->caretByte()));
    stale_ = false;
    scannedOnce_ = true;
    emit scanned();
}

void ProgramNamesScanner::startBackgroundScan() {
    if (copy_) return;  // a copy is being made
    if (background_.valid()) {
        // One scan at a time; the one running is followed by another.
        if (background_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            again_ = true;
            return;
        }
        background_.get();
    }
    // The text is copied a slice at a time, each in a turn of the event loop
    // of its own, so that a key pressed meanwhile waits for one slice at most.
    copy_ = std::make_shared<std::string>();
    copy_->reserve(editor_->length());
    copyVersion_ = editVersion_;
    copyGeneration_ = generation_;
    emit copyBegun();
    QTimer::singleShot(0, this, &ProgramNamesScanner::copySlice);
}

void ProgramNamesScanner::copySlice() {
    if (!copy_) return;
    if (editVersion_ != copyVersion_ || generation_ != copyGeneration_) {
        // Typing went on: the copy waits for the next pause.
        copy_.reset();
        stale_ = true;
        if (active_) pause_.start();
        return;
    }
    const auto [before, after] = editor_->textPieces();
    const size_t length = before.size() + after.size();
    const size_t from = copy_->size(), to = std::min(length, from + kCopySliceBytes);
    if (from < before.size()) copy_->append(before.substr(from, std::min(to, before.size()) - from));
    if (to > before.size()) {
        const size_t start = std::max(from, before.size()) - before.size();
        copy_->append(after.substr(start, to - before.size() - start));
    }
    if (copy_->size() < length) {
        QTimer::singleShot(0, this, &ProgramNamesScanner::copySlice);
        return;
    }
    std::shared_ptr<std::string> text = std::move(copy_);
    const size_t caret = editor_->caretByte();
    const unsigned generation = generation_;
    stale_ = false;
    again_ = false;
    background_ = std::async(std::launch::async, [this, text, caret, generation] {
        auto found = std::make_shared<ProgramNames>(scanProgramNames(*text, caret));
        text->clear();
        text->shrink_to_fit();
        if (closing_) return;
        // Handed to the window's thread; dropped there if this scanner has gone.
        QMetaObject::invokeMethod(
            this,
            [this, found, generation] {
                if (background_.valid()) background_.get();
                if (generation != generation_) {  // the scan was of a text since replaced
                    stale_ = true;
                    if (active_) pause_.start();
                    return;
                }
                names_ = found;
                scannedOnce_ = true;
                emit scanned();
                if (again_ || stale_) {
                    stale_ = true;
                    if (active_) pause_.start();
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace travik
