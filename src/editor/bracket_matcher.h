// Shows the bracket that matches the one beside the caret: ( ) and < > of a
// statement, across its continuation lines; brackets inside strings, comment
// and control lines do not count. One that has no partner is shown as such.
#pragma once

#include <QObject>
#include <utility>

namespace travik {

class Editor;

class BracketMatcher : public QObject {
    Q_OBJECT
public:
    explicit BracketMatcher(Editor* editor);
    /// The bracket shown and its partner, byte offsets: (-1, -1) when none is
    /// shown, (bracket, -1) when it has no partner.
    std::pair<long, long> shown() const { return shown_; }
    /// Looks at the caret again (the editor does it after every change and caret move).
    void update();

private:
    void applyLook();
    Editor* editor_;
    std::pair<long, long> shown_{-1, -1};
};

}  // namespace travik
