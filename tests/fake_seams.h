// Scripted stand-ins for the window's dialogs and shell: queued answers in,
// a record of every text shown and every path handed over out.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/main_window.h"
#include "platform/seams.h"

// Failed expectations show texts as text rather than as 2-byte objects.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace travik::testing {

// Paths with '/' for a comparison: on Windows the program joins names with '\\'.
inline QString slashed(const QString& path) { return QDir::fromNativeSeparators(path); }
inline QStringList slashed(QStringList paths) {
    for (QString& p : paths) p = slashed(p);
    return paths;
}

/// A small real program of the tests' own (tests/data/programs, beside the test program).
std::string testProgram(const QString& name);

struct Shown {
    QString kind;  // "message", "report", "confirm", "box", "input", "dialog", "error", "choice"
    QString text;
    QString caption;
    int flags = 0;
};

struct Script {
    std::deque<int> confirmations;      // results for messageDlg
    std::deque<QString> files;          // results for fileDialog ("" = cancel)
    std::deque<std::pair<bool, QString>> inputs;
    std::deque<bool> errorAnswers;      // errorBox; OK when empty
    std::vector<Shown> shown;
    std::vector<FileDialogSetup> dialogs;
    QStringList opened;                 // Shell::openDocument
    QStringList openedFrom;             // the current folder at each hand-over
    std::function<void()> afterBox;     // runs as a messageBox closes
    QStringList titles;                 // Shell::runScript's console titles
    std::deque<QString> shellFailures;  // answers of the shell; success when empty
    std::deque<int> choices;            // Ui::choose's answers; the escape button when empty
    std::function<int(const QString& text)> chooser;  // when set, answers Ui::choose instead

    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.kind == kind) out << s.text;
        return out;
    }
};

class FakeUi : public Ui {
public:
    explicit FakeUi(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    void showMessage(QWidget*, const QString& text) override { s_->shown.push_back({"message", text, {}, 0}); }
    void showReport(QWidget*, const QString& text) override { s_->shown.push_back({"report", text, {}, 0}); }
    int messageDlg(QWidget*, const QString& text, bool withCancel) override {
        s_->shown.push_back({"confirm", text, {}, withCancel ? 3 : 2});
        if (s_->confirmations.empty()) return ResultCancel;
        const int r = s_->confirmations.front();
        s_->confirmations.pop_front();
        return r;
    }
    void messageBox(QWidget*, const QString& text, const QString& caption, int flags) override {
        s_->shown.push_back({"box", text, caption, flags});
        if (s_->afterBox) s_->afterBox();
    }
    bool inputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) override {
        s_->shown.push_back({"input", prompt, caption, 0});
        if (s_->inputs.empty()) return false;
        auto [ok, text] = s_->inputs.front();
        s_->inputs.pop_front();
        if (ok) value = text;
        return ok;
    }
    QString fileDialog(QWidget*, const FileDialogSetup& setup) override {
        s_->dialogs.push_back(setup);
        s_->shown.push_back({"dialog", setup.objectName, setup.title, 0});
        if (s_->files.empty()) return QString();
        const QString f = s_->files.front();
        s_->files.pop_front();
        return f;
    }
    int choose(QWidget*, const QString& caption, const QString& text, const QStringList& buttons,
               int escapeButton) override {
        s_->shown.push_back({"choice", text, caption, static_cast<int>(buttons.size())});
        if (s_->chooser) return s_->chooser(text);
        if (s_->choices.empty()) return escapeButton;
        const int r = s_->choices.front();
        s_->choices.pop_front();
        return r;
    }
    bool errorBox(QWidget*, const QString& text) override {
        s_->shown.push_back({"error", text, {}, 0});
        if (s_->errorAnswers.empty()) return true;
        const bool ok = s_->errorAnswers.front();
        s_->errorAnswers.pop_front();
        return ok;
    }

private:
    std::shared_ptr<Script> s_;
};

class FakeShell : public Shell {
public:
    explicit FakeShell(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    QString openDocument(const QString& path) override {
        s_->opened << path;
        s_->openedFrom << QDir::currentPath();
        if (s_->shellFailures.empty()) return QString();
        const QString failure = s_->shellFailures.front();
        s_->shellFailures.pop_front();
        return failure;
    }
    QString runScript(const QString& batchPath, const QString& title) override {
        s_->titles << title;
        return openDocument(batchPath);
    }

private:
    std::shared_ptr<Script> s_;
};

/// A window on fakes, started in its own temporary folder (startDir).
struct Harness {
    explicit Harness(const std::string& snobolIni = std::string(), bool writeIni = false);
    ~Harness();
    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const std::string& bytes) const;
    std::string readFile(const QString& name) const;
    /// Opens a file through the Open dialog.
    void open(const QString& name);
    /// Shows the window and waits until it is active; false when it never is.
    bool showActive();

    QTemporaryDir dir;
    QString previousDir;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<TTMainForm> window;
};

/// The window shown and active with the keyboard focus in the text, as a user
/// meets it; when a name is given, that file is written and opened first.
struct ShownWindow {
    explicit ShownWindow(const QString& name = QString(), const std::string& bytes = std::string());
    Harness h;
    Editor* e = nullptr;
};

/// Answers the modal dialog that comes up while it lives: declare one just
/// before the call that shows the dialog. It answers once; when it goes out of
/// scope its timer goes too, so it can never answer a later dialog.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer);
    ~ModalAnswer();

private:
    QTimer timer_;
    bool answered_ = false;
};

}  // namespace travik::testing
