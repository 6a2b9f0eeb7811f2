// The program's own names for completion (its identifiers, labels and DEFINE
// and DATA prototypes, and those of the files it includes), read from the
// program model after a pause in typing. Only the blocks of lines edited
// since are read again; a large text is read a slice at a time, a turn of the
// event loop for each, so that no key waits for it.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "language/completion.h"

namespace travik {

class Editor;
class ProgramText;

class CompletionNames : public QObject {
    Q_OBJECT
public:
    /// The names of the files the program includes.
    using Included = std::function<std::vector<std::shared_ptr<const ProgramNames>>()>;
    CompletionNames(Editor* editor, ProgramText* program, Included included);

    /// The names as last read. The first time, a small text is read at once;
    /// a large one, and a text changed since, after the next pause in typing.
    std::shared_ptr<const ProgramNames> names();
    /// Reads only while active (completion is on).
    void setActive(bool on);
    bool isReading() const { return reading_; }

    /// Texts up to this size (some 9,000 lines) are read at once the first time.
    static constexpr size_t kReadAtOnceBytes = size_t(256) << 10;
    /// Lines of names read in one turn of the event loop (a few milliseconds).
    static constexpr size_t kLinesPerTurn = 20000;

signals:
    /// A read in turns has begun: its first slice is read in the next turn of the event loop.
    void readingBegun();
    /// A read has finished, and names() gives what it found.
    void read();

private:
    void textChanged();
    void startReading();
    void readSlice();
    void finish();

    Editor* editor_;
    ProgramText* program_;
    Included included_;
    QTimer pause_;
    bool active_ = false;
    bool stale_ = true;
    bool readOnce_ = false;
    bool reading_ = false;
    std::shared_ptr<ProgramNames> names_ = std::make_shared<ProgramNames>();
};

}  // namespace travik
