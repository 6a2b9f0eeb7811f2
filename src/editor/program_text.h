// The program model of the editor's text, kept current as the text changes:
// each edit marks the lines it touched, and the model reads only those again
// when it is next asked. Until something asks, nothing is read or kept.
#pragma once

#include <QObject>
#include <memory>

#include "language/program_model.h"

namespace travik {

class Editor;

class ProgramText : public QObject {
    Q_OBJECT
public:
    explicit ProgramText(Editor* editor);
    ~ProgramText() override;

    /// The model, up to date: the first call reads the whole text, later
    /// ones what changed since.
    const ProgramModel& model();
    /// The editor's text as the model reads it.
    ProgramModel::Text& text();
    /// What the text says of the name at a byte position.
    ProgramModel::Reference referenceAt(size_t position);
    /// Whether the model is kept (something asked for it since the last load).
    bool isActive() const { return active_; }
    /// Reads about maxLines more lines, first of the model, then of its
    /// blocks' names for completion; true once both are complete.
    bool readNames(size_t maxLines = ProgramModel::npos);
    /// Those names, block by block, with the word that holds or touches byte
    /// position left out (the word being typed).
    std::vector<std::shared_ptr<const ProgramNames>> namesWithout(size_t position);

private:
    class EditorText;
    Editor* editor_;
    std::unique_ptr<EditorText> text_;
    ProgramModel model_;
    bool active_ = false;
};

}  // namespace travik
