#include "editor/code_completion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "editor/editor.h"
#include "platform/editor_font.h"

namespace travik {

namespace {

constexpr size_t kMaxOffered = 200;    // names in the list; typing narrows them
constexpr int kShownRows = 10;         // rows of the list before it scrolls
constexpr int kMaxContinuations = 50;  // lines looked back for a statement's start
constexpr size_t kMaxStatement = 16384;
constexpr int kDetailRole = Qt::UserRole;

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Each name with what it is beside it, right-aligned and muted.
class CandidateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QString detail = index.data(kDetailRole).toString();
        if (detail.isEmpty()) return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        QFont small = option.font;
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
        painter->setFont(small);
        painter->drawText(option.rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, detail);
        painter->restore();
    }
};

bool isNameKey(int ch) { return ch > 0 && ch < 128 && isSnobolNameChar(static_cast<char>(ch)); }

}  // namespace

CodeCompletion::CodeCompletion(Editor* editor)
    : QObject(editor), editor_(editor), viewport_(editor->viewport()), list_(new QListWidget(viewport_)),
      hint_(new QLabel(viewport_)) {
    setObjectName(QStringLiteral("codeCompletion"));
    names_ = [] {
        static const auto none = std::make_shared<const ProgramNames>();
        return none;
    };
    fontFamily_ = QString::fromLatin1(editorFontFamily());  // the text's face, looked up once

    // Neither widget takes the focus: the keys stay with the text.
    list_->setObjectName(QStringLiteral("completionList"));
    list_->setAccessibleName(QStringLiteral("Names that fit"));
    list_->setFocusPolicy(Qt::NoFocus);
    list_->viewport()->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new CandidateDelegate(list_));
    list_->setFrameShape(QFrame::Box);
    list_->setCursor(Qt::ArrowCursor);
    // A choice shows as clearly as in a focused list.
    QPalette palette = list_->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list_->setPalette(palette);
    list_->hide();
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { take(list_->row(item)); });

    hint_->setObjectName(QStringLiteral("argumentHint"));
    hint_->setAccessibleName(QStringLiteral("Arguments"));
    hint_->setTextFormat(Qt::RichText);
    hint_->setFocusPolicy(Qt::NoFocus);
    hint_->setFrameStyle(QFrame::Box | QFrame::Plain);
    hint_->setMargin(3);
    hint_->setAutoFillBackground(true);
    hint_->setPalette(QToolTip::palette());
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->hide();

    connect(editor_, &QsciScintillaBase::SCN_CHARADDED, this, &CodeCompletion::charAdded);
    connect(editor_, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        if (list_->isVisible() || hint_->isVisible()) scheduleRefresh();
    });
    connect(editor_, &Editor::stylesReset, this, [this] {
        hideList();
        hideHint();
    });
    editor_->installEventFilter(this);
    viewport_->installEventFilter(this);
}

void CodeCompletion::setOn(bool on) {
    on_ = on;
    if (!on) {
        hideList();
        hideHint();
    }
}

void CodeCompletion::setNamesSource(NamesSource source) { names_ = std::move(source); }

bool CodeCompletion::hasChoice() const { return list_->isVisible() && list_->currentRow() >= 0; }

CodeCompletion::Statement CodeCompletion::statementBeforeCaret() {
    Statement s;
    // First: reading the names the first time reads the text, which may move
    // the editor's gap and with it the view of the statement.
    const auto names = names_();
    const size_t caret = editor_->caretByte();
    const int line = editor_->lineAt(caret);
    // A statement goes on in lines that start with '+' or '.'.
    int first = line;
    for (int back = 0; back < kMaxContinuations && first > 0; ++back) {
        const size_t start = editor_->lineStartByte(first);
        const std::string_view c = editor_->rangeView(start, start + 1);
        if (c.empty() || (c[0] != '+' && c[0] != '.')) break;
        --first;
    }
    s.start = editor_->lineStartByte(first);
    if (caret - s.start > kMaxStatement) s.start = editor_->lineStartByte(line);
    s.text = editor_->rangeView(s.start, caret);
    s.afterEnd = names->endLine >= 0 && line > names->endLine;
    return s;
}

bool CodeCompletion::canOffer() {
    if (!on_ || editor_->isReadOnly() || !editor_->hasFocus()) return false;
    return editor_->selectionStartByte() == editor_->selectionEndByte() && editor_->selectionRanges().size() == 1;
}

void CodeCompletion::charAdded(int ch) {
    if (!on_) return;
    if (isNameKey(ch) || ch == '&') {
        updateList(false);
    } else {
        hideList();  // a blank, an operator, a bracket: the word is over
        if (ch == '(' || ch == ',') hintAsked_ = true;
    }
    scheduleRefresh();
}

