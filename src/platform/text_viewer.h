// A read-only window that shows a text file when the desktop has no viewer
// for it: fixed-pitch text, Find with Ctrl+F, Close.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QLabel;

namespace travik {

class TextViewer : public QDialog {
    Q_OBJECT
public:
    /// Shows text (UTF-8 bytes) under the title; deletes itself when closed.
    TextViewer(const QString& title, const QByteArray& text, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return text_; }
    QLineEdit* findField() const { return findField_; }

    /// Selects the next match of the find field's text after the selection,
    /// wrapping at the end; false when there is none.
    bool findNext();

private:
    QPlainTextEdit* text_;
    QLineEdit* findField_;
    QLabel* findStatus_;
};

}  // namespace travik
