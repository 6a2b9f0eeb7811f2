// Diagnostics where they are: a mark in the bookmark margin beside each line
// a check reported (a red circle for an error, an amber triangle for a
// warning), the reported column or else the line's statement underlined
// with a squiggle, and the message as a tooltip when the mouse rests on the
// mark or the underline. The marks move with the text as it is edited.
#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace travik {

class Editor;

struct DiagnosticMark {
    int line = 0;      ///< 0-based
    int column = 0;    ///< 1-based byte column; 0 when the diagnostic names none
    bool warning = false;
    QString message;
    int key = -1;      ///< the caller's own (the row of the error list)
};

class DiagnosticMarks : public QObject {
    Q_OBJECT
public:
    explicit DiagnosticMarks(Editor* editor);

    /// Shows these marks in place of the ones shown (lines beyond the text go to its last line).
    void setMarks(std::vector<DiagnosticMark> marks);
    void clear() { setMarks({}); }
    size_t count() const { return marks_.size(); }
    /// A mark as it was given, with the line it has moved to since.
    const DiagnosticMark& mark(size_t index) const { return marks_[index].mark; }
    /// Where a mark's underline starts now.
    size_t position(size_t index);
    /// The line the mark with this key has moved to, if one has it.
    std::optional<int> lineOf(int key) const;
    /// The mark after (or before) byte position from in the text, round the
    /// end; nothing when there are no marks.
    std::optional<size_t> next(size_t from, bool forward);
    /// What the tooltip says at a point of the viewport: the messages of the
    /// marks of a line, for a point in the margin; the mark's under the
    /// mouse, for a point of the text. Empty where no mark is.
    QString toolTipAt(const QPoint& point, QRect* area = nullptr);

    static constexpr int kErrorMarker = 12, kWarningMarker = 13;
    static constexpr int kErrorIndicator = 21, kWarningIndicator = 22;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        DiagnosticMark mark;
        size_t column = 0;  // the underline's offset in the line when it was made
    };
    void applyLook();
    void linesReplaced(size_t first, size_t oldLines, size_t newLines);
    /// The bytes a mark underlines: the name or character at its column, or
    /// the statement of its line without the blanks around it.
    std::pair<size_t, size_t> underline(int line, int column);

    Editor* editor_;
    std::vector<Shown> marks_;
};

}  // namespace travik
