// Recovery copies in the window: a copy that cannot be written is said once
// in the status bar, and at start the copies a process left when it ended
// without saving are offered back one after another.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStatusBar>

#include "app/main_window.h"
#include "document/core/paths.h"
#include "document/recovery.h"
#include "editor/editor.h"

namespace travik {

namespace {

const QString kCaption = QStringLiteral("Recovery");
const QString kFailurePrefix = QStringLiteral("No recovery copy of the text could be written");
// Long enough to be read; the caret's place comes back after it.
constexpr int kFailureShownMs = 15000;

QString timeOf(long long msSinceEpoch) {
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString documentOf(const RecoveryRecord& r) {
    if (r.path.empty()) return QStringLiteral("a new program that had no name");
    const QString path = QString::fromStdString(r.path);
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(namePart(r.path)), QDir::toNativeSeparators(path));
}

}  // namespace

void TTMainForm::buildRecovery() {
    recovery_ = new RecoveryCopies(editWin_, document_, this);
    // Typing goes on whatever the disk says; the bar tells it once, and
    // clears the word once a copy gets through again.
    connect(recovery_, &RecoveryCopies::failed, this, [this](const QString& failure) {
        // The system's reason and the folder fit the bar; the file's whole name would not.
        const qsizetype cut = failure.lastIndexOf(QStringLiteral("\": "));
        const QString reason = cut < 0 ? failure : failure.mid(cut + 3);
        statusBar()->showMessage(QStringLiteral("%1 to %2: %3")
                                     .arg(kFailurePrefix, QDir::toNativeSeparators(recovery_->folder()), reason),
                                 kFailureShownMs);
    });
    connect(recovery_, &RecoveryCopies::working, this, [this] {
        if (statusBar()->currentMessage().startsWith(kFailurePrefix)) statusBar()->clearMessage();
    });
}

void TTMainForm::offerRecovery() {
    const QString folder = QDir::toNativeSeparators(recovery_->folder());
    removeLeftoverParts(recovery_->folder());
    for (const FoundCopy& found : findEndedCopies(recovery_->folder())) {
        guarded([&] {
            const QString path = QDir::toNativeSeparators(found.path);
            ReadCopy copy;
            QString damage = found.damage;
            if (damage.isEmpty()) {
                copy = readCopy(found.path);
                damage = copy.damage;
            }
            if (!damage.isEmpty()) {
                // Nothing the user may still want is deleted without asking.
                const auto& r = found.record ? found.record : copy.record;
                const QString what =
                    r ? QStringLiteral("The recovery copy of %1 from %2").arg(documentOf(*r), timeOf(r->savedAtMs))
                      : QStringLiteral("The recovery copy %1").arg(path);
                const int choice = ui_->choose(
                    this, kCaption,
                    QStringLiteral("%1 cannot be read: %2.\n\nThe file %3 is kept in %4 unless you delete it.")
                        .arg(what, damage, QDir(found.path).dirName(), folder),
                    {QStringLiteral("&Keep"), QStringLiteral("&Delete")}, 0);
                if (choice == 1 && !QFile::remove(found.path))
                    ui_->messageBox(this, QStringLiteral("%1 could not be deleted.").arg(path), kCaption,
                                    IconExclamation);
                return;
            }
            const RecoveryRecord r = *copy.record;
            const bool named = !r.path.empty();
            const QString name = QString::fromStdString(r.path);
            const int choice = ui_->choose(
                this, kCaption,
                QStringLiteral("Travik ended without saving the changes to %1.\n\n"
                               "A recovery copy from %2 holds the text as it stood then.\n\n"
                               "Recover opens it as a changed document%3; Discard deletes the copy; "
                               "Later keeps it for the next start.")
                    .arg(documentOf(r), timeOf(r.savedAtMs),
                         named ? QStringLiteral(" (the file itself is written only when you save)") : QString()),
                {QStringLiteral("&Recover"), QStringLiteral("&Discard"), QStringLiteral("&Later")}, 2);
            if (choice == 1) {
                if (!QFile::remove(found.path))
                    ui_->messageBox(this, QStringLiteral("%1 could not be deleted.").arg(path), kCaption,
                                    IconExclamation);
                return;
            }
            if (choice != 0 || !OKtoCloseCurrentDoc()) return;  // kept for the next start
            // The file as it stood when the copy's document last loaded or saved
            // it; one it never did counts as absent, so Save asks if it is there now.
            std::optional<FileStamp> stamp;
            if (named) {
                stamp = FileStamp{};
                if (r.stamp) stamp = FileStamp{r.stamp->exists, r.stamp->size, r.stamp->modified, r.stamp->device,
                                               r.stamp->file};
            }
            errorListBox_->clear();
            document_->restore(copy.text, name, r.lineBreak, r.encoding, stamp);
            copy = ReadCopy();  // its bytes are the editor's now
            setDocumentName(name);
            editWin_->setFocus();
            recovery_->adopt(found.path);
        });
    }
}

}  // namespace travik
