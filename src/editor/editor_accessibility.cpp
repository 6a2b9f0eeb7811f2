// QScintilla's accessibility interface works out the caret's character
// offset from the start of the text at every screen update that follows a
// caret move: a walk over everything before the caret, about 140 ms at the
// end of a million lines, for every key typed there. Qt creates the
// interface for each widget it shows, whether or not an assistive technology
// listens. So while none is active the editor gets a plain widget interface,
// and QScintilla's full one as soon as one becomes active. Its text events
// count the same way, from Scintilla's notices after each change: the editor
// asks for those only while an assistive technology is active.
#include "editor/editor_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include "editor/editor.h"

namespace travik {

namespace {

// Whether an assistive technology is active, as the platform last said.
bool assistiveTechnology = false;

QAccessibleInterface* plainWhileInactive(const QString& className, QObject* object) {
    if (assistiveTechnology || QAccessible::isActive() || className != QLatin1String(Editor::staticMetaObject.className()) ||
        !object || !object->isWidgetType())
        return nullptr;  // QScintilla's own factory answers
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

// An assistive technology that starts later gets QScintilla's interface:
// the plain ones are dropped, and the next query makes the full one. The
// editors ask for the change notices QScintilla makes its text events of.
class Activation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        assistiveTechnology = active;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* editor = qobject_cast<Editor*>(widget);
            if (!editor) continue;
            editor->applyChangeNotices();
            if (!active) continue;
            if (QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(editor))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(plain));
        }
    }
};

}  // namespace

bool assistiveTechnologyListens() { return assistiveTechnology || QAccessible::isActive(); }

void installEditorAccessibility() {
    static const bool installed = [] {
        assistiveTechnology = QAccessible::isActive();
        QAccessible::installFactory(plainWhileInactive);
        QAccessible::installActivationObserver(new Activation);
        return true;
    }();
    (void)installed;
}

}  // namespace travik
