#include "editor/syntax_colouring.h"

#include <algorithm>

#include "editor/editor.h"

namespace travik {

namespace {

// Colours that read well on white, by style.
QColor colourOf(SnobolStyle style) {
    switch (style) {
    case SnobolStyle::Comment: return QColor(0, 128, 0);
    case SnobolStyle::Control: return QColor(128, 64, 0);
    case SnobolStyle::Continuation: return QColor(128, 128, 128);
    case SnobolStyle::Label:
    case SnobolStyle::GotoLabel:
    case SnobolStyle::End: return QColor(0, 0, 160);
    case SnobolStyle::String: return QColor(163, 21, 21);
    case SnobolStyle::Number: return QColor(0, 128, 128);
    case SnobolStyle::Keyword: return QColor(160, 0, 160);
    case SnobolStyle::Builtin: return QColor(0, 64, 224);
    case SnobolStyle::Goto: return QColor(192, 80, 0);
    case SnobolStyle::Default:
    case SnobolStyle::Data: break;
    }
    return QColor(0, 0, 0);
}

}  // namespace

SnobolQsciLexer::SnobolQsciLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString SnobolQsciLexer::description(int style) const {
    static const char* const names[kSnobolStyleCount] = {"Default", "Comment",  "Control line", "Continuation",
                                                         "Label",   "String",   "Number",       "Keyword",
                                                         "Built-in", "Goto",    "Goto label",   "END",
                                                         "Data"};
    return style >= 0 && style < kSnobolStyleCount ? QString::fromLatin1(names[style]) : QString();
}

QColor SnobolQsciLexer::defaultColor(int style) const {
    return style >= 0 && style < kSnobolStyleCount ? colourOf(static_cast<SnobolStyle>(style)) : QColor(0, 0, 0);
}

namespace {

using Base = QsciScintillaBase;
constexpr long kFarAhead = 5000;      // lines beyond the styled end that are skipped rather than styled
constexpr long kBeforeShown = 100;    // lines styled before the first shown one after a skip
constexpr long kStatementLines = 200; // how far back a statement's start is looked for

bool isStatementStart(char first) { return first != '+' && first != '.' && first != '*' && first != '-'; }

}  // namespace

intptr_t SnobolQsciLexer::send(unsigned msg, uintptr_t w, intptr_t l) const {
    const QsciScintilla* e = editor();
    if (e != directEditor_) {
        directEditor_ = e;
        direct_ = reinterpret_cast<DirectFunction>(e->SendScintillaPtrResult(Base::SCI_GETDIRECTFUNCTION));
        directPointer_ = e->SendScintillaPtrResult(Base::SCI_GETDIRECTPOINTER);
    }
    return direct_(directPointer_, msg, w, l);
}

long SnobolQsciLexer::lineStart(long line) const {
    return send(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

void SnobolQsciLexer::reconcileGap() {
    if (gapFirst_ < 0) return;
    // An edit at p leaves every line before p's line as it was and moves the
    // styled end to p or before: the gap ends there at the latest.
    const long styledLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(send(Base::SCI_GETENDSTYLED)));
    gapEnd_ = std::min(gapEnd_, styledLine);
    if (gapEnd_ <= gapFirst_) gapFirst_ = gapEnd_ = -1;
    keepEndScanInGap();
}

void SnobolQsciLexer::keepEndScanInGap() {
    if (gapFirst_ < 0) {
        endScan_ = EndScan();
        islands_.clear();
        return;
    }
    endScan_.scannedTo = std::min(endScan_.scannedTo, gapEnd_);
    if (endScan_.endLine >= gapEnd_) endScan_.endLine = -1;
    while (!islands_.empty() && islands_.back().first >= gapEnd_) islands_.pop_back();
    if (!islands_.empty()) islands_.back().second = std::min(islands_.back().second, gapEnd_ - 1);
}

bool SnobolQsciLexer::gapHasEndBefore(long line) {
    EndScan& scan = endScan_;
    if (scan.scannedTo < gapFirst_) scan = {gapFirst_, -1};
    if (scan.endLine >= 0) return scan.endLine < line;
    if (scan.scannedTo >= line) return false;
    // The lines not looked at yet, up to line, for the first END line.
    const long scanStart = lineStart(scan.scannedTo), scanEnd = lineStart(line);
    scan.scannedTo = line;
    if (scanEnd <= scanStart) return false;
    const auto size = static_cast<size_t>(scanEnd - scanStart);
    const std::string_view text(reinterpret_cast<const char*>(send(Base::SCI_GETRANGEPOINTER,
                                                                   static_cast<unsigned long>(scanStart),
                                                                   static_cast<long>(size))),
                                size);
    const size_t end = findSnobolEndLine(text);
    if (end != std::string_view::npos) {
        scan.endLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(scanStart) + end);
        return true;
    }
    return false;
}

long SnobolQsciLexer::statementStart(long line, long floor) const {
    for (long l = line; l >= std::max(floor, line - kStatementLines); --l) {
        const long at = lineStart(l);
        const long end = send(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l));
        if (end == at || isStatementStart(static_cast<char>(send(Base::SCI_GETCHARAT, static_cast<unsigned long>(at)))))
            return l;
    }
    return -1;
}

