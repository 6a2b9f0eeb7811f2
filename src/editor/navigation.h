// Going back and forward over the user's jumps: the history of places, kept
// in step with the editor's text; the mouse's back and forward buttons on the
// widgets it watches; and Ctrl+click in the text, which asks for the
// definition of what was clicked.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

#include "editor/core/navigation_history.h"

namespace travik {

class Editor;

class Navigation : public QObject {
    Q_OBJECT
public:
    /// document: the path of the document the editor shows (empty without a name).
    Navigation(Editor* editor, std::function<QString()> document);

    NavigationHistory& history() { return history_; }
    /// The caret's place in the shown document.
    NavigationPlace here() const;
    static NavigationPlace place(const QString& file, size_t position);
    static QString fileOf(const NavigationPlace& place);

    /// A jump in the shown document from position to where the caret is now.
    void jumpedFrom(size_t position);
    /// Takes the mouse's back and forward buttons pressed on widget.
    void watch(QWidget* widget);

signals:
    void backRequested();
    void forwardRequested();
    /// Ctrl+click in the text, once the caret is at the clicked place.
    void definitionRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Editor* editor_;
    std::function<QString()> document_;
    NavigationHistory history_;
    QPoint pressedAt_;
    bool ctrlPressed_ = false;
};

}  // namespace travik
