// The main window: button strip, editor, error list, menus and dialogs, and
// every command as a handler. The handlers live beside their subsystem
// (document/, run/, tools/); this header is the one class they share.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "document/core/search_session.h"
#include "document/source_document.h"
#include "language/program_files.h"
#include "platform/seams.h"
#include "tools/core/pretty_printer.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QAction;
class QTimer;

namespace travik {

class Editor;
class FindDialog;
class PairSplitter;
class SnobolCheck;
class RecoveryCopies;
class SyntaxColouring;
class BracketMatcher;
class CodeCompletion;
class CompletionNames;
struct CheckResult;
struct CheckReport;
class ProgramRun;
class OutputView;
struct RunEnd;
struct Diagnostic;
class IncludeFiles;
class Navigation;
class Occurrences;
class ProgramText;
struct NavigationPlace;
class LiveCheck;
struct LiveCheckResult;
class DiagnosticMarks;
class LineShift;

class TTMainForm : public QMainWindow {
    Q_OBJECT
public:
    /// The real window, with Qt's dialogs and the desktop shell.
    TTMainForm();
    /// A window with other seams (tests pass scripted fakes).
    TTMainForm(std::unique_ptr<Ui> ui, std::unique_ptr<Shell> shell);
    /// The same with another way of reading the files that Open loads.
    TTMainForm(std::unique_ptr<Ui> ui, std::unique_ptr<Shell> shell, SourceDocument::FileReader readDocument);
    ~TTMainForm() override;

    // State, read by tests and the tools.
    const QString& currentFile() const { return document_->fileName(); }
    const QString& commandLineTemplate() const { return commandLineTemplate_; }
    const QString& snobolSystem() const { return snobolSystem_; }
    const QString& startDir() const { return startDir_; }
    const QString& dialogDir() const { return dialogDir_; }
    Editor* editWin() const { return editWin_; }
    SourceDocument* document() const { return document_; }
    QListWidget* errorListBox() const { return errorListBox_; }

    // Document files.
    void setDocumentName(const QString& name);
    void newEmptyDocument();
    int askSaveChoice(const QString& name, const QString& format);
    /// Writes the editor's lines to currentFile, first asking when another
    /// program changed the file; false when the user declined (nothing written).
    bool saveToCurrentFile();
    int saveDocument();
    int SaveFileAs(const QString& proposedName);
    bool OKtoCloseCurrentDoc();
    void newFileClickClick();
    void openMenuItemClick();
    /// Open's steps after its dialog, for the chosen full path.
    void openFile(const QString& path);
    /// Opens a file named on the command line; a relative name is taken from
    /// startDir. A failure shows the error box as Open does.
    void openStartupFile(const QString& file);
    /// A file chosen from File > Recent Files: Open's steps without its
    /// dialog; a file that no longer exists is reported and dropped.
    void openRecentFile(const QString& path);
    void saveMenuItemClick();
    void saveAsMenuItemClick();
    void exitMenuItemClick();
    /// Offers back, one after another, the recovery copies that processes
    /// left when they ended without saving: recover, discard or keep.
    void offerRecovery();
    RecoveryCopies* recovery() const { return recovery_; }

    // Editing and view.
    void cutMenuItemClick();
    void copyMenuItemClick();
    void pasteMenuItemClick();
    void undoMenuItemClick();
    void selectAllMenuClick();
    void biggerTextmenuItemClick();
    void smallerTextMenuItemClick();
    /// Gives the whole document CR LF, or LF, line breaks as one undo step.
    void convertToCrLfMenuItemClick();
    void convertToLfMenuItemClick();

    // Find and replace.
    void findMenuItemClick();
    void replaceMenuItemClick();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    FindDialog* findDialog() const { return FindDialog1; }
    FindDialog* replaceDialog() const { return ReplaceDialog1; }
    size_t searchPos() const { return search_.searchPos(); }
    bool lastFindOk() const { return search_.lastFindOk(); }

    // Settings, SNOBOL system, help.
    void chooseSystemMenuItemClick();
    void ShowChosenInterpClick();
    void helpMenuItemClick();
    void FragmentsButtonClick();
    void MenuItem5Click();

    // Running.
    void runButtonClick();
    void interpretApplic();
    void setCommandLineArgsClickClick();
    void showCommLineArgsMenuClick();
    void ClearCLAClick();
    /// Run's two guards, for the commands that start the system themselves:
    /// false, with Run's message shown, when no program or no system is set.
    bool programAndSystemSet();
    /// Tools > Run in Window: the program runs with its output shown beside the error list.
    void runInWindowClick();
    /// Asks whether a program running in the window may be stopped, and
    /// stops it; true when none runs or it was stopped.
    bool okToStopProgram();
    ProgramRun* programRun() const { return programRun_; }
    OutputView* outputView() const { return outputView_; }

    // Checking the program and going to a line.
    void checkProgramClick();
    /// Goes to the place an item of the error list names.
    void errorListBoxActivate(QListWidgetItem* item);
    void gotoLineMenuItemClick();
    SnobolCheck* snobolCheck() const { return check_; }
    /// Turns Check While Typing on or off and remembers the choice for the next start.
    void liveCheckClick();
    LiveCheck* liveCheck() const { return liveCheck_; }
    /// F8 and Shift+F8: the next and the previous diagnostic marked in the text.
    void nextDiagnosticClick();
    void previousDiagnosticClick();
    DiagnosticMarks* diagnosticMarks() const { return diagnosticMarks_; }
    /// Turns syntax colouring on or off and remembers the choice for the next start.
    void syntaxColouringClick();
    SyntaxColouring* syntaxColouring() const { return colouring_; }
    /// Turns completion and argument hints on or off and remembers the choice.
    void completionClick();
    CodeCompletion* completion() const { return completion_; }
    CompletionNames* completionNames() const { return completionNames_; }
    PairSplitter* pairSplitter() const { return PairSplitter1; }