SnobolLineState SnobolQsciLexer::stateBefore(long line) {
    if (line <= 0) return {};
    if (gapFirst_ < 0 || line - 1 < gapFirst_ || line - 1 >= gapEnd_ || inIsland(line - 1))
        return SnobolLineState::fromInt(static_cast<int>(send(Base::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1))));
    // From the last styled line before the gap: END passed in between, and the
    // statement that holds the line before lexed from its start.
    SnobolLineState state = gapFirst_ > 0 ? SnobolLineState::fromInt(static_cast<int>(send(
                                                Base::SCI_GETLINESTATE, static_cast<unsigned long>(gapFirst_ - 1))))
                                          : SnobolLineState();
    long from = statementStart(line - 1, gapFirst_);
    if (from < 0) from = std::max(gapFirst_, line - 1 - kStatementLines);
    state.inGoto = false;
    if (!state.afterEnd) state.afterEnd = gapHasEndBefore(from);
    for (long l = from; l < line; ++l) {
        const long at = lineStart(l);
        const auto length = static_cast<size_t>(send(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l)) - at);
        styles_.resize(std::max(styles_.size(), length));
        const char* text = length ? reinterpret_cast<const char*>(send(Base::SCI_GETRANGEPOINTER,
                                                                       static_cast<unsigned long>(at),
                                                                       static_cast<long>(length)))
                                  : "";
        state = lexSnobolLine(std::string_view(text, length), state, styles_.data());
    }
    return state;
}

void SnobolQsciLexer::styleText(int start, int end) {
    if (!editor() || end < start) return;
    reconcileGap();
    long first = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    // Far ahead (a jump to the end of a long file): the lines up to shortly
    // before the shown ones are left for when they are shown themselves.
    const long shown = std::min<long>(last, send(Base::SCI_GETFIRSTVISIBLELINE));
    if (shown - kBeforeShown - first > kFarAhead) {
        const long restart = statementStart(shown - kBeforeShown, first + 1);
        if (restart > first) {
            if (gapFirst_ < 0) {
                gapFirst_ = first;
                endScan_ = EndScan();
                islands_.clear();
            } else if (first > gapEnd_) {
                addIsland(gapEnd_, first - 1);  // styled after the gap, now within it
            }
            gapEnd_ = restart;
            // The state at the restart, as if the gap had been styled.
            const SnobolLineState carried = stateBefore(restart);
            styleLines(restart, last, carried);
            return;
        }
    }
    styleLines(first, last, stateBefore(first));
}

void SnobolQsciLexer::styleShownGap() {
    if (!editor() || gapFirst_ < 0) return;
    reconcileGap();
    if (gapFirst_ < 0) return;
    const long top = send(Base::SCI_GETFIRSTVISIBLELINE);
    const long bottom = top + send(Base::SCI_LINESONSCREEN);
    const long lines = send(Base::SCI_GETLINECOUNT);
    const long a = std::max(top, gapFirst_), b = std::min({bottom, gapEnd_ - 1, lines - 1});
    if (a > b) return;
    for (const auto& [first, last] : islands_)
        if (first <= a && b <= last) return;  // styled already
    long from = statementStart(a, gapFirst_);
    if (from < 0) from = a;
    const SnobolLineState state = stateBefore(from);
    // Styling moves the editor's styled end back to after these lines: it
    // goes back where it was, so that the lines styled after the gap stay
    // styled (a jump back to them styles nothing again); the lines styled
    // here are an island in the gap.
    const long styledEnd = send(Base::SCI_GETENDSTYLED);
    styleLines(from, b, state);
    if (send(Base::SCI_GETENDSTYLED) < styledEnd) send(Base::SCI_STARTSTYLING, static_cast<unsigned long>(styledEnd));
    addIsland(from, b);
}

