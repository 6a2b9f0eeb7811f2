#include "platform/editor.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <memory>
#include <new>

#include "document/core/find_engine.h"
#include "document/core/indentation.h"
#include "document/core/text.h"
#include "platform/editor_font.h"
#include "platform/bookmark_marks.h"

// Scintilla's document loader, declared here as Scintilla's own header does:
// same name, same global scope, same virtual functions. It must not sit in an
// anonymous namespace, or the compiler would assume that no class implements
// it and turn every call into a pure virtual call.
#ifdef _WIN32
#define SCI_LOADER_METHOD __stdcall
#else
#define SCI_LOADER_METHOD
#endif
class ILoader {
public:
    virtual int SCI_LOADER_METHOD Release() = 0;
    virtual int SCI_LOADER_METHOD AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* SCI_LOADER_METHOD ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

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

    // Only text changes are reported: a notice per marker would cost a signal
    // for each line that a bulk edit marks.
    send(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE |
                                   SC_MOD_CHANGEFOLD);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &Editor::onModified);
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

void Editor::loadFileBytes(std::string_view fileBytes) {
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
        toEditorTextPieces(fileBytes, [&](std::string_view piece) {
            if (piece.size() >= kBuffer / 4) {
                flush();
                if (ok) ok = loader->AddData(piece.data(), static_cast<ptrdiff_t>(piece.size())) == SC_STATUS_OK;
                return;
            }
            buffer += piece;
            if (buffer.size() >= kBuffer) flush();
        });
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
    send(SCI_GOTOPOS, 0);
    send(SCI_SETSCROLLWIDTH, 1);  // grows again with the longest line shown
    updateNumberMarginWidth();
    emit loaded();
}

void Editor::setKeepsStyles(bool on) {
    keepsStyles_ = on;
    const bool hasStyles = !(send(SCI_GETDOCUMENTOPTIONS) & SC_DOCUMENTOPTION_STYLES_NONE);
    if (hasStyles == on) return;
    // A document's options are fixed when it is made: the text moves to a new one.
    std::vector<std::pair<intptr_t, intptr_t>> marks;  // line, marker set
    for (auto line = send(SCI_MARKERNEXT, 0, -1); line >= 0; line = send(SCI_MARKERNEXT, line + 1, -1))
        marks.emplace_back(line, send(SCI_MARKERGET, line));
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
    send(SCI_SETUNDOCOLLECTION, 1);
    send(SCI_EMPTYUNDOBUFFER);
    send(SCI_SETSAVEPOINT);
    for (const auto& [line, set] : marks) send(SCI_MARKERADDSET, line, set);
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

void Editor::replaceRange(size_t start, size_t end, std::string_view text, bool markLines) {
    // Bulk edits go without Scintilla's change notices: QScintilla walks the
    // whole document for each one. The flag and the change marks are kept here.
    // Lines are compared before the edit, so the old text needs no copy;
    // with no marks to keep or to set there is nothing to compare for.
    keepLineMarks(start, end);
    const bool touchMarks = markLines || !keptMarks_.empty();
    const LineMatch match = touchMarks ? matchLines(rangeView(start, end), text) : LineMatch();
    const intptr_t mask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, 0);
    send(SCI_BEGINUNDOACTION);
    send(SCI_SETTARGETRANGE, start, static_cast<intptr_t>(end));
    send(SCI_REPLACETARGET, text.size(), reinterpret_cast<intptr_t>(text.data()));
    send(SCI_ENDUNDOACTION);
    send(SCI_SETMODEVENTMASK, mask);
    emit edited();
    if (touchMarks) restoreLineMarks(start, match, markLines);
    updateNumberMarginWidth();
}

void Editor::markChangedLines(size_t from, size_t to) {
    const int first = static_cast<int>(send(SCI_LINEFROMPOSITION, from));
    const int last = static_cast<int>(send(SCI_LINEFROMPOSITION, to));
    for (int line = first; line <= last; ++line) markLineChanged(static_cast<size_t>(line));
}

void Editor::markLineChanged(size_t line) {
    const intptr_t marks = send(SCI_MARKERGET, line);
    if (marks & (1 << kSavedMarker)) send(SCI_MARKERDELETE, line, kSavedMarker);
    if (!(marks & (1 << kUnsavedMarker))) send(SCI_MARKERADD, line, kUnsavedMarker);
}

