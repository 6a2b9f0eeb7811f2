// The program's own names for completion, read from the editor's text with
// the lexer: again after each pause in typing, a large text on a thread of
// its own from a copy, so that typing never waits for it.
#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "language/completion.h"

namespace travik {

class Editor;

class ProgramNamesScanner : public QObject {
    Q_OBJECT
public:
    explicit ProgramNamesScanner(Editor* editor);
    ~ProgramNamesScanner() override;

    /// The names as the last scan found them; the first time a small text is
    /// scanned at once. A large one, and a text changed since, is scanned
    /// after the next pause in typing.
    std::shared_ptr<const ProgramNames> names();
    /// Scans only while active (completion is on).
    void setActive(bool on);
    /// Texts up to this size (some 9,000 lines, a scan of about 2 ms) are
    /// scanned at once; larger ones are copied in slices of the second size
    /// and scanned on a thread.
    static constexpr size_t kScanInPlaceBytes = size_t(256) << 10;
    static constexpr size_t kCopySliceBytes = size_t(1) << 20;

signals:
    /// A copy of a large text for a scan begins; it is made a slice at a
    /// time from the next turn of the event loop on.
    void copyBegun();
    /// A scan has finished and names() gives its result.
    void scanned();

private:
    void textChanged();
    void scanNow();
    void startBackgroundScan();
    void copySlice();
    void onModified(int position, int type, const char* text, int length, int linesAdded, int line, int, int, int,
                    int);

    Editor* editor_;
    QTimer pause_;
    bool active_ = false;
    bool stale_ = true;
    bool scannedOnce_ = false;
    std::shared_ptr<ProgramNames> names_ = std::make_shared<ProgramNames>();
    std::future<void> background_;
    std::shared_ptr<std::string> copy_;  // the text copied so far, while a copy is made
    unsigned editVersion_ = 0, copyVersion_ = 0, copyGeneration_ = 0;
    std::atomic<bool> closing_{false};
    bool again_ = false;  // the text changed while a background scan ran
    unsigned generation_ = 0;  // counts the texts loaded
};

}  // namespace travik
