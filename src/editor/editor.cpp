#include "editor/editor.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "document/core/find_engine.h"
#include "editor/core/indentation.h"
#include "document/core/text.h"
#include "platform/editor_font.h"
#include "platform/scintilla_loader.h"
#include "editor/bookmark_marks.h"
#include "editor/editor_accessibility.h"

namespace travik {

namespace {

constexpr int rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
constexpr int kUnsavedColour = rgb(252, 233, 0);
constexpr int kSavedColour = rgb(0, 128, 0);
constexpr int kBtnFace = rgb(240, 240, 240);
constexpr int kDefaultPoints = kEditorFontPoints;

}  // namespace

Editor::Editor(QWidget* parent)
    : QsciScintilla(parent),
      direct_(reinterpret_cast<DirectFunction>(SendScintillaPtrResult(SCI_GETDIRECTFUNCTION))),
      directPointer_(SendScintillaPtrResult(SCI_GETDIRECTPOINTER)),
      firstDocument_(SendScintillaPtrResult(SCI_GETDOCPOINTER)) {
    send(SCI_ADDREFDOCUMENT, 0, firstDocument_);
    installEditorAccessibility();
    fontFamily_ = editorFontFamily();
    setFocusPolicy(Qt::StrongFocus);  // a tab stop; Tab inside moves the focus on
    send(SCI_SETWRAPMODE, SC_WRAP_NONE);
    send(SCI_SETSCROLLWIDTHTRACKING, 1);
    send(SCI_SETSCROLLWIDTH, 1);
    // Keep the layout of every line on screen, not only the caret's: a very
    // long line takes about half a microsecond per byte to lay out, and a
    // repaint would otherwise pay that again each time.
    send(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    send(SCI_SETUSETABS, 0);
    send(SCI_SETINDENT, 4);
    send(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 1);
    send(SCI_SETMULTIPLESELECTION, 0);
    send(SCI_SETPASTECONVERTENDINGS, 1);
    applyDocumentSettings();
    applyFont(kDefaultPoints);

    // Gutter: bookmarks, line numbers, changed lines, separator, folding.
    send(SCI_SETMARGINS, 5);
    send(SCI_SETMARGINTYPEN, kBookmarkMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINWIDTHN, kBookmarkMargin, 24);
    send(SCI_SETMARGINMASKN, kBookmarkMargin, 0x3FF);
    send(SCI_SETMARGINTYPEN, kNumberMargin, SC_MARGIN_NUMBER);
    send(SCI_SETMARGINMASKN, kNumberMargin, 0);
    send(SCI_SETMARGINTYPEN, kChangeMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINWIDTHN, kChangeMargin, 4);
    send(SCI_SETMARGINMASKN, kChangeMargin, (1 << kUnsavedMarker) | (1 << kSavedMarker));
    send(SCI_SETMARGINTYPEN, kSeparatorMargin, SC_MARGIN_COLOUR);
    send(SCI_SETMARGINBACKN, kSeparatorMargin, rgb(255, 255, 255));
    send(SCI_SETMARGINWIDTHN, kSeparatorMargin, 2);
    send(SCI_SETMARGINMASKN, kSeparatorMargin, 0);
    send(SCI_SETMARGINTYPEN, kFoldMargin, SC_MARGIN_SYMBOL);
    send(SCI_SETMARGINMASKN, kFoldMargin, SC_MASK_FOLDERS);
    send(SCI_SETMARGINWIDTHN, kFoldMargin, 10);
    send(SCI_SETFOLDMARGINCOLOUR, 1, rgb(255, 255, 255));
    send(SCI_SETFOLDMARGINHICOLOUR, 1, rgb(255, 255, 255));
    for (int m = 0; m < 5; ++m) send(SCI_SETMARGINSENSITIVEN, m, 0);
    send(SCI_MARKERDEFINE, kUnsavedMarker, SC_MARK_FULLRECT);
    send(SCI_MARKERSETBACK, kUnsavedMarker, kUnsavedColour);
    send(SCI_MARKERDEFINE, kSavedMarker, SC_MARK_FULLRECT);
    send(SCI_MARKERSETBACK, kSavedMarker, kSavedColour);
    updateNumberMarginWidth();

    // Keys beyond Scintilla's own: bookmarks and block indent.
    send(SCI_CLEARCMDKEY, 'U' + ((SCMOD_CTRL | SCMOD_SHIFT) << 16));
    for (int b = 0; b < 10; ++b) {
        auto* set = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + b)), this);
        set->setContext(Qt::WidgetShortcut);
        connect(set, &QShortcut::activated, this, [this, b] { toggleBookmark(b); });
        auto* go = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + b)), this);
        go->setContext(Qt::WidgetShortcut);
        connect(go, &QShortcut::activated, this, [this, b] { gotoBookmark(b); });
    }
    auto* indentKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I), this);
    indentKey->setContext(Qt::WidgetShortcut);
    connect(indentKey, &QShortcut::activated, this, [this] { blockIndent(true); });
    auto* unindentKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), this);
    unindentKey->setContext(Qt::WidgetShortcut);
    connect(unindentKey, &QShortcut::activated, this, [this] { blockIndent(false); });

    applyChangeNotices();
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &Editor::onModified);
    // Before anyone else hears of the screen update, the last edit is told of.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &Editor::finishEdit);
}