void CodeCompletion::updateList(bool asked) {
    if (!canOffer()) return hideList();
    const Statement s = statementBeforeCaret();
    if (s.afterEnd) return hideList();
    const CompletionContext context = completionContext(s.text);
    if (context.kind == CompletionKind::None) return hideList();
    const std::string_view prefix = s.text.substr(context.wordStart);
    if (!asked && list_->isVisible() && (prefix.empty() || s.start + context.wordStart != wordStart_))
        return hideList();  // the word the list was for is gone
    const size_t typed = prefix.size() + (context.kind == CompletionKind::Keyword ? 1 : 0);  // the '&' counts
    if (!asked && !list_->isVisible() && typed < 3) return;
    const auto names = names_();
    const std::vector<Candidate> offered = completionCandidates(context.kind, prefix, *names, kMaxOffered);
    if (offered.empty()) return hideList();
    wordStart_ = s.start + context.wordStart;
    listCaret_ = editor_->caretByte();
    if (asked && offered.size() == 1 && !list_->isVisible()) {
        // Asked for, and only one name fits: it goes in.
        list_->clear();
        list_->addItem(fromUtf8(offered[0].text));
        take(0);
        return;
    }
    // A name chosen before stays chosen while it still fits.
    const QString chosen = list_->isVisible() && list_->currentItem() ? list_->currentItem()->text() : QString();
    list_->clear();
    int keep = -1;
    for (const Candidate& c : offered) {
        auto* item = new QListWidgetItem(fromUtf8(c.text));
        item->setData(kDetailRole, fromUtf8(c.detail));
        if (!chosen.isEmpty() && item->text().compare(chosen, Qt::CaseInsensitive) == 0) keep = list_->count();
        list_->addItem(item);
    }
    list_->setCurrentRow(asked ? 0 : keep);
    if (list_->currentRow() < 0) list_->clearSelection();
    QFont font(fontFamily_);
    font.setPointSize(editor_->pointSize());
    list_->setFont(font);
    list_->show();
    list_->raise();
    placeWidgets();
}

void CodeCompletion::hideList() {
    if (!list_->isHidden()) list_->hide();
}

void CodeCompletion::moveChoice(int key) {
    const int count = list_->count();
    const int page = std::max(1, kShownRows - 1);
    int row = list_->currentRow();
    switch (key) {
        case Qt::Key_Down: row = row < 0 ? 0 : std::min(count - 1, row + 1); break;
        case Qt::Key_Up: row = row < 0 ? count - 1 : std::max(0, row - 1); break;
        case Qt::Key_PageDown: row = row < 0 ? std::min(count - 1, page) : std::min(count - 1, row + page); break;
        case Qt::Key_PageUp: row = row < 0 ? 0 : std::max(0, row - page); break;
        default: break;
    }
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->currentItem());
}

void CodeCompletion::take(int row) {
    QListWidgetItem* item = list_->item(row);
    if (!item) return hideList();
    const QByteArray text = item->text().toUtf8();
    // The whole word is replaced, also the part after the caret.
    const size_t caret = editor_->caretByte();
    size_t end = caret;
    const std::string_view after = editor_->rangeView(caret, caret + 256);
    while (end - caret < after.size() && isSnobolNameChar(after[end - caret])) ++end;
    hideList();
    if (wordStart_ > caret) return;
    editor_->replaceRange(wordStart_, end, std::string_view(text.constData(), static_cast<size_t>(text.size())));
    editor_->setCaretByte(wordStart_ + static_cast<size_t>(text.size()));
    scheduleRefresh();
}

void CodeCompletion::updateHint(bool asked) {
    if (!asked && hint_->isHidden()) return;
    if (!canOffer()) return hideHint();
    const Statement s = statementBeforeCaret();
    // The innermost call of a function with arguments to show.
    const auto names = names_();
    std::optional<CallAtCaret> call;
    std::optional<ArgumentHint> hint;
    if (!s.afterEnd) {
        for (CallAtCaret& c : callsAtCaret(s.text)) {
            hint = argumentHint(c.name, c.argument, *names);
            if (hint) {
                call = std::move(c);
                break;
            }
        }
    }
    if (!hint) return hideHint();
    const size_t breakAt = std::min(hint->text.find('\n'), hint->text.size());
    const std::string_view text = hint->text;
    auto esc = [](std::string_view part) { return fromUtf8(part).toHtmlEscaped(); };
    QString html = QStringLiteral("<span style=\"white-space:pre\">") + esc(text.substr(0, hint->highlightStart));
    if (hint->highlightEnd > hint->highlightStart)
        html += QStringLiteral("<b><u>") +
                esc(text.substr(hint->highlightStart, hint->highlightEnd - hint->highlightStart)) +
                QStringLiteral("</u></b>");
    html += esc(text.substr(hint->highlightEnd, breakAt - hint->highlightEnd)) + QStringLiteral("</span>");
    if (breakAt < text.size()) html += QStringLiteral("<br>") + esc(text.substr(breakAt + 1));
    QFont font(fontFamily_);
    font.setPointSize(editor_->pointSize());
    hint_->setFont(font);
    hint_->setText(html);
    hint_->adjustSize();
    hintAnchor_ = s.start + call->openParen - call->name.size();
    hint_->show();
    hint_->raise();
    placeWidgets();
}

void CodeCompletion::hideHint() {
    if (!hint_->isHidden()) hint_->hide();
}

