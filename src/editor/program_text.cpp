#include "editor/program_text.h"

#include "editor/editor.h"

namespace travik {

class ProgramText::EditorText : public ProgramModel::Text {
public:
    explicit EditorText(Editor* editor) : editor_(editor) {}
    // The editor has a line even when empty, as its edits count them.
    size_t lineCount() override { return static_cast<size_t>(std::max(1, editor_->lineCount())); }
    std::string_view lines(size_t first, size_t end) override {
        const size_t start = editor_->lineStartByte(static_cast<int>(first));
        const size_t stop = end >= lineCount() ? editor_->length() : editor_->lineStartByte(static_cast<int>(end));
        return editor_->rangeView(start, stop);
    }

private:
    Editor* editor_;
};

ProgramText::ProgramText(Editor* editor) : QObject(editor), editor_(editor), text_(std::make_unique<EditorText>(editor)) {
    connect(editor_, &Editor::replaced, this, [this](size_t, size_t, size_t, size_t first, size_t oldLines, size_t newLines) {
        if (active_) model_.replaceLines(first, oldLines, newLines);
    });
    // A new text: the model is read afresh when next asked for.
    connect(editor_, &Editor::loaded, this, [this] {
        active_ = false;
        model_ = ProgramModel();
    });
}

ProgramText::~ProgramText() = default;

const ProgramModel& ProgramText::model() {
    if (!active_) {
        active_ = true;
        model_.reset(text_->lineCount());
    }
    model_.update(*text_);
    return model_;
}

ProgramModel::Text& ProgramText::text() { return *text_; }

bool ProgramText::readNames(size_t maxLines) {
    if (!active_) {
        active_ = true;
        model_.reset(text_->lineCount());
    }
    return model_.update(*text_, maxLines) && model_.readNames(*text_, maxLines);
}

std::vector<std::shared_ptr<const ProgramNames>> ProgramText::namesWithout(size_t position) {
    model();
    const int line = editor_->lineAt(position);
    return model_.namesWithout(*text_, static_cast<size_t>(line), position - editor_->lineStartByte(line));
}

ProgramModel::Reference ProgramText::referenceAt(size_t position) {
    const ProgramModel& m = model();
    const int line = static_cast<int>(editor_->lineAt(position));
    return m.referenceAt(*text_, static_cast<size_t>(line), position - editor_->lineStartByte(line));
}

}  // namespace travik