    // Finding one's way in the program (labels, gotos, functions, includes).
    void goToDefinitionClick();
    void goBackClick();
    void goForwardClick();
    void goToLabelClick();
    /// Turns Mark Occurrences on or off and remembers the choice for the next start.
    void occurrencesClick();
    void findUndefinedLabelsClick();
    /// A jump in the document from position to the caret (Go to Line, Find,
    /// the error list), for Back and Forward.
    void noteJump(size_t from);
    ProgramText* programText() const { return programText_; }
    Navigation* navigation() const { return navigation_; }
    Occurrences* occurrences() const { return occurrences_; }

    // Source tools.
    void newUnitppClick();
    void doPrettyPrint();
    void XrefSpellButtonClick();
    void warnClick();

    /// Runs a command; a failure shows the error box, whose Abort then closes
    /// the window as File > Exit does.
    void guarded(const std::function<void()>& command);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void FormCreate();
    bool FormCloseQuery();
    void readSettings();
    void buildCheck();
    void buildLineBreaks();
    void buildRunInWindow();
    void listRunError(const Diagnostic& error);
    void programEnded(const RunEnd& end);
    /// After a run of a CR LF program: says so where the system refused its carriage returns.
    void explainCarriageReturns();
    void buildLanguageSupport();
    void buildCompletion();
    void buildNavigation();
    /// The program and the files it includes, found as the chosen system finds them.
    ProgramFiles programFiles();
    /// Adds Travik's findings of the program to the error list; their number.
    size_t addProgramFindings();
    /// Goes to a line and column (0-based) of a file, through Open's prompt
    /// when it is not the document shown; false when the user kept the document.
    bool goToPlace(const QString& file, size_t line, size_t column);
    bool goToPlace(const NavigationPlace& place);
    void goThroughHistory(bool back);
    void buildRecovery();
    void checkFinished(const CheckResult& result);
    /// Lists what the system reported, and how the check ended when that says more.
    /// source is the program as the list names it, folder where the system ran;
    /// fromFile: the system read the document's file, with its line breaks.
    void listCheckReport(const CheckReport& report, const CheckResult& result, const QString& source,
                         const QString& folder, int timeLimitMs, bool fromFile);
    /// Whether the diagnostics are those of a system that refuses the CR of CR LF line breaks.
    bool refusesCarriageReturns(const std::vector<Diagnostic>& diagnostics, const QString& source,
                                const QString& folder);
    void buildLiveCheck();
    void liveCheckFinished(const LiveCheckResult& result);
    void buildDiagnosticMarks();
    /// The marks in the text follow what the error list holds.
    void markListedDiagnostics();
    void goToDiagnostic(bool forward);
    /// Tells the user why the desktop could not take a file (nothing when empty).
    void showHandOverFailure(const QString& failure);
    /// Writes the editor's lines to a file in the document's line-break style.
    void writeEditorLines(const QString& path);
    /// Writes the editor's lines to currentFile and marks the document saved.
    void writeCurrentFile();
    /// The Recent Files submenu, as the list stands when it opens.
    void fillRecentFilesMenu(QMenu* menu);
    void findStep(FindDialog* dialog, const QString& caption, bool showNotFound);
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                         void (TTMainForm::*handler)());

    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Shell> shell_;

    QString commandLineTemplate_;
    QString snobolSystem_;
    QString startDir_;
    QString dialogDir_;

    Editor* editWin_ = nullptr;
    SourceDocument* document_ = nullptr;
    QListWidget* errorListBox_ = nullptr;
    PairSplitter* PairSplitter1 = nullptr;
    FileDialogSetup OpenDialog, SaveDialog, OpenDialogExe;
    FindDialog* FindDialog1 = nullptr;
    FindDialog* ReplaceDialog1 = nullptr;
    SnobolCheck* check_ = nullptr;
    QString checkedFile_;  // the source the running check was started on
    std::unique_ptr<LineShift> checkShift_;  // the edits made while it runs
    LiveCheck* liveCheck_ = nullptr;
    QAction* liveCheckAction_ = nullptr;
    DiagnosticMarks* diagnosticMarks_ = nullptr;
    QTimer* marksTimer_ = nullptr;  // the marks follow a change of the list once it is made
    SyntaxColouring* colouring_ = nullptr;
    QAction* colouringAction_ = nullptr;
    ProgramRun* programRun_ = nullptr;
    OutputView* outputView_ = nullptr;
    QString runFile_;  // the source the program in the window runs from
    int runErrorsListed_ = 0;
    CodeCompletion* completion_ = nullptr;
    CompletionNames* completionNames_ = nullptr;
    QAction* completionAction_ = nullptr;

    ProgramText* programText_ = nullptr;
    Navigation* navigation_ = nullptr;
    Occurrences* occurrences_ = nullptr;
    QAction* occurrencesAction_ = nullptr;
    std::shared_ptr<IncludeFiles> includeFiles_;
    RecoveryCopies* recovery_ = nullptr;

    SearchSession search_;
    MarkerCounts markerCounts_;
};

}  // namespace travik