void Editor::applyChangeNotices() {
    // Only text changes are reported (a notice per marker would cost a signal
    // for each line that a bulk edit marks), and only before each one: the
    // notice after it costs QScintilla a count of every character before the
    // change, which only an assistive technology needs.
    intptr_t mask = SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE | SC_MOD_CHANGEFOLD | SC_MOD_CONTAINER;
    if (assistiveTechnologyListens()) mask |= SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT;
    send(SCI_SETMODEVENTMASK, static_cast<uintptr_t>(mask));
}

Editor::~Editor() {
    // Show the first document again, so that QScintilla's handle takes over
    // its lifetime with the bookkeeping it expects.
    send(SCI_SETDOCPOINTER, 0, firstDocument_);
    send(SCI_RELEASEDOCUMENT, 0, firstDocument_);
}

void Editor::applyDocumentSettings() {
    // These belong to the document, so every loaded document needs them.
    send(SCI_SETCODEPAGE, SC_CP_UTF8);
    send(SCI_SETEOLMODE, SC_EOL_CRLF);
    send(SCI_SETTABWIDTH, 4);
    send(SCI_SETUSETABS, 0);
    send(SCI_SETINDENT, 4);
}

void Editor::applyFont(int points) {
    send(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(fontFamily_.constData()));
    send(SCI_STYLESETSIZE, STYLE_DEFAULT, points);
    send(SCI_STYLESETBOLD, STYLE_DEFAULT, 1);
    send(SCI_STYLESETFORE, STYLE_DEFAULT, 0);
    send(SCI_STYLESETBACK, STYLE_DEFAULT, rgb(255, 255, 255));
    send(SCI_STYLECLEARALL);
    send(SCI_STYLESETBACK, STYLE_LINENUMBER, kBtnFace);
    send(SCI_STYLESETBOLD, STYLE_LINENUMBER, 0);
    numberDigits_ = 0;  // the digits' width changed with the font
    updateNumberMarginWidth();
    // Each bookmark shows its number, drawn as tall as a line of the new size.
    const int height = static_cast<int>(send(SCI_TEXTHEIGHT, 0));
    for (int b = 0; b < 10; ++b) {
        // QScintilla takes the picture as a QImage, not as Scintilla's raw
        // pixels; Scintilla places it by the size given first.
        const QImage image = bookmarkImage(b, height, QString::fromLatin1(fontFamily_));
        send(SCI_RGBAIMAGESETWIDTH, static_cast<uintptr_t>(image.width()));
        send(SCI_RGBAIMAGESETHEIGHT, static_cast<uintptr_t>(image.height()));
        send(SCI_MARKERDEFINERGBAIMAGE, kBookmarkFirst + b, &image);
    }
    emit stylesReset();
}