void Editor::markChangedSpans(size_t start, const std::vector<LineSpan>& spans) {
    const auto first = static_cast<size_t>(send(SCI_LINEFROMPOSITION, start));
    for (const LineSpan& span : spans)
        for (size_t l = first + span.first; l <= first + span.last; ++l) markLineChanged(l);
}

void Editor::markChangesSaved() {
    for (int line = static_cast<int>(send(SCI_MARKERNEXT, 0, 1 << kUnsavedMarker)); line >= 0;
         line = static_cast<int>(send(SCI_MARKERNEXT, line + 1, 1 << kUnsavedMarker))) {
        send(SCI_MARKERDELETE, line, kUnsavedMarker);
        send(SCI_MARKERADD, line, kSavedMarker);
    }
    send(SCI_SETSAVEPOINT);
}

void Editor::undo() { undoRedo(SCI_UNDO); }

void Editor::redo() { undoRedo(SCI_REDO); }

void Editor::undoRedo(unsigned message) {
    // The notices after each step would make QScintilla copy the undone text
    // and convert it to UTF-16 (a whole document for a Pretty or Replace All).
    // The notices before each step say as much: where the step acts, what it
    // removes and how long its insertion is; the last step is done at the end.
    const intptr_t mask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
    send(message);
    send(SCI_SETMODEVENTMASK, mask);
    finishUndoStep();
    updateNumberMarginWidth();
}

void Editor::onModified(int position, int type, const char*, int length, int linesAdded, int, int, int, int, int) {
    const auto from = static_cast<size_t>(position);
    const auto size = static_cast<size_t>(length);
    const bool undoRedo = type & (SC_PERFORMED_UNDO | SC_PERFORMED_REDO);
    if (undoRedo && (type & (SC_MOD_BEFOREDELETE | SC_MOD_BEFOREINSERT))) {
        const bool secondHalf = (type & SC_MOD_BEFOREINSERT) && undoStep_.pending && undoStep_.position == from &&
                                undoStep_.inserted == 0;
        if (!secondHalf) {
            finishUndoStep();
            undoStep_.pending = true;
            undoStep_.position = from;
            undoStep_.removedLines = lineHashes({});  // nothing removed: one empty line
            undoStep_.inserted = 0;
            // Deleting lines merges their marks into the line above: keep them.
            keepLineMarks(from, (type & SC_MOD_BEFOREDELETE) ? from + size : from);
        }
        if (type & SC_MOD_BEFOREDELETE) undoStep_.removedLines = lineHashes(rangeView(from, from + size));
        else undoStep_.inserted = size;
        emit edited();
        return;
    }
    if (!(type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT))) return;
    emit edited();
    if (undoRedo && undoStep_.pending) {
        // Done once its insertion is in, or with the undo's last part.
        if ((type & SC_MOD_INSERTTEXT) || (type & SC_LASTSTEPINUNDOREDO)) finishUndoStep();
    } else {
        finishUndoStep();
        markChangedLines(from, (type & SC_MOD_INSERTTEXT) ? from + size : from);
    }
    if (linesAdded != 0) updateNumberMarginWidth();
}

void Editor::finishUndoStep() {
    if (!undoStep_.pending) return;
    undoStep_.pending = false;
    const size_t at = undoStep_.position;
    restoreLineMarks(at, matchLines(undoStep_.removedLines, rangeView(at, at + undoStep_.inserted)), true);
    undoStep_.removedLines = std::vector<uint64_t>();
}

void Editor::keepLineMarks(size_t from, size_t to) {
    keptMarks_.clear();
    const auto first = send(SCI_LINEFROMPOSITION, from);
    const auto last = send(SCI_LINEFROMPOSITION, to);
    // Counted first: a whole document's marks in one block, not in doublings.
    size_t count = 0;
    for (auto line = send(SCI_MARKERNEXT, first, -1); line >= 0 && line <= last;
         line = send(SCI_MARKERNEXT, line + 1, -1))
        ++count;
    keptMarks_.reserve(count);
    for (auto line = send(SCI_MARKERNEXT, first, -1); line >= 0 && line <= last;
         line = send(SCI_MARKERNEXT, line + 1, -1))
        keptMarks_.push_back({static_cast<uint32_t>(line - first), static_cast<uint32_t>(send(SCI_MARKERGET, line))});
}

