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
    const long first = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long last = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long lines = sci->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    SnobolLineState state;
    if (first > 0) state = SnobolLineState::fromInt(static_cast<int>(
                       sci->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(first - 1))));
    long lineStart = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    sci->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(lineStart));
    for (long line = first; line <= last && line < lines; ++line) {
        const long textEnd = sci->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const long next = line + 1 < lines ? sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                                static_cast<unsigned long>(line + 1))
                                           : textEnd;
        const auto length = static_cast<size_t>(textEnd - lineStart);
        styles_.assign(static_cast<size_t>(next - lineStart), SnobolStyle::Default);  // the line break stays plain
        const char* text = length ? reinterpret_cast<const char*>(sci->SendScintilla(
                                        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart),
                                        static_cast<long>(length)))
                                  : "";
        state = lexSnobolLine(std::string_view(text, length), state, styles_.data());
        sci->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line),
                           static_cast<long>(state.toInt()));
        if (!styles_.empty())
            sci->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles_.size()),
                               reinterpret_cast<const char*>(styles_.data()));
        lineStart = next;
    }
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
        sci->SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);  // styled again as it is shown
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
