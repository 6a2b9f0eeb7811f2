// Check While Typing: shortly after typing stops, the SNOBOL system compiles
// the text as it stands, saved or not. The text goes to a file of a private
// temporary folder of the user's own, with LF line breaks (a system may take
// a carriage return for a character of the statement) and its bytes as they
// are; the system runs in the program's folder, so that its includes are
// found. One check runs at a time, a newer edit cancels it, and nothing waits
// for it. A text beyond the size a system compiles in about a second is
// checked only when it is saved.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "run/core/diagnostics.h"
#include "run/snobol_check.h"

class QTemporaryDir;

namespace travik {

class Editor;

/// What a check of the text found, with the diagnostics that name the
/// temporary file given the document's name instead.
struct LiveCheckResult {
    CheckResult check;   ///< how the system ran (empty when none is chosen)
    CheckReport report;  ///< what it printed
    bool withSystem = false;  ///< false: no system is chosen, only Travik's own findings count
    QString folder;      ///< the folder the system ran in
};

class LiveCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 500;
    /// Beyond this many lines, or bytes, a text is checked only when saved.
    /// SPITBOL's time grows with the square of the labels: a generated
    /// program with a label on most lines takes it 0.5 s at 40,000 lines,
    /// 0.8 s at 50,000 and 1.5 s at 60,000 (one with a label every ten lines,
    /// 0.5 s at 100,000); CSNOBOL4 stays under 0.4 s, giving up out of
    /// storage from some 40,000 lines on.
    static constexpr int kMaxLines = 50000;  // as the notice says
    static constexpr size_t kMaxBytes = size_t(2) << 20;

    /// Where the check finds the document's state when it runs.
    struct Sources {
        std::function<QString()> system;    ///< the chosen system, empty when none
        std::function<QString()> document;  ///< the document's full path, empty when it has none
        std::function<QString()> folder;    ///< the folder the system runs in
    };
    LiveCheck(Editor* editor, Sources sources, QObject* parent = nullptr);
    ~LiveCheck() override;

    bool isOn() const { return on_; }
    /// On: the text is checked after the next pause (now, after kPauseMs).
    void setOn(bool on);
    /// The document was saved: a text too large to be checked while typing is checked now.
    void saved();
    /// Whether the text is too large to be checked while typing.
    bool tooLarge();
    /// A check waits for the pause, runs, or its cancelled process is ending.
    bool isBusy() const { return pause_.isActive() || startPending_ || !check_->isIdle(); }
    SnobolCheck* check() const { return check_; }
    /// The temporary file the last check was given (empty before the first).
    const QString& checkedPath() const { return checkedPath_; }
    void setPause(int milliseconds) { pause_.setInterval(milliseconds); }

signals:
    /// A check of the text as it stands has finished (never one of a text changed since).
    void checked(const travik::LiveCheckResult& result);
    /// Something the user should know, for the status bar: said once until a check succeeds.
    void notice(const QString& text);

private:
    void edited();
    void startWhenIdle();
    void start();
    void finished(const CheckResult& result);
    /// Says text once: again only after a check that went well, or another notice.
    void tell(const QString& text);
    /// Writes the text to the temporary file; its path, or empty (with a notice) on failure.
    QString writeText();

    Editor* editor_;
    Sources sources_;
    SnobolCheck* check_;
    QTimer pause_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString checkedPath_;
    QString checkedFolder_;
    bool on_ = false;
    bool startPending_ = false;  // the pause is over, a cancelled check is still ending
    bool forced_ = false;        // checked whatever its size (on Save)
    unsigned version_ = 0, checkedVersion_ = 0;
    QString told_;
    bool toldSize_ = false;
};

}  // namespace travik
