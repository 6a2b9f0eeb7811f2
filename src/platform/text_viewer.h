// A read-only window that shows a text file when the desktop has no viewer
// for it: the file's bytes in the editor's face, Find with Ctrl+F, Close.
#pragma once

#include <QDialog>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/reader_text.h"

class QLineEdit;
class QLabel;

namespace travik {

/// The text of the viewer: a read-only Scintilla view over a file's raw bytes.
class ViewerText : public ReaderText {
    Q_OBJECT
public:
    explicit ViewerText(QWidget* parent = nullptr);
    ~ViewerText() override;

    /// Shows a file's bytes as they stand, read piece by piece into the text
    /// with no other copy of the whole; only lines longer than kLongestLine
    /// are broken. Throws FileError or std::bad_alloc; the text is then empty.
    void loadFile(const QString& path);
    /// The whole text; valid until the next load.
    std::string_view textView() const;
    size_t selectionStartByte() const;
    size_t selectionEndByte() const;
    /// Selects bytes [start, end) and scrolls them into view.
    void setSelectionBytes(size_t start, size_t end);
    /// The face the text is shown in.
    QByteArray fontFamily() const;

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    /// Shows a new empty document of the given capacity, without style bytes.
    void showNewDocument(size_t capacity);
    /// Shows a document made for this view (taking over its reference), read-only.
    void showDocument(void* doc);

    // The document QScintilla's own handle names: kept alive while a document
    // of this view's own is shown, and shown again before the view goes.
    void* firstDocument_ = nullptr;
};

class TextViewer : public QDialog {
    Q_OBJECT
public:
    /// An empty viewer under the title; deletes itself when closed.
    explicit TextViewer(const QString& title, QWidget* parent = nullptr);

    /// Shows the file from its top; throws FileError or std::bad_alloc.
    void loadFile(const QString& path) { text_->loadFile(path); }

    ViewerText* textView() const { return text_; }
    QLineEdit* findField() const { return findField_; }

    /// Selects the next match of the find field's text after the selection,
    /// in any case, wrapping at the end; false when there is none.
    bool findNext();

private:
    ViewerText* text_;
    QLineEdit* findField_;
    QLabel* findStatus_;
};

}  // namespace travik
