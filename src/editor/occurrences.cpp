#include "editor/occurrences.h"

#include <algorithm>
#include <string>

#include "editor/editor.h"
#include "editor/program_text.h"
#include "language/program_model.h"
#include "language/snobol_lexer.h"

namespace travik {

namespace {

using Base = QsciScintillaBase;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isNameChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.'; }

// Whether a byte of this style can be part of a name of the code.
bool isNameStyle(SnobolStyle s) {
    return s == SnobolStyle::Default || s == SnobolStyle::Label || s == SnobolStyle::GotoLabel ||
           s == SnobolStyle::Builtin || s == SnobolStyle::End;
}

// The names of a lexed line: [start, end) of each whole name of the code.
template <typename F>
void forEachName(std::string_view line, const std::vector<SnobolStyle>& styles, F&& f) {
    for (size_t i = 0; i < line.size();) {
        if (!isNameChar(line[i])) {
            ++i;
            continue;
        }
        size_t e = i;
        bool code = true;
        for (; e < line.size() && isNameChar(line[e]); ++e)
            if (!isNameStyle(styles[e])) code = false;
        if (code && isLetter(line[i])) f(i, e);
        i = e;
    }
}

}  // namespace

Occurrences::Occurrences(Editor* editor, ProgramText* program) : QObject(editor), editor_(editor), program_(program) {
    applyLook();
    connect(editor_, &Editor::stylesReset, this, &Occurrences::applyLook);
    // Once the paint that tells of the change is done: marks changed while
    // Scintilla paints are not drawn again where that paint does not reach.
    connect(
        editor_, &QsciScintillaBase::SCN_UPDATEUI, this,
        [this](int updated) {
            if (on_ && (updated & (Base::SC_UPDATE_SELECTION | Base::SC_UPDATE_CONTENT | Base::SC_UPDATE_V_SCROLL)))
                update();
        },
        Qt::QueuedConnection);
}

void Occurrences::applyLook() {
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    sci->SendScintilla(Base::SCI_INDICSETSTYLE, kIndicator, Base::INDIC_ROUNDBOX);
    sci->SendScintilla(Base::SCI_INDICSETFORE, kIndicator, 0x9C6D2A);  // a dark teal, drawn light
    sci->SendScintilla(Base::SCI_INDICSETALPHA, kIndicator, 60);
    sci->SendScintilla(Base::SCI_INDICSETOUTLINEALPHA, kIndicator, 140);
    sci->SendScintilla(Base::SCI_INDICSETUNDER, kIndicator, 1L);
}

void Occurrences::setOn(bool on) {
    on_ = on;
    if (on) update();
    else clear();
}

void Occurrences::clear() {
    if (marked_.empty()) return;
    // The marks have moved with the edits since they were made, and marked_
    // has not: the whole text is cleared (only the runs that hold a mark change).
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    sci->SendScintilla(Base::SCI_SETINDICATORCURRENT, kIndicator);
    sci->SendScintilla(Base::SCI_INDICATORCLEARRANGE, 0UL, static_cast<long>(editor_->length()));
    marked_.clear();
}

void Occurrences::update() {
    std::vector<std::pair<size_t, size_t>> found;
    const size_t caret = editor_->caretByte();
    const int lines = editor_->lineCount();
    if (on_ && lines > 0 && editor_->selectionStartByte() == editor_->selectionEndByte()) {
        auto* sci = static_cast<QsciScintillaBase*>(editor_);
        const ProgramModel& model = program_->model();
        ProgramModel::Text& text = program_->text();
        const int caretLine = editor_->lineAt(caret);
        const int top = static_cast<int>(sci->SendScintilla(
            Base::SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(sci->SendScintilla(Base::SCI_GETFIRSTVISIBLELINE))));
        const int bottom = std::min(lines - 1, top + static_cast<int>(sci->SendScintilla(Base::SCI_LINESONSCREEN)) + 1);
        std::vector<SnobolStyle> styles;
        auto lex = [&](int line, SnobolLineState state, std::string_view& bytes) {
            bytes = editor_->rangeView(editor_->lineStartByte(line), editor_->lineEndByte(line));
            styles.resize(std::max(styles.size(), bytes.size()));
            return lexSnobolLine(bytes, state, styles.data());
        };
        // The name under the caret, or just before it.
        std::string name;
        {
            std::string_view bytes;
            lex(caretLine, model.stateAt(text, static_cast<size_t>(caretLine)), bytes);
            const size_t column = caret - editor_->lineStartByte(caretLine);
            forEachName(bytes, styles, [&](size_t s, size_t e) {
                if (name.empty() && s <= column && column <= e) name.assign(bytes.substr(s, e - s));
            });
        }
        if (!name.empty()) {
            SnobolLineState state = model.stateAt(text, static_cast<size_t>(top));
            for (int line = top; line <= bottom; ++line) {
                std::string_view bytes;
                state = lex(line, state, bytes);
                const size_t start = editor_->lineStartByte(line);
                forEachName(bytes, styles, [&](size_t s, size_t e) {
                    if (sameName(bytes.substr(s, e - s), name)) found.emplace_back(start + s, start + e);
                });
            }
        }
    }
    if (found == marked_) return;
    clear();
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    sci->SendScintilla(Base::SCI_SETINDICATORCURRENT, kIndicator);
    for (const auto& [start, end] : found)
        sci->SendScintilla(Base::SCI_INDICATORFILLRANGE, start, static_cast<long>(end - start));
    marked_ = std::move(found);
}

}  // namespace travik
