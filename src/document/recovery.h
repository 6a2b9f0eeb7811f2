// Recovery copies of the open document. A few seconds after typing stops, and
// at least every half minute while it goes on, the text of a document with
// edits not yet saved is copied to a file of its own in the user's data
// folder, written off the GUI thread; the copy goes when the document is
// saved, dropped or replaced. Copies left by a process that has ended are
// found at the next start and offered back (TTMainForm::offerRecovery).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/core/recovery_format.h"
#include "platform/file_io.h"

namespace travik {

class Editor;
class SourceDocument;

class RecoveryCopies : public QObject {
    Q_OBJECT
public:
    /// Copies of the document shown in editor, into defaultFolder().
    RecoveryCopies(Editor* editor, SourceDocument* document, QObject* parent = nullptr);
    /// Waits for a write under way, then removes this document's copy: the
    /// document goes with the window, which has asked about unsaved edits.
    ~RecoveryCopies() override;

    /// The "recovery" folder in the user's data folder (QStandardPaths::AppDataLocation).
    static QString defaultFolder();
    const QString& folder() const { return folder_; }
    /// Copies go to folder from now on (created when needed, readable by the
    /// user alone); one in the old folder moves with the next copy.
    void setFolder(const QString& folder);
    /// How long typing must have stopped before a copy is taken, and the
    /// longest an edit waits for one while typing goes on.
    void setDelays(int quietMs, int longestMs);

    /// The file that holds this document's copy while it has one.
    QString copyPath() const;
    /// Takes a copy now if there are edits it does not hold, and waits until
    /// every copy is written; false when the last write failed.
    bool writeNow();
    /// Takes over a copy left by an earlier process, whose text the document
    /// now shows: the file goes once the document's own copy is written.
    void adopt(const QString& earlierCopy);

signals:
    /// A copy could not be written, after none failed or the last one got
    /// through: reason names the file and the system's reason.
    void failed(const QString& reason);
    /// A copy got written again after a failure.
    void working();

private:
    struct Writer;
    void edited();
    void dropped();
    void timeUp();
    void takeCopy();
    /// The writer's report on a copy taken in generation (failure empty when
    /// it got through), with the earlier process's copy it was to remove but
    /// did not.
    void written(const QString& failure, unsigned generation, const QString& earlierCopy);

    Editor* editor_;
    SourceDocument* document_;
    QString folder_;
    QString name_;  // this document's copy in the folder, unique to this process
    int quietMs_ = 3000, longestMs_ = 30000;
    QTimer timer_;
    QElapsedTimer sinceEdit_, sinceFirstEdit_;
    bool uncopied_ = false;  // edits that no copy holds
    bool copied_ = false;    // a copy of this document's edits is on disk
    bool writing_ = false;   // a write of buffer_ is under way
    bool copyWanted_ = false;
    bool failing_ = false;
    bool lastOk_ = true;
    unsigned generation_ = 0;  // counts the documents shown: a copy of an earlier one is stale
    QString earlierCopy_;      // an earlier process's copy, removed once this one is written
    // The text as the copy under way holds it, in memory kept from one copy
    // to the next (with room to grow) and never cleared first.
    struct Buffer {
        std::unique_ptr<char[]> data;
        size_t size = 0, capacity = 0;
    } buffer_;
    std::unique_ptr<Writer> writer_;
};

/// A copy left in the folder by a process that has ended: its record, or
/// why it cannot be read.
struct FoundCopy {
    QString path;
    std::optional<RecoveryRecord> record;
    QString damage;  ///< empty when the copy's header is sound
};

/// The copies of processes that have ended, oldest first. Copies of running
/// processes (this one's too) and of other machines are left out.
std::vector<FoundCopy> findEndedCopies(const QString& folder);

/// Removes what writes cut short (the process ended while it wrote) left in the folder.
void removeLeftoverParts(const QString& folder);

/// A whole copy read back: the record and text, or why it cannot be used.
struct ReadCopy {
    std::optional<RecoveryRecord> record;
    FileBytes bytes;  ///< the file; text is a part of it
    std::string_view text;
    QString damage;
};
ReadCopy readCopy(const QString& path);

}  // namespace travik
