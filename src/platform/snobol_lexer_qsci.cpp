#include "platform/snobol_lexer_qsci.h"

#include "platform/editor.h"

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

void SnobolQsciLexer::styleText(int start, int end) {
    QsciScintillaBase* sci = editor();
    if (!sci || end < start) return;
    using Base = QsciScintillaBase;
    auto send = [sci](unsigned msg, unsigned long w = 0, long l = 0) { return sci->SendScintilla(msg, w, l); };
    auto lineStartOf = [&](long line) { return send(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)); };
    long line = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long lines = send(Base::SCI_GETLINECOUNT);
    const long stop = last + 1 < lines ? lineStartOf(last + 1) : send(Base::SCI_GETLENGTH);
    SnobolLineState state;
    if (line > 0)
        state = SnobolLineState::fromInt(static_cast<int>(send(Base::SCI_GETLINESTATE, static_cast<unsigned long>(line - 1))));
    long from = lineStartOf(line);
    send(Base::SCI_STARTSTYLING, static_cast<unsigned long>(from));
    // Whole lines in pieces of about a megabyte, each read and styled with
    // one call: a call per line would cost the editor a notice per line.
    constexpr long kPiece = 1 << 20;
    while (from < stop) {
        const long pieceLastLine = send(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::min(stop, from + kPiece)));
        const long pieceEnd = pieceLastLine > line ? std::min(stop, lineStartOf(pieceLastLine))
                                                   : (line + 1 < lines ? lineStartOf(line + 1) : stop);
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
        send(Base::SCI_SETSTYLINGEX, static_cast<unsigned long>(size), reinterpret_cast<long>(styles_.data()));
        from = pieceEnd;
    }
    if (styles_.capacity() > static_cast<size_t>(kPiece) * 2) styles_ = std::vector<SnobolStyle>();  // after a very long line
}

SyntaxColouring::SyntaxColouring(Editor* editor) : QObject(editor), editor_(editor), lexer_(new SnobolQsciLexer(this)) {
    connect(editor_, &Editor::stylesReset, this, [this] {
        if (on_) applyColours();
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