namespace {

// Walks the lines of a text: each piece runs up to and with its line break.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    std::string_view next() {
        const size_t end = text_.find('\n', at_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end + 1;
        const std::string_view line = text_.substr(at_, stop - at_);
        at_ = stop;
        done_ = end == std::string_view::npos;
        return line;
    }
    /// Whether next() gave the last line.
    bool done() const { return done_; }
    /// Taken from the back: the last line, then the one before, and so on.
    std::string_view previous() {
        const size_t end = back_;
        const size_t limit = atLast_ ? end : end - 1;  // the line without its own line break
        atLast_ = false;
        const size_t lineBreak = limit == 0 ? std::string_view::npos : text_.rfind('\n', limit - 1);
        back_ = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
        return text_.substr(back_, end - back_);
    }
    void fromBack() {
        back_ = text_.size();
        atLast_ = true;
    }

private:
    std::string_view text_;
    size_t at_ = 0, back_ = 0;
    bool atLast_ = false, done_ = false;
};

// The lines of a text by their hashes: each piece as LineCursor gives it.
class HashCursor {
public:
    explicit HashCursor(const std::vector<uint64_t>& hashes) : hashes_(&hashes) {}
    uint64_t next() { return (*hashes_)[at_++]; }
    bool done() const { return at_ == hashes_->size(); }
    uint64_t previous() { return (*hashes_)[--back_]; }
    void fromBack() { back_ = hashes_->size(); }
    size_t lines() const { return hashes_->size(); }

private:
    const std::vector<uint64_t>* hashes_;
    size_t at_ = 0, back_ = 0;
};

uint64_t lineHash(std::string_view line) { return std::hash<std::string_view>{}(line); }

// The lines of a text as they stand.
class TextCursor : public LineCursor {
public:
    explicit TextCursor(std::string_view text) : LineCursor(text), text_(text) {}
    size_t lines() const { return static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1; }

private:
    std::string_view text_;
};

// A text's lines hashed as they are read, to be compared with a HashCursor's.
class HashingCursor : public TextCursor {
public:
    using TextCursor::TextCursor;
    uint64_t next() { return lineHash(TextCursor::next()); }
    uint64_t previous() { return lineHash(TextCursor::previous()); }
};

}  // namespace

// How the lines of a replaced text (before) match those of its replacement
// (after). The lines around the replaced text are the same in both, so line
// i of each text is the piece before its i-th line break. Each cursor is
// copied fresh for each walk.
template <typename Before, typename After>
Editor::LineMatch Editor::matchLineSequences(const Before& oldLines, const After& newLines) {
    LineMatch match;
    {
        Before before = oldLines;
        After after = newLines;
        while (!before.done() && !after.done()) match.differs.push_back(before.next() != after.next());
        if (before.done() && after.done()) {
            match.oldLines = match.newLines = match.differs.size();
            return match;
        }
    }
    match.differs = std::vector<bool>();
    match.oldLines = oldLines.lines();
    match.newLines = newLines.lines();
    const size_t m = match.oldLines, n = match.newLines;
    Before before = oldLines;
    After after = newLines;
    // Otherwise the lines that kept their place are the common lines at the start and at the end.
    while (match.head < std::min(m, n) && before.next() == after.next()) ++match.head;
    before.fromBack();
    after.fromBack();
    // The first line follows the text before the edit, the others a line
    // break: only two first lines, or two later lines, can be the same.
    while (match.tail < std::min(m, n) - std::max<size_t>(match.head, 1) && before.previous() == after.previous())
        ++match.tail;
    return match;
}

Editor::LineMatch Editor::matchLines(std::string_view oldText, std::string_view newText) {
    return matchLineSequences(TextCursor(oldText), TextCursor(newText));
}

std::vector<uint64_t> Editor::lineHashes(std::string_view text) {
    std::vector<uint64_t> hashes;
    hashes.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    for (HashingCursor lines(text); !lines.done();) hashes.push_back(lines.next());
    return hashes;
}

Editor::LineMatch Editor::matchLines(const std::vector<uint64_t>& oldLines, std::string_view newText) {
    return matchLineSequences(HashCursor(oldLines), HashingCursor(newText));
}