void Editor::updateNumberMarginWidth() {
    int lines = static_cast<int>(send(SCI_GETLINECOUNT));
    int digits = 2;
    for (int n = lines; n >= 100; n /= 10) ++digits;
    if (digits == numberDigits_) return;
    numberDigits_ = digits;
    const std::string nines(static_cast<size_t>(digits), '9');
    const auto width = send(SCI_TEXTWIDTH, STYLE_LINENUMBER, reinterpret_cast<intptr_t>(nines.c_str()));
    send(SCI_SETMARGINWIDTHN, kNumberMargin, width + 4);
}

void Editor::loadFileBytes(std::string_view fileBytes) { loadText(fileBytes, true); }

void Editor::loadEditorText(std::string_view text) { loadText(text, false); }

void Editor::loadText(std::string_view fileBytes, bool fromFile) {
    finishEdit();
    // No style bytes unless the text is coloured: the document needs half the memory.
    auto* loader = reinterpret_cast<ILoader*>(send(SCI_CREATELOADER, fileBytes.size() + fileBytes.size() / 16,
                                                   keepsStyles_ ? 0 : SC_DOCUMENTOPTION_STYLES_NONE));
    // Until it becomes the document, the loader is released on every way out.
    auto release = [](ILoader* pending) { pending->Release(); };
    std::unique_ptr<ILoader, decltype(release)> pending(loader, release);
    bool ok = loader != nullptr;
    if (ok) {
        // Small pieces (lines of a file that breaks with LF) are gathered up;
        // long runs go to the loader as they stand.
        std::string buffer;
        constexpr size_t kBuffer = 1 << 20;
        auto flush = [&] {
            if (ok && !buffer.empty())
                ok = loader->AddData(buffer.data(), static_cast<ptrdiff_t>(buffer.size())) == SC_STATUS_OK;
            buffer.clear();
        };
        const auto add = [&](std::string_view piece) {
            if (piece.size() >= kBuffer / 4) {
                flush();
                if (ok) ok = loader->AddData(piece.data(), static_cast<ptrdiff_t>(piece.size())) == SC_STATUS_OK;
                return;
            }
            buffer += piece;
            if (buffer.size() >= kBuffer) flush();
        };
        if (fromFile) toEditorTextPieces(fileBytes, add);
        else add(fileBytes);
        flush();
    }
    void* doc = ok ? pending.release()->ConvertToDocument() : nullptr;
    if (!doc) throw std::bad_alloc();  // the shown document is untouched
    send(SCI_SETDOCPOINTER, 0, doc);
    send(SCI_RELEASEDOCUMENT, 0, doc);
    applyDocumentSettings();
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    send(SCI_SETSAVEPOINT);
    send(SCI_MARKERDELETEALL, static_cast<uintptr_t>(-1));
    mayHaveBookmarks_ = false;
    shown_ = Shown();
    marks_.reset(static_cast<size_t>(send(SCI_GETLINECOUNT)));
    changeMarksChanged();
    forgetUndoRecords();
    send(SCI_GOTOPOS, 0);
    send(SCI_SETSCROLLWIDTH, 1);  // grows again with the longest line shown
    updateNumberMarginWidth();
    emit loaded();
}

