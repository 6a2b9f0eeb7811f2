// The status bar under the editor: the caret's line and column, counted as
// SNOBOL4 counts columns (from 1, a tab reaching the next tab stop), and the
// length of the selection in characters.
#pragma once

#include <QObject>
#include <cstddef>

class QLabel;
class QStatusBar;

namespace travik {

class Editor;

class CaretStatus : public QObject {
    Q_OBJECT
public:
    CaretStatus(Editor* editor, QStatusBar* bar);

    /// "Line 12, Column 5".
    QString positionText() const;
    /// "7 selected", or empty without a selection.
    QString selectionText() const;
    /// Reads the caret and selection again and shows them.
    void update();

private:
    /// Characters of the selection [start, end). A selection that keeps one
    /// end counts only the part that changed.
    size_t selectedCharacters(size_t start, size_t end);

    Editor* editor_;
    QLabel* position_;
    QLabel* selection_;
    struct Counted {
        bool valid = false;
        size_t start = 0, end = 0, characters = 0;
    } counted_;
};

}  // namespace travik
