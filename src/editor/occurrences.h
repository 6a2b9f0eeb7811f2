// Marks the name under the caret wherever it stands in view as a name: not
// inside a literal or a comment, not as part of another name, with case
// folded as the systems fold names. The marks go when the caret leaves the
// name. Off unless turned on.
#pragma once

#include <QObject>
#include <utility>
#include <vector>

namespace travik {

class Editor;
class ProgramText;

class Occurrences : public QObject {
    Q_OBJECT
public:
    Occurrences(Editor* editor, ProgramText* program);
    bool isOn() const { return on_; }
    void setOn(bool on);
    /// The byte ranges marked now, in order.
    const std::vector<std::pair<size_t, size_t>>& marked() const { return marked_; }
    /// Looks at the caret and the lines in view again (the editor asks after
    /// every change, caret move and scroll).
    void update();

    static constexpr int kIndicator = 20;

private:
    void applyLook();
    void clear();

    Editor* editor_;
    ProgramText* program_;
    bool on_ = false;
    std::vector<std::pair<size_t, size_t>> marked_;
};

}  // namespace travik
