// Completion and argument hints in the editor, off until turned on: while a
// name is typed (from its third character, or at once with Ctrl+Space) a list
// below the word offers the names that fit; Enter or Tab takes the choice,
// Escape closes it, and every other key goes to the text. Inside the
// brackets of a call a hint above the line shows the function's arguments,
// the current one marked.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

#include "language/completion.h"

class QLabel;
class QListWidget;

namespace travik {

class Editor;

class CodeCompletion : public QObject {
    Q_OBJECT
public:
    explicit CodeCompletion(Editor* editor);

    bool isOn() const { return on_; }
    void setOn(bool on);

    /// Where the program's own names come from (none until it is set).
    using NamesSource = std::function<std::shared_ptr<const ProgramNames>()>;
    void setNamesSource(NamesSource source);

    /// Offers what fits the caret (Ctrl+Space): the list, with its first name
    /// chosen, or the one name that fits put in at once; and the argument
    /// hint when the caret is in a call.
    void completeAtCaret();

    /// The list of names and the argument hint, hidden while not on offer.
    QListWidget* list() const { return list_; }
    QLabel* hint() const { return hint_; }
    /// Whether a name of the list is chosen (Enter takes only a chosen one).
    bool hasChoice() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Statement {
        std::string_view text;  // from the statement's first line to the caret
        size_t start = 0;       // the byte its text starts at
        bool afterEnd = false;
    };
    Statement statementBeforeCaret();
    bool canOffer();
    void charAdded(int ch);
    /// Fills the list with what fits the word at the caret, or hides it;
    /// opens it only when asked or from the word's third character.
    void updateList(bool asked);
    void hideList();
    void moveChoice(int key);
    void take(int row);
    void updateHint(bool asked);
    void hideHint();
    void placeWidgets();
    void scheduleRefresh();
    void refresh();

    Editor* editor_;
    NamesSource names_;
    QWidget* viewport_;
    QListWidget* list_;
    QLabel* hint_;
    QString fontFamily_;
    bool on_ = false;
    bool refreshPending_ = false;
    bool hintAsked_ = false;  // '(' or ',' typed: show the hint if in a call
    size_t wordStart_ = 0;    // the word the list completes
    size_t listCaret_ = 0;    // the caret when the list was filled
    size_t hintAnchor_ = 0;   // the called name's first byte
};

}  // namespace travik