bool SnobolQsciLexer::inIsland(long line) const {
    for (const auto& [first, last] : islands_)
        if (first <= line && line <= last) return true;
    return false;
}

void SnobolQsciLexer::addIsland(long first, long last) {
    // Kept few, in order and apart: overlapping or touching ones are joined,
    // and past the limit the first goes (its lines are styled again if shown).
    constexpr size_t kIslands = 32;
    islands_.emplace_back(first, last);
    std::sort(islands_.begin(), islands_.end());
    std::vector<std::pair<long, long>> joined;
    for (const auto& island : islands_) {
        if (!joined.empty() && joined.back().second + 1 >= island.first)
            joined.back().second = std::max(joined.back().second, island.second);
        else
            joined.push_back(island);
    }
    islands_ = std::move(joined);
    if (islands_.size() > kIslands) islands_.erase(islands_.begin());
}

void SnobolQsciLexer::styleLines(long line, long last, SnobolLineState state) {
    const long lines = send(Base::SCI_GETLINECOUNT);
    const long stop = last + 1 < lines ? lineStart(last + 1) : send(Base::SCI_GETLENGTH);
    long from = lineStart(line);
    send(Base::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    // Whole lines in pieces of about a megabyte, each read and styled with
    // one call: a call per line would cost the editor a notice per line.
    constexpr long kPiece = 1 << 20;
    while (from < stop) {
        const long pieceLastLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::min(stop, from + kPiece)));
        const long pieceEnd = pieceLastLine > line ? std::min(stop, lineStart(pieceLastLine))
                                                   : (line + 1 < lines ? lineStart(line + 1) : stop);
        const auto size = static_cast<size_t>(pieceEnd - from);
        const auto* text = reinterpret_cast<const char*>(
            send(Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(size)));
        styles_.assign(size, SnobolStyle::Default);  // line breaks stay plain
        for (size_t at = 0; at < size; ++line) {
            // A line ends at CR LF, CR or LF, as the editor counts lines.
            size_t brk = at;
            while (brk < size && text[brk] != '\n' && text[brk] != '\r') ++brk;
            state = lexSnobolLine(std::string_view(text + at, brk - at), state, styles_.data() + at);
            // Unchanged states are not set again: each change is a notice too.
            if (send(Base::SCI_GETLINESTATE, static_cast<unsigned long>(line)) != state.toInt())
                send(Base::SCI_SETLINESTATE, static_cast<unsigned long>(line), state.toInt());
            at = brk + (brk + 1 < size && text[brk] == '\r' && text[brk + 1] == '\n' ? 2 : 1);
        }
        send(Base::SCI_SETSTYLINGEX, static_cast<unsigned long>(size), reinterpret_cast<intptr_t>(styles_.data()));
        from = pieceEnd;
    }
    if (styles_.capacity() > static_cast<size_t>(kPiece) * 2) styles_ = std::vector<SnobolStyle>();  // after a very long line
}

SyntaxColouring::SyntaxColouring(Editor* editor) : QObject(editor), editor_(editor), lexer_(new SnobolQsciLexer(this)) {
    connect(editor_, &Editor::stylesReset, this, [this] {
        if (on_) applyColours();
    });
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        if (on_) lexer_->styleShownGap();
    });
}

void SyntaxColouring::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    editor_->setKeepsStyles(on);
    if (on) {
        lexer_->setEditor(editor_);
        applyColours();
        // Nothing is styled yet: the lines are styled as they are shown.
        sci->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL);
        editor_->viewport()->update();
    } else {
        lexer_->setEditor(nullptr);
        editor_->setPointSize(editor_->pointSize());  // every style back to the default look
    }
}

void SyntaxColouring::applyColours() {
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    for (int style = 1; style < kSnobolStyleCount; ++style)
        sci->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style),
                           lexer_->defaultColor(style));
}

}  // namespace travik