void Editor::restoreLineMarks(size_t position, const LineMatch& match, bool markChanges) {
    const size_t m = match.oldLines, n = match.newLines, head = match.head, tail = match.tail;
    // The old lines are asked for in ascending order, so the kept marks are
    // read front to back.
    size_t kept = 0;
    auto keptMark = [&](size_t j) -> intptr_t {
        while (kept < keptMarks_.size() && keptMarks_[kept].line < j) ++kept;
        return kept < keptMarks_.size() && keptMarks_[kept].line == j ? keptMarks_[kept].mask : 0;
    };
    const auto first = static_cast<size_t>(send(SCI_LINEFROMPOSITION, position));
    intptr_t nextMarked = send(SCI_MARKERNEXT, first, -1);
    for (size_t i = 0; i < n; ++i) {
        size_t j = i;  // the line's place in the old text
        bool changed;
        if (m == n) changed = match.differs[i];
        else if (i < head) changed = false;
        else if (i >= n - tail) j = i + m - n, changed = false;
        else changed = true;
        // A line in the middle takes the marks of the old line in its place, if any.
        const bool hadLine = changed && m != n ? j < m - tail : j < m;
        intptr_t mask = hadLine && !keptMarks_.empty() ? keptMark(j) : 0;
        if (changed && markChanges) mask = (mask & ~(intptr_t{1} << kSavedMarker)) | (intptr_t{1} << kUnsavedMarker);
        // Scintilla is asked only about lines that have marks or should.
        const auto at = static_cast<intptr_t>(first + i);
        if (nextMarked >= 0 && nextMarked < at) nextMarked = send(SCI_MARKERNEXT, at, -1);
        const bool hasMarks = nextMarked == at;
        if (!hasMarks && mask == 0) continue;
        if (hasMarks && send(SCI_MARKERGET, at) == mask) continue;
        if (hasMarks) send(SCI_MARKERDELETE, at, -1);
        if (mask) send(SCI_MARKERADDSET, at, mask);
    }
    keptMarks_.clear();
}

size_t Editor::selectionStartByte() { return static_cast<size_t>(send(SCI_GETSELECTIONSTART)); }
size_t Editor::selectionEndByte() { return static_cast<size_t>(send(SCI_GETSELECTIONEND)); }

void Editor::setSelectionBytes(size_t start, size_t end) {
    send(SCI_SETSEL, start, static_cast<intptr_t>(end));
}

size_t Editor::caretByte() { return static_cast<size_t>(send(SCI_GETCURRENTPOS)); }

void Editor::setCaretByte(size_t position) { send(SCI_GOTOPOS, position); }

int Editor::caretLine() { return static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETCURRENTPOS))); }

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

int Editor::pointSize() { return static_cast<int>(send(SCI_STYLEGETSIZE, STYLE_DEFAULT)); }

void Editor::setPointSize(int points) { applyFont(points); }

void Editor::toggleBookmark(int number) {
    const int marker = kBookmarkFirst + number;
    const int line = static_cast<int>(send(SCI_LINEFROMPOSITION, send(SCI_GETCURRENTPOS)));
    const bool here = send(SCI_MARKERGET, line) & (1 << marker);
    send(SCI_MARKERDELETEALL, marker);
    if (!here) send(SCI_MARKERADD, line, marker);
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

std::vector<int> Editor::markerLines(int marker) {
    std::vector<int> lines;
    for (intptr_t line = send(SCI_MARKERNEXT, 0, 1 << marker); line >= 0;
         line = send(SCI_MARKERNEXT, static_cast<uintptr_t>(line) + 1, 1 << marker))
        lines.push_back(static_cast<int>(line));
    return lines;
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
    return QsciScintilla::event(e);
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
    if (!e->text().isEmpty() && typesText(e) && encoding() == TextEncoding::Latin1 &&
        std::any_of(e->text().cbegin(), e->text().cend(), [](QChar c) { return c.unicode() > 0xFF; })) {
        // A Latin-1 document stores a typed character as its one byte; one
        // that Latin-1 does not hold is not typed (never a "?" in its place).
        e->accept();
        return;
    }
    if (e->text().isEmpty() || typesText(e)) {
        QsciScintilla::keyPressEvent(e);
        return;
    }
    // Scintilla's own key commands still run; the text is dropped.
    QKeyEvent command(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                      e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count());
    QsciScintilla::keyPressEvent(&command);
    e->setAccepted(command.isAccepted());
}

bool Editor::focusNextPrevChild(bool next) {
    // The Tab key moves the focus on; it never types into the text.
    return QWidget::focusNextPrevChild(next);
}

}  // namespace travik
