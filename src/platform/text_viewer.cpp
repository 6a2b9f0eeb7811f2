#include "platform/text_viewer.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <new>

#include "document/core/find_engine.h"
#include "document/core/text.h"
#include "platform/file_io.h"
#include "platform/scintilla_loader.h"

#include "platform/fixed_font.h"

namespace travik {

namespace {

// Breaks lines longer than a limit into display lines of at most that many
// bytes (a few more to finish a UTF-8 character), across the pieces of a
// file: Scintilla lays out a whole line whenever a part of it is shown, at
// about half a microsecond a byte, and a cross reference's rows run to
// megabytes.
class LongLineBreaker {
public:
    explicit LongLineBreaker(size_t limit) : limit_(limit) {}
    template <typename Sink>
    void feed(std::string_view piece, Sink&& sink) {
        size_t from = 0;  // start of the bytes not yet handed on
        BreakFinder breaks(piece);
        for (size_t i = 0; i < piece.size();) {
            // The line goes on to its break (a line break of the file's own)
            // or to the end of the piece; only one that reaches the limit is
            // looked at byte by byte.
            const size_t next = breaks.next(i);
            const size_t end = next == std::string_view::npos ? piece.size() : next;
            const size_t room = column_ < limit_ ? limit_ - column_ : 0;
            if (end - i <= room) {
                column_ += end - i;
                if (next == std::string_view::npos) break;
                column_ = 0;
                i = next + 1;
                continue;
            }
            // At the limit, break before the next byte unless it continues a
            // UTF-8 character (at most three do).
            size_t at = i + room;
            column_ = std::max(column_, limit_);
            while (at < end && column_ < limit_ + 3 && (static_cast<unsigned char>(piece[at]) & 0xC0) == 0x80) {
                ++at;
                ++column_;
            }
            if (at == end) {
                if (next == std::string_view::npos) break;
                column_ = 0;
                i = next + 1;
                continue;
            }
            sink(piece.substr(from, at - from));
            sink(std::string_view("\n"));
            from = at;
            column_ = 0;
            i = at;
        }
        sink(piece.substr(from));
    }

private:
    size_t limit_;
    size_t column_ = 0;  // bytes of the current line so far
};

}  // namespace

ViewerText::ViewerText(QWidget* parent)
    : ReaderText(parent), firstDocument_(SendScintillaPtrResult(SCI_GETDOCPOINTER)) {
    setObjectName(QStringLiteral("viewerText"));
    send(SCI_ADDREFDOCUMENT, 0, reinterpret_cast<intptr_t>(firstDocument_));
    // A match that Find scrolls to keeps a few lines of context around it.
    send(SCI_SETYCARETPOLICY, CARET_SLOP | CARET_EVEN, 3);
    showNewDocument(0);
}

ViewerText::~ViewerText() {
    send(SCI_SETDOCPOINTER, 0, reinterpret_cast<intptr_t>(firstDocument_));
    send(SCI_RELEASEDOCUMENT, 0, reinterpret_cast<intptr_t>(firstDocument_));
}

void ViewerText::showNewDocument(size_t capacity) {
    // No style bytes: the text is never coloured, and it needs half the memory.
    void* doc = reinterpret_cast<void*>(send(SCI_CREATEDOCUMENT, capacity, SC_DOCUMENTOPTION_STYLES_NONE));
    if (!doc) throw std::bad_alloc();
    showDocument(doc);
}

void ViewerText::showDocument(void* doc) {
    send(SCI_SETDOCPOINTER, 0, reinterpret_cast<intptr_t>(doc));
    send(SCI_RELEASEDOCUMENT, 0, reinterpret_cast<intptr_t>(doc));
    setUpDocument();
}

void ViewerText::loadFile(const QString& path) {
    // The text goes into a document of its own, without a view, undo or
    // notices, and is shown once it is complete. The file's size is only a
    // hint for its first allocation: the file may change while it is read,
    // and Scintilla grows its buffer (a copy, and up to a sixth more) once
    // the text would fill it, so leave it some room.
    const qint64 size = QFileInfo(path).size();
    const size_t capacity = size > 0 && size < kMaxFileSize ? static_cast<size_t>(size) + (1 << 16) : 0;
    // No style bytes: the text is never coloured, and it needs half the memory.
    auto* loader = reinterpret_cast<ILoader*>(send(SCI_CREATELOADER, capacity, SC_DOCUMENTOPTION_STYLES_NONE));
    if (!loader) throw std::bad_alloc();
    auto release = [](ILoader* pending) { pending->Release(); };
    std::unique_ptr<ILoader, decltype(release)> pending(loader, release);
    LongLineBreaker breaker(kLongestLine);
    const auto add = [&](std::string_view part) {
        // Scintilla reports a failed allocation as a status, not an exception.
        if (!part.empty() && loader->AddData(part.data(), static_cast<ptrdiff_t>(part.size())) != SC_STATUS_OK)
            throw std::bad_alloc();
    };
    try {
        readFilePieces(path, [&](std::string_view piece) { breaker.feed(piece, add); });
    } catch (...) {
        showNewDocument(0);
        throw;
    }
    void* doc = pending.release()->ConvertToDocument();
    if (!doc) {
        showNewDocument(0);
        throw std::bad_alloc();
    }
    showDocument(doc);
    send(SCI_GOTOPOS, 0);
}

std::string_view ViewerText::textView() const {
    const auto length = static_cast<size_t>(send(SCI_GETLENGTH));
    const auto* data = reinterpret_cast<const char*>(send(SCI_GETCHARACTERPOINTER));
    return length ? std::string_view(data, length) : std::string_view();
}

size_t ViewerText::selectionStartByte() const { return static_cast<size_t>(send(SCI_GETSELECTIONSTART)); }

size_t ViewerText::selectionEndByte() const { return static_cast<size_t>(send(SCI_GETSELECTIONEND)); }

void ViewerText::setSelectionBytes(size_t start, size_t end) {
    send(SCI_SETSEL, start, static_cast<intptr_t>(end));
    send(SCI_SCROLLCARET);
}

QByteArray ViewerText::fontFamily() const {
    QByteArray name(static_cast<int>(send(SCI_STYLEGETFONT, STYLE_DEFAULT, 0)), '\0');
    send(SCI_STYLEGETFONT, STYLE_DEFAULT, reinterpret_cast<intptr_t>(name.data()));
    return name;
}

bool ViewerText::focusNextPrevChild(bool next) {
    // Nothing is typed here: the Tab key moves the focus on.
    return QWidget::focusNextPrevChild(next);
}

void ViewerText::keyPressEvent(QKeyEvent* e) {
    // Escape belongs to the window (it closes the viewer), not to Scintilla.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->ignore();
        return;
    }
    QsciScintilla::keyPressEvent(e);
}

