#include "editor/diagnostic_marks.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "editor/editor.h"
#include "language/completion.h"

namespace travik {

namespace {

using B = QsciScintillaBase;

constexpr int bgr(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr QRgb kErrorColour = qRgb(210, 30, 30);
constexpr QRgb kWarningColour = qRgb(230, 160, 0);

// The error mark: a red disc with a white cross; the warning mark: an amber
// triangle with a dark "!". As tall as a line, so both read at any text size.
QImage markImage(bool warning, int height) {
    const int h = std::max(height, 8);
    const int w = h;
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = h * 0.8, left = (w - size) / 2.0, top = (h - size) / 2.0;
    if (!warning) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(kErrorColour));
        painter.drawEllipse(QRectF(left, top, size, size));
        QPen cross(Qt::white, std::max(1.5, size / 7.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(cross);
        const double in = size * 0.3;
        painter.drawLine(QPointF(left + in, top + in), QPointF(left + size - in, top + size - in));
        painter.drawLine(QPointF(left + size - in, top + in), QPointF(left + in, top + size - in));
    } else {
        QPainterPath triangle;
        triangle.moveTo(w / 2.0, top);
        triangle.lineTo(left + size, top + size);
        triangle.lineTo(left, top + size);
        triangle.closeSubpath();
        painter.fillPath(triangle, QColor(kWarningColour));
        QPen mark(QColor(40, 30, 0), std::max(1.5, size / 8.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(mark);
        const double x = w / 2.0;
        painter.drawLine(QPointF(x, top + size * 0.38), QPointF(x, top + size * 0.68));
        painter.drawPoint(QPointF(x, top + size * 0.84));
    }
    return image;
}

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

DiagnosticMarks::DiagnosticMarks(Editor* editor) : QObject(editor), editor_(editor) {
    applyLook();
    connect(editor_, &Editor::stylesReset, this, &DiagnosticMarks::applyLook);
    connect(editor_, &Editor::replaced, this,
            [this](size_t, size_t, size_t, size_t first, size_t oldLines, size_t newLines) {
                if ((oldLines > 1 || newLines > 1) && !marks_.empty()) linesReplaced(first, oldLines, newLines);
            });
    // A new text: the marks of the last one went with it.
    connect(editor_, &Editor::loaded, this, [this] { marks_.clear(); });
    editor_->viewport()->installEventFilter(this);
}

void DiagnosticMarks::applyLook() {
    Editor& e = *editor_;
    const int height = static_cast<int>(e.send(B::SCI_TEXTHEIGHT, 0));
    for (const bool warning : {false, true}) {
        const QImage image = markImage(warning, height);
        e.send(B::SCI_RGBAIMAGESETWIDTH, static_cast<uintptr_t>(image.width()));
        e.send(B::SCI_RGBAIMAGESETHEIGHT, static_cast<uintptr_t>(image.height()));
        e.send(B::SCI_MARKERDEFINERGBAIMAGE, warning ? kWarningMarker : kErrorMarker, &image);
    }
    // In the bookmark margin: a gutter without diagnostics looks as it always did.
    const intptr_t mask = e.send(B::SCI_GETMARGINMASKN, Editor::kBookmarkMargin);
    e.send(B::SCI_SETMARGINMASKN, Editor::kBookmarkMargin, mask | (1 << kErrorMarker) | (1 << kWarningMarker));
    for (const bool warning : {false, true}) {
        const int indicator = warning ? kWarningIndicator : kErrorIndicator;
        const QRgb c = warning ? kWarningColour : kErrorColour;
        e.send(B::SCI_INDICSETSTYLE, indicator, B::INDIC_SQUIGGLEPIXMAP);
        e.send(B::SCI_INDICSETFORE, indicator, bgr(qRed(c), qGreen(c), qBlue(c)));
    }
}

std::pair<size_t, size_t> DiagnosticMarks::underline(int line, int column) {
    const size_t start = editor_->lineStartByte(line), end = editor_->lineEndByte(line);
    const std::string_view text = editor_->rangeView(start, end);
    if (text.empty()) return {start, start};
    if (column > 0) {
        size_t from = std::min(static_cast<size_t>(column - 1), text.size() - 1);
        while (from > 0 && isContinuationByte(text[from])) --from;
        size_t to = from + 1;
        if (isSnobolNameChar(text[from])) {
            while (from > 0 && isSnobolNameChar(text[from - 1])) --from;
            while (to < text.size() && isSnobolNameChar(text[to])) ++to;
        } else {
            while (to < text.size() && isContinuationByte(text[to])) ++to;
        }
        return {start + from, start + to};
    }
    size_t from = 0, to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t')) ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t')) --to;
    return {start + from, start + to};
}

void DiagnosticMarks::setMarks(std::vector<DiagnosticMark> marks) {
    Editor& e = *editor_;
    e.send(B::SCI_MARKERDELETEALL, kErrorMarker);
    e.send(B::SCI_MARKERDELETEALL, kWarningMarker);
    const size_t length = e.length();
    for (const int indicator : {kErrorIndicator, kWarningIndicator}) {
        e.send(B::SCI_SETINDICATORCURRENT, indicator);
        e.send(B::SCI_INDICATORCLEARRANGE, 0, static_cast<intptr_t>(length));
    }
    marks_.clear();
    const int lines = e.lineCount();
    if (lines == 0) return;
    marks_.reserve(marks.size());
    for (DiagnosticMark& m : marks) {
        m.line = std::clamp(m.line, 0, lines - 1);
        const auto [from, to] = underline(m.line, m.column);
        e.send(B::SCI_MARKERADD, static_cast<uintptr_t>(m.line), m.warning ? kWarningMarker : kErrorMarker);
        if (to > from) {
            // The value names the mark, for the tooltip and for going to it.
            e.send(B::SCI_SETINDICATORCURRENT, m.warning ? kWarningIndicator : kErrorIndicator);
            e.send(B::SCI_SETINDICATORVALUE, static_cast<uintptr_t>(marks_.size() + 1));
            e.send(B::SCI_INDICATORFILLRANGE, from, static_cast<intptr_t>(to - from));
        }
        const size_t column = from - e.lineStartByte(m.line);
        marks_.push_back({std::move(m), column});
    }
}

void DiagnosticMarks::linesReplaced(size_t first, size_t oldLines, size_t newLines) {
    // Lines after the edit move by the lines it added; a mark on one of the
    // lines it replaced goes with its underline, which Scintilla keeps on the
    // text it marks (Enter at the start of the line moves it down, for one).
    Editor& e = *editor_;
    const size_t newEnd = first + newLines;
    std::vector<size_t> within;
    for (size_t i = 0; i < marks_.size(); ++i) {
        auto line = static_cast<size_t>(marks_[i].mark.line);
        if (line < first) continue;
        if (line >= first + oldLines) marks_[i].mark.line = static_cast<int>(line - oldLines + newLines);
        else within.push_back(i);
    }
    if (within.empty()) return;
    std::vector<int> underlined(marks_.size(), -1);
    const size_t from = e.lineStartByte(static_cast<int>(first));
    const size_t to = e.lineEndByte(static_cast<int>(newEnd - 1));
    for (const int indicator : {kErrorIndicator, kWarningIndicator}) {
        for (size_t at = from; at < to;) {
            const auto value = static_cast<size_t>(e.send(B::SCI_INDICATORVALUEAT, indicator, static_cast<intptr_t>(at)));
            if (value > 0 && value <= marks_.size() && underlined[value - 1] < 0) underlined[value - 1] = e.lineAt(at);
            const auto next = static_cast<size_t>(e.send(B::SCI_INDICATOREND, indicator, static_cast<intptr_t>(at)));
            if (next <= at) break;
            at = next;
        }
    }
    for (const size_t i : within) {
        const auto line = static_cast<size_t>(marks_[i].mark.line);
        marks_[i].mark.line = underlined[i] >= 0 ? underlined[i]
                                                 : static_cast<int>(first + std::min(line - first, newLines - 1));
    }
    // Scintilla put the margin marks of those lines where it chose: they go where the marks are.
    const int mask = (1 << kErrorMarker) | (1 << kWarningMarker);
    for (auto line = e.send(B::SCI_MARKERNEXT, first, mask); line >= 0 && static_cast<size_t>(line) < newEnd;
         line = e.send(B::SCI_MARKERNEXT, line + 1, mask)) {
        e.send(B::SCI_MARKERDELETE, static_cast<uintptr_t>(line), kErrorMarker);
        e.send(B::SCI_MARKERDELETE, static_cast<uintptr_t>(line), kWarningMarker);
    }
    for (const Shown& s : marks_) {
        const auto line = static_cast<size_t>(s.mark.line);
        if (line >= first && line < newEnd)
            e.send(B::SCI_MARKERADD, line, s.mark.warning ? kWarningMarker : kErrorMarker);
    }
}

size_t DiagnosticMarks::position(size_t index) {
    Editor& e = *editor_;
    const Shown& s = marks_[index];
    const int lines = e.lineCount();
    const int line = std::clamp(s.mark.line, 0, std::max(0, lines - 1));
    const size_t start = e.lineStartByte(line), end = e.lineEndByte(line);
    // The underline where the mark's own is still on its line.
    const int indicator = s.mark.warning ? kWarningIndicator : kErrorIndicator;
    for (size_t at = start; at < end;) {
        if (static_cast<size_t>(e.send(B::SCI_INDICATORVALUEAT, indicator, static_cast<intptr_t>(at))) == index + 1)
            return at;
        const auto next = static_cast<size_t>(e.send(B::SCI_INDICATOREND, indicator, static_cast<intptr_t>(at)));
        if (next <= at) break;
        at = next;
    }
    return std::min(start + s.column, end);
}

std::optional<int> DiagnosticMarks::lineOf(int key) const {
    for (const Shown& s : marks_)
        if (s.mark.key == key) return s.mark.line;
    return std::nullopt;
}

std::optional<size_t> DiagnosticMarks::next(size_t from, bool forward) {
    if (marks_.empty()) return std::nullopt;
    std::optional<size_t> best, wrap;
    size_t bestAt = 0, wrapAt = 0;
    for (size_t i = 0; i < marks_.size(); ++i) {
        const size_t at = position(i);
        const bool beyond = forward ? at > from : at < from;
        if (beyond && (!best || (forward ? at < bestAt : at > bestAt))) {
            best = i;
            bestAt = at;
        }
        // Round the end: the first of the text going forward, the last going back.
        if (!wrap || (forward ? at < wrapAt : at > wrapAt)) {
            wrap = i;
            wrapAt = at;
        }
    }
    return best ? best : wrap;
}

QString DiagnosticMarks::toolTipAt(const QPoint& point, QRect* area) {
    if (marks_.empty()) return {};
    Editor& e = *editor_;
    int marginsWidth = 0;
    for (int m = 0; m < static_cast<int>(e.send(B::SCI_GETMARGINS)); ++m)
        marginsWidth += static_cast<int>(e.send(B::SCI_GETMARGINWIDTHN, static_cast<uintptr_t>(m)));
    const int rowHeight = std::max(1, static_cast<int>(e.send(B::SCI_TEXTHEIGHT, 0)));
    QStringList messages;
    if (point.x() < marginsWidth) {
        const auto visible = e.send(B::SCI_GETFIRSTVISIBLELINE) + point.y() / rowHeight;
        const int line = static_cast<int>(e.send(B::SCI_DOCLINEFROMVISIBLE, static_cast<uintptr_t>(visible)));
        if (point.y() < 0 || line >= e.lineCount() || e.send(B::SCI_VISIBLEFROMDOCLINE, line) != visible) return {};
        for (const Shown& s : marks_)
            if (s.mark.line == line) messages << s.mark.message;
        if (area) *area = QRect(0, point.y() - point.y() % rowHeight, marginsWidth, rowHeight);
        return messages.join(QLatin1Char('\n'));
    }
    const intptr_t at = e.send(B::SCI_CHARPOSITIONFROMPOINTCLOSE, point.x(), point.y());
    if (at < 0) return {};
    for (const int indicator : {kErrorIndicator, kWarningIndicator}) {
        const auto value = static_cast<size_t>(e.send(B::SCI_INDICATORVALUEAT, indicator, at));
        if (value == 0 || value > marks_.size()) continue;
        messages << marks_[value - 1].mark.message;
        if (area) {
            const auto from = e.send(B::SCI_INDICATORSTART, indicator, at), to = e.send(B::SCI_INDICATOREND, indicator, at);
            const QRect a = e.characterRect(static_cast<size_t>(from)), b = e.characterRect(static_cast<size_t>(to));
            *area = QRect(QPoint(a.left(), a.top()), QPoint(std::max(a.left(), b.left()), a.bottom()));
        }
    }
    return messages.join(QLatin1Char('\n'));
}

bool DiagnosticMarks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || marks_.empty()) return false;
    auto* help = static_cast<QHelpEvent*>(event);
    QRect area;
    const QString text = toolTipAt(help->pos(), &area);
    if (text.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(help->globalPos(), text, static_cast<QWidget*>(watched), area);
    return true;
}

}  // namespace travik