void CodeCompletion::placeWidgets() {
    QWidget* view = editor_->viewport();
    const QRect caretLine = editor_->characterRect(editor_->caretByte());
    int below = caretLine.top() + caretLine.height();  // the first free row under the line
    int above = caretLine.top();
    if (hint_->isVisible()) {
        // Above the call's line where there is room, else under the caret's.
        const QRect anchor = editor_->characterRect(hintAnchor_);
        const int x = std::clamp(anchor.left() - 4, 0, std::max(0, view->width() - hint_->width()));
        const int top = std::min(anchor.top(), caretLine.top()) - hint_->height();
        if (top >= 0) {
            hint_->move(x, top);
            above = top;
        } else {
            hint_->move(x, below);
            below += hint_->height();
        }
    }
    if (list_->isVisible()) {
        const int rowHeight = std::max(1, list_->sizeHintForRow(0));
        const int rows = std::min(list_->count(), kShownRows);
        const int frame = 2 * list_->frameWidth();
        const int height = rows * rowHeight + frame;
        int width = 0;
        const QFontMetrics names(list_->font());
        QFont small = list_->font();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
        const QFontMetrics details(small);
        for (int i = 0; i < list_->count(); ++i) {
            const QListWidgetItem* item = list_->item(i);
            const QString detail = item->data(kDetailRole).toString();
            width = std::max(width, names.horizontalAdvance(item->text()) +
                                        (detail.isEmpty() ? 0 : details.horizontalAdvance(detail) + 3 * names.averageCharWidth()));
        }
        width += frame + 16 + (list_->count() > kShownRows ? list_->verticalScrollBar()->sizeHint().width() : 0);
        width = std::clamp(width, 120, std::max(120, view->width() * 4 / 5));
        const QRect word = editor_->characterRect(wordStart_);
        const int x = std::clamp(word.left() - list_->frameWidth() - 3, 0, std::max(0, view->width() - width));
        const int y = below + height <= view->height() || above - height < 0 ? below : above - height;
        list_->setGeometry(x, y, width, height);
    }
}

void CodeCompletion::completeAtCaret() {
    if (!canOffer()) return;
    hideList();
    updateList(true);
    updateHint(true);
}

void CodeCompletion::scheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, &CodeCompletion::refresh);
}

void CodeCompletion::refresh() {
    refreshPending_ = false;
    if (!on_) return;
    if (list_->isVisible() && editor_->caretByte() != listCaret_) {
        // The caret went back in the word, or on: the list follows; out of the word, it goes.
        const size_t caret = editor_->caretByte();
        const std::string_view word = caret >= wordStart_ ? editor_->rangeView(wordStart_, caret) : std::string_view();
        if (caret < wordStart_ || word.size() > 256 || !std::all_of(word.begin(), word.end(), isSnobolNameChar)) hideList();
        else updateList(false);
    }
    const bool asked = hintAsked_;
    hintAsked_ = false;
    updateHint(asked);
    if (list_->isVisible() || hint_->isVisible()) placeWidgets();
}

bool CodeCompletion::eventFilter(QObject* watched, QEvent* event) {
    // Also called while the editor is being destroyed: the viewport is known
    // by the pointer kept, not asked of the editor.
    if (!on_) return false;
    if (watched == viewport_) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel) {
            hideList();
            if (event->type() == QEvent::MouseButtonPress) hideHint();
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::FocusOut:
            hideList();
            hideHint();
            return false;
        case QEvent::Resize:
            if (list_->isVisible() || hint_->isVisible()) scheduleRefresh();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool plain = mods == Qt::NoModifier;
            const bool complete = key->key() == Qt::Key_Space && mods == Qt::ControlModifier;
            bool ours = complete;
            if (list_->isVisible() && plain) {
                switch (key->key()) {
                    case Qt::Key_Up:
                    case Qt::Key_Down:
                    case Qt::Key_PageUp:
                    case Qt::Key_PageDown:
                    case Qt::Key_Tab:
                    case Qt::Key_Escape:
                        ours = true;
                        break;
                    case Qt::Key_Return:
                    case Qt::Key_Enter:
                        ours = hasChoice();  // with nothing chosen, Enter breaks the line
                        break;
                    default:
                        break;
                }
            }
            if (!list_->isVisible() && hint_->isVisible() && plain && key->key() == Qt::Key_Escape) ours = true;
            if (event->type() == QEvent::ShortcutOverride) {
                if (!ours) return false;
                event->accept();  // the key comes here, not to a shortcut
                return true;
            }
            if (!ours) {
                if (list_->isVisible() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) hideList();
                if (list_->isVisible() || hint_->isVisible()) scheduleRefresh();
                return false;
            }
            if (complete) {
                completeAtCaret();
            } else if (key->key() == Qt::Key_Escape) {
                if (list_->isVisible()) hideList();
                else hideHint();
            } else if (key->key() == Qt::Key_Tab) {
                take(std::max(0, list_->currentRow()));
            } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                take(list_->currentRow());
            } else {
                moveChoice(key->key());
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace travik