void Editor::setKeepsStyles(bool on) {
    finishEdit();
    keepsStyles_ = on;
    const bool hasStyles = !(send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE);
    if (hasStyles == on) return;
    // A document's options are fixed when it is made: the text moves to a new
    // one, with its code page, bookmarks, selection and scroll position. The
    // change marks are the editor's own and stay as they are.
    hideChangeMarkers();
    const TextEncoding kept = encoding();
    std::vector<std::pair<intptr_t, intptr_t>> marks;  // line, marker set
    for (auto line = send(SCI_MARKERNEXT, 0, -1); line >= 0; line = send(SCI_MARKERNEXT, line + 1, -1))
        marks.emplace_back(line, send(SCI_MARKERGET, line));
    // And the runs of the indicators of Travik's own (diagnostics, occurrences), with their values.
    struct Run {
        int indicator;
        intptr_t start, end, value;
    };
    std::vector<Run> runs;
    const intptr_t textLength = send(SCI_GETLENGTH);
    for (int indicator = INDIC_CONTAINER; indicator <= INDIC_MAX; ++indicator)
        for (intptr_t at = 0; at < textLength;) {
            const intptr_t end = send(SCI_INDICATOREND, indicator, at);
            if (const intptr_t value = send(SCI_INDICATORVALUEAT, indicator, at)) runs.push_back({indicator, at, end, value});
            if (end <= at) break;
            at = end;
        }
    const intptr_t anchor = send(SCI_GETANCHOR), caret = send(SCI_GETCURRENTPOS);
    const intptr_t firstLine = send(SCI_GETFIRSTVISIBLELINE), xOffset = send(SCI_GETXOFFSET);
    // Through a loader, as Open does: the text goes in without edits or notices.
    const std::string_view text = textView();
    auto* loader = reinterpret_cast<ILoader*>(
        send(SCI_CREATELOADER, text.size(), on ? SC_DOCUMENTOPTION_DEFAULT : SC_DOCUMENTOPTION_STYLES_NONE));
    if (!loader) throw std::bad_alloc();
    if (!text.empty() && loader->AddData(text.data(), static_cast<ptrdiff_t>(text.size())) != SC_STATUS_OK) {
        loader->Release();
        throw std::bad_alloc();
    }
    void* doc = loader->ConvertToDocument();
    if (!doc) throw std::bad_alloc();
    const intptr_t mask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, 0);
    send(SCI_SETDOCPOINTER, 0, doc);
    send(SCI_RELEASEDOCUMENT, 0, doc);
    applyDocumentSettings();
    setEncoding(kept);
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    send(SCI_SETSAVEPOINT);
    forgetUndoRecords();
    for (const auto& [line, set] : marks) {
        send(SCI_MARKERADDSET, line, set);
        if (set & kBookmarkMask) mayHaveBookmarks_ = true;
    }
    for (const Run& r : runs) {
        send(SCI_SETINDICATORCURRENT, r.indicator);
        send(SCI_SETINDICATORVALUE, static_cast<uintptr_t>(r.value));
        send(SCI_INDICATORFILLRANGE, r.start, r.end - r.start);
    }
    changeMarksChanged();
    send(SCI_SETMODEVENTMASK, mask);
    send(SCI_SETSEL, anchor, caret);
    send(SCI_SETFIRSTVISIBLELINE, firstLine);
    send(SCI_SETXOFFSET, xOffset);
}

std::string_view Editor::textView() {
    const auto length = static_cast<size_t>(send(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
    return length ? std::string_view(data, length) : std::string_view();
}

std::string Editor::textBytes() { return std::string(textView()); }

void Editor::copyText(char* out) {
    // textView() would first move the gap to the end: while the caret is in
    // the middle of a large text that costs a move of the text after it, and
    // the next key moves it back.
    const size_t length = this->length(), gap = std::min(static_cast<size_t>(send(SCI_GETGAPPOSITION)), length);
    const std::string_view before = rangeView(0, gap), after = rangeView(gap, length);
    if (!before.empty()) std::memcpy(out, before.data(), before.size());
    if (!after.empty()) std::memcpy(out + before.size(), after.data(), after.size());
}

size_t Editor::length() { return static_cast<size_t>(send(SCI_GETLENGTH)); }

std::string_view Editor::rangeView(size_t start, size_t end) {
    end = std::min(end, length());
    if (start >= end) return std::string_view();
    const auto* data = reinterpret_cast<const char*>(send(SCI_GETRANGEPOINTER, start, static_cast<intptr_t>(end - start)));
    return std::string_view(data, end - start);
}

int Editor::lineCount() { return send(SCI_GETLENGTH) == 0 ? 0 : static_cast<int>(send(SCI_GETLINECOUNT)); }

std::string Editor::lineBytes(int line) {
    return std::string(rangeView(static_cast<size_t>(send(SCI_POSITIONFROMLINE, line)),
                                 static_cast<size_t>(send(SCI_GETLINEENDPOSITION, line))));
}

size_t Editor::selectionStartByte() { return static_cast<size_t>(send(SCI_GETSELECTIONSTART)); }
size_t Editor::selectionEndByte() { return static_cast<size_t>(send(SCI_GETSELECTIONEND)); }

void Editor::setSelectionBytes(size_t start, size_t end) {
    send(SCI_SETSEL, start, static_cast<intptr_t>(end));
}

size_t Editor::caretByte() { return static_cast<size_t>(send(SCI_GETCURRENTPOS)); }

void Editor::setCaretByte(size_t position) { send(SCI_GOTOPOS, position); }

void Editor::jumpToByte(size_t position) {
    const intptr_t first = send(SCI_GETFIRSTVISIBLELINE), rows = send(SCI_LINESONSCREEN);
    const intptr_t row = send(SCI_VISIBLEFROMDOCLINE, send(SCI_LINEFROMPOSITION, position));
    send(SCI_GOTOPOS, position);
    if (row < first || row >= first + rows) send(SCI_SETFIRSTVISIBLELINE, std::max<intptr_t>(0, row - rows / 3));
}

int Editor::caretLine() { return static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETCURRENTPOS))); }

