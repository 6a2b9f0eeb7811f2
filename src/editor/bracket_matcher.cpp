#include "editor/bracket_matcher.h"

#include <algorithm>
#include <string>
#include <vector>

#include "language/snobol_lexer.h"
#include "editor/editor.h"

namespace travik {

namespace {

constexpr int kStatementLines = 200;  // how far a statement's continuation lines are followed

long rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

bool isContinuation(Editor* e, int line) {
    const size_t start = e->lineStartByte(line);
    const std::string_view first = e->rangeView(start, std::min(start + 1, e->lineEndByte(line)));
    return !first.empty() && (first[0] == '+' || first[0] == '.');
}

bool isOpening(char c) { return c == '(' || c == '<'; }
char partnerOf(char c) {
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    default: return '<';
    }
}

}  // namespace

BracketMatcher::BracketMatcher(Editor* editor) : QObject(editor), editor_(editor) {
    applyLook();
    connect(editor_, &Editor::stylesReset, this, &BracketMatcher::applyLook);
    // The match depends on the caret and the text alone: a scroll leaves it as it is.
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)) update();
    });
}

void BracketMatcher::applyLook() {
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    sci->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_BRACELIGHT, rgb(176, 224, 255));
    sci->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_BRACEBAD, rgb(255, 176, 176));
}

void BracketMatcher::update() {
    Editor* e = editor_;
    std::pair<long, long> found{-1, -1};
    const size_t caret = e->caretByte();
    const int line = e->caretLine();
    if (e->lineCount() > 0) {
        // The statement: the caret's line with the continuation lines around it.
        int first = line, last = line;
        while (first > 0 && line - first < kStatementLines && isContinuation(e, first)) --first;
        while (last + 1 < e->lineCount() && last - line < kStatementLines && isContinuation(e, last + 1)) ++last;
        std::string text;             // the statement's lines, each followed by '\n'
        std::vector<size_t> offsets;  // where each line starts in the editor
        for (int l = first; l <= last; ++l) {
            offsets.push_back(e->lineStartByte(l));
            text += e->rangeView(e->lineStartByte(l), e->lineEndByte(l));
            text += '\n';
        }
        std::vector<SnobolStyle> styles(text.size(), SnobolStyle::Default);
        std::vector<size_t> editorAt(text.size());  // editor offset of each byte of text
        // After END nothing is code; with colouring on the editor keeps the state of each styled line.
        SnobolLineState state;
        if (first > 0)
            state.afterEnd = SnobolLineState::fromInt(static_cast<int>(static_cast<QsciScintillaBase*>(e)->SendScintilla(
                                                          QsciScintillaBase::SCI_GETLINESTATE,
                                                          static_cast<unsigned long>(first - 1))))
                                 .afterEnd;
        for (size_t l = 0, at = 0; l < offsets.size(); ++l) {
            const size_t end = text.find('\n', at);
            state = lexSnobolLine(std::string_view(text).substr(at, end - at), state, styles.data() + at);
            for (size_t i = at; i <= end; ++i) editorAt[i] = offsets[l] + (i - at);
            styles[end] = SnobolStyle::Default;
            at = end + 1;
        }
        // The bracket before the caret, else the one after it, on the caret's line.
        const size_t lineAt = [&] {
            size_t at = 0;
            for (int l = first; l < line; ++l) at = text.find('\n', at) + 1;
            return at;
        }();
        const size_t column = caret - e->lineStartByte(line);
        auto isBracket = [&](size_t i) {
            const char c = text[i];
            return (c == '(' || c == ')' || c == '<' || c == '>') && isCodeStyle(styles[i]);
        };
        long at = -1;
        if (column > 0 && isBracket(lineAt + column - 1)) at = static_cast<long>(lineAt + column - 1);
        else if (text[lineAt + column] != '\n' && isBracket(lineAt + column)) at = static_cast<long>(lineAt + column);
        if (at >= 0) {
            const char c = text[static_cast<size_t>(at)], partner = partnerOf(c);
            const long step = isOpening(c) ? 1 : -1;
            int depth = 0;
            long match = -1;
            for (long i = at; i >= 0 && i < static_cast<long>(text.size()); i += step) {
                const auto u = static_cast<size_t>(i);
                if (!isCodeStyle(styles[u])) continue;
                if (text[u] == c) ++depth;
                else if (text[u] == partner && --depth == 0) {
                    match = i;
                    break;
                }
            }
            found = {static_cast<long>(editorAt[static_cast<size_t>(at)]),
                     match >= 0 ? static_cast<long>(editorAt[static_cast<size_t>(match)]) : -1};
        }
    }
    if (found == shown_) return;
    shown_ = found;
    auto* sci = static_cast<QsciScintillaBase*>(editor_);
    if (found.first < 0) sci->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(-1), -1L);
    else if (found.second < 0) sci->SendScintilla(QsciScintillaBase::SCI_BRACEBADLIGHT, static_cast<unsigned long>(found.first));
    else sci->SendScintilla(QsciScintillaBase::SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(found.first), found.second);
}

}  // namespace travik
