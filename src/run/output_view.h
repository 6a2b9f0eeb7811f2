// The output view beside the error list: what a program run in the window
// prints, as it comes, with a line to type its input into, End Input, Stop,
// and how the run ended. The text is kept as the program's bytes; a flood
// of output is shown in batches and only its last part is kept.
#pragma once

#include <QByteArray>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/core/encoding.h"
#include "platform/reader_text.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace travik {

/// The read-only text of the view: a Scintilla view over raw bytes, without
/// styles or undo, whose lines are broken after kLongestLine bytes.
class OutputText : public ReaderText {
    Q_OBJECT
public:
    explicit OutputText(QWidget* parent = nullptr);
    ~OutputText() override;

    void clearText();
    void appendBytes(std::string_view bytes);
    /// Removes the lines before the one that holds byte at; returns how many bytes went.
    size_t dropFront(size_t at);
    size_t length() const;
    std::string textBytes() const;
    /// Whether the last line is in view, so that new output should follow.
    bool showsEnd() const;
    void showEnd();
    void setEncoding(TextEncoding encoding);

private:
    void appendRaw(std::string_view bytes);

    size_t column_ = 0;  // bytes of the last line so far
};

class OutputView : public QWidget {
    Q_OBJECT
public:
    explicit OutputView(QWidget* parent = nullptr);

    /// At least this much of the latest output is kept; what went before is dropped and counted.
    static constexpr size_t kKeptBytes = 10 * 1024 * 1024;

    /// A new run of the named program: the text is emptied and input opened.
    void begin(const QString& programName, TextEncoding encoding);
    /// Output as it comes (shown within a moment, in batches).
    void append(const QByteArray& bytes);
    /// The program's input was closed: the input line is closed too.
    void inputEnded();
    /// The run ended: everything is shown, and how it ended.
    void end(const QString& how);
    /// Shows what has come so far at once.
    void flush();

    OutputText* text() const { return text_; }
    QLineEdit* input() const { return input_; }
    QString status() const;
    /// What was dropped ("The first 123 bytes of output are not shown."), empty when nothing.
    QString droppedNotice() const;

signals:
    /// Enter in the input line: the line typed, without a line break.
    void lineEntered(const QString& line);
    void endInputClicked();
    void stopClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropped(qint64 bytes);

    OutputText* text_;
    QLabel* status_;
    QLabel* droppedLabel_;
    QLineEdit* input_;
    QPushButton* endInput_;
    QPushButton* stop_;
    QPushButton* close_;
    QByteArray pending_;
    qint64 droppedBytes_ = 0;
    QTimer flushTimer_;
};

}  // namespace travik