int Editor::lineAt(size_t pos) { return static_cast<int>(send(SCI_LINEFROMPOSITION, pos)); }

int Editor::caretColumn() { return static_cast<int>(send(SCI_GETCOLUMN, send(SCI_GETCURRENTPOS))); }

std::vector<std::pair<size_t, size_t>> Editor::selectionRanges() {
    std::vector<std::pair<size_t, size_t>> ranges;
    const auto count = static_cast<uintptr_t>(send(SCI_GETSELECTIONS));
    ranges.reserve(count);
    for (uintptr_t i = 0; i < count; ++i)
        ranges.emplace_back(send(SCI_GETSELECTIONNSTART, i), send(SCI_GETSELECTIONNEND, i));
    return ranges;
}

void Editor::gotoLine(int line) { send(SCI_GOTOLINE, static_cast<uintptr_t>(line)); }

size_t Editor::lineStartByte(int line) { return static_cast<size_t>(send(SCI_POSITIONFROMLINE, line)); }

size_t Editor::lineEndByte(int line) { return static_cast<size_t>(send(SCI_GETLINEENDPOSITION, line)); }

std::string Editor::selectedBytes() { return std::string(rangeView(selectionStartByte(), selectionEndByte())); }

void Editor::replaceSelectedBytes(std::string_view text) {
    const size_t s = selectionStartByte(), e = selectionEndByte();
    replaceRange(s, e, text);
    send(SCI_GOTOPOS, s + text.size());
}

QRect Editor::lineScreenRect(size_t pos) {
    const int y = static_cast<int>(send(SCI_POINTYFROMPOSITION, 0, static_cast<intptr_t>(pos)));
    const int height = static_cast<int>(send(SCI_TEXTHEIGHT, static_cast<uintptr_t>(send(SCI_LINEFROMPOSITION, pos))));
    return QRect(viewport()->mapToGlobal(QPoint(0, y)), QSize(viewport()->width(), height));
}

QRect Editor::characterRect(size_t pos) {
    const auto at = static_cast<intptr_t>(pos);
    const int x = static_cast<int>(send(SCI_POINTXFROMPOSITION, 0, at));
    const int y = static_cast<int>(send(SCI_POINTYFROMPOSITION, 0, at));
    const int height = static_cast<int>(send(SCI_TEXTHEIGHT, static_cast<uintptr_t>(send(SCI_LINEFROMPOSITION, pos))));
    return QRect(x, y, 0, height);
}

std::pair<std::string_view, std::string_view> Editor::textPieces() {
    // A range that ends at the gap, or starts there, is read in place.
    const size_t gap = std::min(static_cast<size_t>(send(SCI_GETGAPPOSITION)), length());
    return {rangeView(0, gap), rangeView(gap, length())};
}

int Editor::pointSize() { return static_cast<int>(send(SCI_STYLEGETSIZE, STYLE_DEFAULT)); }

void Editor::setPointSize(int points) { applyFont(points); }

