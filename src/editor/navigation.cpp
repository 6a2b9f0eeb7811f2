#include "editor/navigation.h"

#include <QMouseEvent>

#include "editor/editor.h"

namespace travik {

Navigation::Navigation(Editor* editor, std::function<QString()> document)
    : QObject(editor), editor_(editor), document_(std::move(document)) {
    // The places in the shown document move with its text.
    connect(editor_, &Editor::replaced, this, [this](size_t position, size_t removed, size_t inserted, size_t, size_t, size_t) {
        if (!history_.places().empty()) history_.replaced(document_().toStdString(), position, removed, inserted);
    });
    // A document without a name is gone once another text is loaded.
    connect(editor_, &Editor::loaded, this, [this] { history_.forget(std::string()); });
    editor_->viewport()->installEventFilter(this);
}

NavigationPlace Navigation::here() const { return place(document_(), editor_->caretByte()); }

NavigationPlace Navigation::place(const QString& file, size_t position) { return {file.toStdString(), position}; }

QString Navigation::fileOf(const NavigationPlace& place) { return QString::fromStdString(place.file); }

void Navigation::jumpedFrom(size_t position) { history_.jumped(place(document_(), position), here()); }

void Navigation::watch(QWidget* widget) { widget->installEventFilter(this); }

bool Navigation::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && (mouse->button() == Qt::BackButton || mouse->button() == Qt::ForwardButton)) {
        if (mouse->button() == Qt::BackButton) emit backRequested();
        else emit forwardRequested();
        return true;
    }
    if (watched != editor_->viewport() || mouse->button() != Qt::LeftButton) return false;
    const bool ctrl = (mouse->modifiers() & Qt::ControlModifier) && !(mouse->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
    if (type == QEvent::MouseButtonPress) {
        ctrlPressed_ = ctrl;
        pressedAt_ = mouse->position().toPoint();
    } else if (ctrl && ctrlPressed_ && (mouse->position().toPoint() - pressedAt_).manhattanLength() < 4) {
        ctrlPressed_ = false;
        // Once the editor has done with the click: going there may load another file.
        QMetaObject::invokeMethod(this, &Navigation::definitionRequested, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace travik