TextViewer::TextViewer(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setSizeGripEnabled(true);

    text_ = new ViewerText(this);

    auto* findLabel = new QLabel(tr("&Find:"), this);
    findField_ = new QLineEdit(this);
    findField_->setObjectName(QStringLiteral("viewerFind"));
    findLabel->setBuddy(findField_);
    findStatus_ = new QLabel(this);
    auto* next = new QPushButton(tr("Find &Next"), this);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(findField_, 1);
    findRow->addWidget(next);
    findRow->addWidget(findStatus_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(text_, 1);
    column->addLayout(findRow);
    column->addWidget(buttons);

    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        findField_->setFocus();
        findField_->selectAll();
    });
    addAction(find);
    connect(findField_, &QLineEdit::returnPressed, this, &TextViewer::findNext);
    connect(next, &QPushButton::clicked, this, &TextViewer::findNext);
    next->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    resize(720, 560);
    text_->setFocus();
}

bool TextViewer::findNext() {
    const QByteArray needle = findField_->text().toUtf8();
    if (needle.isEmpty()) return false;
    const std::string_view text = text_->textView();
    const std::string_view what(needle.constData(), static_cast<size_t>(needle.size()));
    // From the end of the selection on, then once more from the top.
    std::optional<Match> found = findForward(text, text_->selectionEndByte(), what, false);
    if (!found) found = findForward(text, 0, what, false);
    if (found) text_->setSelectionBytes(found->start, found->start + found->length);
    findStatus_->setText(found ? QString() : tr("Not found"));
    return found.has_value();
}

}  // namespace travik