void Editor::toggleBookmark(int number) {
    const int marker = kBookmarkFirst + number;
    const int line = static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETCURRENTPOS)));
    const bool here = send(SCI_MARKERGET, line) & (1 << marker);
    send(SCI_MARKERDELETEALL, marker);
    if (!here) {
        send(SCI_MARKERADD, line, marker);
        mayHaveBookmarks_ = true;
    }
}

void Editor::gotoBookmark(int number) {
    const int line = static_cast<int>(send(SCI_MARKERNEXT, 0, 1 << (kBookmarkFirst + number)));
    if (line < 0) return;
    send(SCI_GOTOLINE, line);
    send(SCI_SCROLLCARET);
}

void Editor::blockIndent(bool indent) {
    const int first = static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETSELECTIONSTART)));
    int last = static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETSELECTIONEND)));
    if (last > first && send(SCI_GETSELECTIONEND) == send(SCI_POSITIONFROMLINE, last)) --last;
    send(SCI_BEGINUNDOACTION);
    for (int line = first; line <= last; ++line) {
        const int now = static_cast<int>(send(SCI_GETLINEINDENTATION, line));
        send(SCI_SETLINEINDENTATION, line, indent ? now + 4 : std::max(0, now - 4));
    }
    send(SCI_ENDUNDOACTION);
    finishEdit();
}

void Editor::cut() {
    QsciScintilla::cut();
    finishEdit();
}

void Editor::paste() {
    QsciScintilla::paste();
    finishEdit();
}

TextEncoding Editor::encoding() const {
    return send(SCI_GETCODEPAGE) == SC_CP_UTF8 ? TextEncoding::Utf8 : TextEncoding::Latin1;
}

void Editor::setEncoding(TextEncoding encoding) {
    send(SCI_SETCODEPAGE, encoding == TextEncoding::Utf8 ? SC_CP_UTF8 : 0);
}

bool Editor::newLineKeepingIndent() {
    if (isReadOnly() || send(SCI_GETSELECTIONS) != 1) return false;
    const auto start = static_cast<size_t>(send(SCI_GETSELECTIONSTART));
    const auto lineStart = static_cast<size_t>(send(SCI_POSITIONFROMLINE, send(SCI_LINEFROMPOSITION, start)));
    const std::string indent =
        indentationAfter(rangeView(lineStart, start), encoding(), static_cast<int>(send(SCI_GETTABWIDTH)));
    if (indent.empty()) return false;
    send(SCI_BEGINUNDOACTION);
    send(SCI_NEWLINE);
    send(SCI_ADDTEXT, indent.size(), indent.data());
    send(SCI_ENDUNDOACTION);
    return true;
}

int Editor::scrollWidth() { return static_cast<int>(send(SCI_GETSCROLLWIDTH)); }

namespace {

// Whether a key with text types it. A key pressed with Alt or Ctrl held is a
// command or a menu's mnemonic, never text. AltGr still types: X11 reports
// it as the group switch, Windows as Ctrl and Alt together.
bool typesText(const QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
#ifdef Q_OS_MACOS
    return !ctrl;  // Option composes characters on the Mac
#else
    return ctrl == alt;
#endif
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}  // namespace

bool Editor::event(QEvent* e) {
    // Scintilla claims every key with text before shortcuts are looked at;
    // leave Alt and Ctrl keys to the menus' mnemonics and shortcuts.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!key->text().isEmpty() && !typesText(key)) {
            key->ignore();
            return true;
        }
    }
    const bool handled = QsciScintilla::event(e);
    finishEdit();  // a key, an input method's text
    return handled;
}

bool Editor::viewportEvent(QEvent* e) {
    const bool handled = QsciScintilla::viewportEvent(e);
    finishEdit();  // a middle-button paste, a drop
    return handled;
}

void Editor::keyPressEvent(QKeyEvent* e) {
    // Undo and redo keys take the same way as the Undo command.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        if (e->matches(QKeySequence::Undo)) undo();
        else redo();
        e->accept();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && !(e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) && newLineKeepingIndent()) {
        e->accept();
        return;
    }
    if (!e->text().isEmpty() && typesText(e) && !canStore(e->text())) {
        // A Latin-1 document stores a typed character as its one byte; one
        // that Latin-1 does not hold is not typed (never a "?" in its place).
        emit textRefused();
        e->accept();
        return;
    }
    if (e->text().isEmpty() || typesText(e)) {
        const bool kept = insertsNoLineBreak_;
        insertsNoLineBreak_ = !e->text().isEmpty() && !hasLineBreak(e->text());
        QsciScintilla::keyPressEvent(e);
        insertsNoLineBreak_ = kept;
        return;
    }
    // Scintilla's own key commands still run; the text is dropped.
    QKeyEvent command(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                      e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
    QsciScintilla::keyPressEvent(&command);
    e->setAccepted(command.isAccepted());
}

bool Editor::canStore(const QString& text) const {
    return encoding() != TextEncoding::Latin1 ||
           std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Paste, the X selection and drops all ask here first: text a Latin-1 document
// cannot store is refused whole, where Scintilla would put "?" in its place.
bool Editor::canInsertFromMimeData(const QMimeData* source) const {
    if (!QsciScintilla::canInsertFromMimeData(source)) return false;
    if (canStore(source->text())) return true;
    emit textRefused();
    return false;
}

// An input method (dead keys, compose, other scripts) commits its text here.
void Editor::inputMethodEvent(QInputMethodEvent* e) {
    if (!canStore(e->commitString())) {
        emit textRefused();
        QInputMethodEvent withoutCommit(e->preeditString(), e->attributes());
        QsciScintilla::inputMethodEvent(&withoutCommit);
        e->accept();
        return;
    }
    const bool kept = insertsNoLineBreak_;
    insertsNoLineBreak_ = !hasLineBreak(e->commitString()) && !hasLineBreak(e->preeditString());
    QsciScintilla::inputMethodEvent(e);
    insertsNoLineBreak_ = kept;
}

QVariant Editor::inputMethodQuery(Qt::InputMethodQuery query) const {
    // QScintilla answers with the caret's paragraph, the lines up to the
    // nearest blank ones: in a program without blank lines, the whole text,
    // copied and converted at every query. Its cursor position counts bytes,
    // where an input method counts the characters of the text it was given.
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition && query != Qt::ImAnchorPosition)
        return QsciScintilla::inputMethodQuery(query);
    constexpr intptr_t kAround = 256;  // characters each side of the caret, at most
    const intptr_t caret = send(SCI_GETCURRENTPOS);
    const auto line = static_cast<uintptr_t>(send(SCI_LINEFROMPOSITION, static_cast<uintptr_t>(caret)));
    const intptr_t lineStart = send(SCI_POSITIONFROMLINE, line), lineEnd = send(SCI_GETLINEENDPOSITION, line);
    // Where the text runs on beyond the window, the window ends kAround
    // characters away (0 when the text has fewer).
    intptr_t from = lineStart, to = lineEnd;
    if (caret - lineStart > kAround)
        from = std::max(lineStart, send(SCI_POSITIONRELATIVE, static_cast<uintptr_t>(caret), -kAround));
    if (lineEnd - caret > kAround) {
        const intptr_t ahead = send(SCI_POSITIONRELATIVE, static_cast<uintptr_t>(caret), kAround);
        if (ahead > 0) to = std::min(lineEnd, ahead);
    }
    auto textOf = [&](intptr_t a, intptr_t b) {
        if (b <= a) return QString();
        const auto* bytes = reinterpret_cast<const char*>(
            send(SCI_GETRANGEPOINTER, static_cast<uintptr_t>(a), static_cast<intptr_t>(b - a)));
        return encoding() == TextEncoding::Utf8 ? QString::fromUtf8(bytes, b - a) : QString::fromLatin1(bytes, b - a);
    };
    if (query == Qt::ImSurroundingText) return textOf(from, to);
    intptr_t at = caret;
    if (query == Qt::ImAnchorPosition) at = std::clamp<intptr_t>(send(SCI_GETANCHOR), from, to);
    return static_cast<int>(textOf(from, at).size());
}

bool Editor::focusNextPrevChild(bool next) {
    // The Tab key moves the focus on; it never types into the text.
    return QWidget::focusNextPrevChild(next);
}

}  // namespace travik
