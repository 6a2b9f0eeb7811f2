#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/pair_splitter.h"
#include "app/status_bar.h"
#include "document/find_dialog.h"
#include "document/recent_files.h"
#include "editor/editor.h"
#include "platform/file_io.h"
#include "platform/qt_seams.h"
#include "run/core/line_shift.h"

namespace travik {

TTMainForm::TTMainForm() : TTMainForm(std::make_unique<QtUi>(), std::make_unique<DesktopShell>()) {}

TTMainForm::TTMainForm(std::unique_ptr<Ui> ui, std::unique_ptr<Shell> shell)
    : TTMainForm(std::move(ui), std::move(shell), readFileBytes) {}

TTMainForm::TTMainForm(std::unique_ptr<Ui> ui, std::unique_ptr<Shell> shell, SourceDocument::FileReader readDocument)
    : ui_(std::move(ui)), shell_(std::move(shell)) {
    setObjectName(QStringLiteral("TMainForm"));
    buildLayout();
    document_ = new SourceDocument(editWin_, std::move(readDocument), this);
    buildMenus();
    buildCheck();
    buildNavigation();
    buildDiagnosticMarks();
    buildLineBreaks();
    buildRunInWindow();
    buildLiveCheck();
    buildLanguageSupport();
    buildCompletion();
    buildRecovery();
    guarded([this] { FormCreate(); });
}

TTMainForm::~TTMainForm() = default;

void TTMainForm::buildLayout() {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* Panel1 = new QWidget(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(24);
    Panel1->setAutoFillBackground(true);
    QPalette sky = Panel1->palette();
    sky.setColor(QPalette::Window, QColor(166, 202, 240));  // sky blue
    Panel1->setPalette(sky);
    struct ButtonSpec {
        const char* name;
        const char* caption;
        int left, top, width, height;
        void (TTMainForm::*handler)();
    };
    const ButtonSpec buttons[] = {
        {"runButton", "Run", 16, 0, 69, 24, &TTMainForm::runButtonClick},
        {"XrefSpellButton", "Cross Ref", 104, 0, 63, 24, &TTMainForm::XrefSpellButtonClick},
        {"newUnitpp", "Pretty", 184, 0, 75, 24, &TTMainForm::newUnitppClick},
        {"warn", "Warnings", 282, 1, 69, 20, &TTMainForm::warnClick},
        {"FragmentsButton", "Code Fragments", 408, 0, 102, 20, &TTMainForm::FragmentsButtonClick},
    };
    QPushButton* made[5];
    int i = 0;
    for (const ButtonSpec& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), Panel1);
        button->setObjectName(QString::fromUtf8(b.name));
        button->setGeometry(b.left, b.top, b.width, b.height);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, h = b.handler] { guarded([this, h] { (this->*h)(); }); });
        made[i++] = button;
    }
    // Tab order: Run, Cross Ref, Pretty, Code Fragments, Warnings.
    setTabOrder(made[0], made[1]);
    setTabOrder(made[1], made[2]);
    setTabOrder(made[2], made[4]);
    setTabOrder(made[4], made[3]);

    auto* Panel2 = new QWidget(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* border = new QVBoxLayout(Panel2);
    border->setContentsMargins(1, 1, 1, 1);
    PairSplitter1 = new PairSplitter(Panel2);
    PairSplitter1->setObjectName(QStringLiteral("PairSplitter1"));
    PairSplitter1->setPosition(576);
    border->addWidget(PairSplitter1);

    editWin_ = new Editor(PairSplitter1->upperSide());
    editWin_->setObjectName(QStringLiteral("editWin"));
    PairSplitter1->upperSide()->layout()->addWidget(editWin_);
    setTabOrder(made[3], editWin_);  // the text after the buttons
    errorListBox_ = new QListWidget(PairSplitter1->lowerSide());
    errorListBox_->setObjectName(QStringLiteral("errorListBox"));
    PairSplitter1->lowerSide()->layout()->addWidget(errorListBox_);
    setTabOrder(editWin_, errorListBox_);  // then the error list below it

    column->addWidget(Panel1);
    column->addWidget(Panel2, 1);
    setCentralWidget(client);

    // The first filter is the one selected; the others list every source the desktop opens with Travik.
    OpenDialog = {QStringLiteral("OpenDialog"), QString(),
                  QStringLiteral("Sno files  (*.sno)|*.sno|"
                                 "SNOBOL4 and SPITBOL sources (*.sno *.spt *.sbl *.inc)|*.sno;*.spt;*.sbl;*.inc|"
                                 "All files (*)|*"),
                  {}, {}, false};
    SaveDialog = {QStringLiteral("SaveDialog"), QString(), QStringLiteral("Snobol files (*.sno)|*.sno"), {}, {}, true};
    OpenDialogExe = {QStringLiteral("OpenDialogExe"), QString(), QString(), {}, {}, false};

    FindDialog1 = new FindDialog(false, this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    connect(FindDialog1, &FindDialog::find, this, [this] { guarded([this] { FindDialog1Find(); }); });
    ReplaceDialog1 = new FindDialog(true, this);
    ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    connect(ReplaceDialog1, &FindDialog::find, this, [this] { guarded([this] { ReplaceDialog1Find(); }); });
    connect(ReplaceDialog1, &FindDialog::replace, this, [this] { guarded([this] { ReplaceDialog1Replace(); }); });
    // Closing either dialog (Escape, Cancel, its close button) goes back to the text.
    for (FindDialog* dialog : {FindDialog1, ReplaceDialog1})
        connect(dialog, &QDialog::finished, this, [this] {
            activateWindow();
            editWin_->setFocus();
        });

    new CaretStatus(editWin_, statusBar());
    // Text a Latin-1 file cannot store is refused where it comes in; the bar says why.
    connect(editWin_, &Editor::textRefused, this, [this] {
        statusBar()->showMessage(QStringLiteral("The text holds characters that a Latin-1 file cannot store."), 5000);
    });

    move(324, 175);
    made[0]->setFocus();
}

QAction* TTMainForm::addMenuItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                                 void (TTMainForm::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return action;
}

void TTMainForm::buildMenus() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    auto menu = [&](const char* name, const char* caption) {
        QMenu* m = MainMenu1->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    const QKeySequence none;
    QMenu* file = menu("MenuItem1", "&File");
    // The editor binds none of these keys (Scintilla's own map has no Ctrl+N, O or S).
    addMenuItem(file, "newProgramMenuItem", QStringLiteral("&New Program..."), QKeySequence(Qt::CTRL | Qt::Key_N),
                &TTMainForm::newFileClickClick);
    addMenuItem(file, "openMenuItem", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                &TTMainForm::openMenuItemClick);
    addMenuItem(file, "saveMenuItem", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                &TTMainForm::saveMenuItemClick);
    addMenuItem(file, "saveAsMenuItem", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                &TTMainForm::saveAsMenuItemClick);
    QMenu* recent = file->addMenu(QStringLiteral("&Recent Files"));
    recent->setObjectName(QStringLiteral("recentFilesMenu"));
    recent->menuAction()->setObjectName(QStringLiteral("recentFilesMenuItem"));
    connect(file, &QMenu::aboutToShow, recent,
            [recent] { recent->menuAction()->setEnabled(!recentFiles::load().isEmpty()); });
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentFilesMenu(recent); });
    addMenuItem(file, "exitMenuItem", QStringLiteral("E&xit"), none, &TTMainForm::exitMenuItemClick);

    QMenu* edit = menu("MenuItem2", "&Edit");
    addMenuItem(edit, "cutMenuItem", QStringLiteral("Cu&t  Ctrl+x"), QKeySequence(Qt::CTRL | Qt::Key_X),
                &TTMainForm::cutMenuItemClick);
    addMenuItem(edit, "copyMenuItem", QStringLiteral("&Copy  Ctrl+c"), QKeySequence(Qt::CTRL | Qt::Key_C),
                &TTMainForm::copyMenuItemClick);
    addMenuItem(edit, "pasteMenuItem", QStringLiteral("&Paste  Ctrl+v"), QKeySequence(Qt::CTRL | Qt::Key_V),
                &TTMainForm::pasteMenuItemClick);
    addMenuItem(edit, "findMenuItem", QStringLiteral("&Find     Ctrl+f..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                &TTMainForm::findMenuItemClick);
    addMenuItem(edit, "replaceMenuItem", QStringLiteral("&Replace  Ctrl+r"), QKeySequence(Qt::CTRL | Qt::Key_R),
                &TTMainForm::replaceMenuItemClick);
    addMenuItem(edit, "undoMenuItem", QStringLiteral("&Undo"), none, &TTMainForm::undoMenuItemClick);
    addMenuItem(edit, "selectAllMenu", QStringLiteral("&Select All"), none, &TTMainForm::selectAllMenuClick);
    addMenuItem(edit, "gotoLineMenuItem", QStringLiteral("&Go to Line..."), QKeySequence(Qt::CTRL | Qt::Key_G),
                &TTMainForm::gotoLineMenuItemClick);

    QMenu* tools = menu("MenuItem3", "&Tools");
    addMenuItem(tools, "setCommandLineArgsClick", QStringLiteral("&Set Command-Line..."), none,
                &TTMainForm::setCommandLineArgsClickClick);
    addMenuItem(tools, "showCommLineArgsMenu", QStringLiteral("Show Command &Line"), none,
                &TTMainForm::showCommLineArgsMenuClick);
    addMenuItem(tools, "ClearCLA", QStringLiteral("&Clear Command Line"), none, &TTMainForm::ClearCLAClick);
    addMenuItem(tools, "biggerTextmenuItem", QStringLiteral("&Bigger Text"), none,
                &TTMainForm::biggerTextmenuItemClick);
    addMenuItem(tools, "smallerTextMenuItem", QStringLiteral("S&maller Text"), none,
                &TTMainForm::smallerTextMenuItemClick);
    addMenuItem(tools, "chooseSystemMenuItem", QStringLiteral("C&hoose Snobol System"), none,
                &TTMainForm::chooseSystemMenuItemClick);
    addMenuItem(tools, "ShowChosenInterp", QStringLiteral("Show Chosen S&ystem"), none,
                &TTMainForm::ShowChosenInterpClick);
    addMenuItem(tools, "checkProgramMenuItem", QStringLiteral("Check &Program"), QKeySequence(Qt::CTRL | Qt::Key_F9),
                &TTMainForm::checkProgramClick);
    colouringAction_ = addMenuItem(tools, "syntaxColouringMenuItem", QStringLiteral("Syntax C&olouring"), none,
                                   &TTMainForm::syntaxColouringClick);
    colouringAction_->setCheckable(true);
    completionAction_ = addMenuItem(tools, "completionMenuItem", QStringLiteral("Completion and H&ints"), none,
                                    &TTMainForm::completionClick);
    completionAction_->setCheckable(true);

    QMenu* help = menu("MenuItem4", "&Help");
    addMenuItem(help, "helpMenuItem", QStringLiteral("&Help..."), none, &TTMainForm::helpMenuItemClick);
    addMenuItem(help, "MenuItem5", QStringLiteral("&About..."), none, &TTMainForm::MenuItem5Click);

    // F5 runs the program, as the Run button does.
    auto* runKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    runKey->setObjectName(QStringLiteral("runKey"));
    connect(runKey, &QShortcut::activated, this, [this] { guarded([this] { runButtonClick(); }); });
    if (auto* run = findChild<QPushButton*>(QStringLiteral("runButton"))) run->setToolTip(QStringLiteral("Run (F5)"));

    // F10 opens the first menu: from there the arrow keys reach every menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, MainMenu1, [MainMenu1, file] { MainMenu1->setActiveAction(file->menuAction()); });

    // The client area below the menu bar is 712 by 551 pixels; the status
    // bar comes below it. The window's layout gives a bar the height it asks
    // for at the window's width, which some styles make taller than its hint.
    const auto barHeight = [](QWidget* bar, int width) {
        const int h = bar->heightForWidth(width);
        return h >= 0 ? std::max(h, bar->minimumSizeHint().height()) : bar->sizeHint().height();
    };
    resize(712, 551 + barHeight(MainMenu1, 712) + barHeight(statusBar(), 712));
}

void TTMainForm::FormCreate() {
    newEmptyDocument();
    // The selection stays visible while the focus is elsewhere (Scintilla's default).
    snobolSystem_.clear();
    startDir_ = QDir::toNativeSeparators(currentFolder());
    document_->setFileName(QString());
    commandLineTemplate_.clear();
    readSettings();
}

bool TTMainForm::FormCloseQuery() { return OKtoCloseCurrentDoc(); }

void TTMainForm::exitMenuItemClick() { close(); }

void TTMainForm::closeEvent(QCloseEvent* event) {
    bool canClose = false;
    guarded([&] { canClose = FormCloseQuery(); });
    if (canClose) event->accept();
    else event->ignore();
}

void TTMainForm::guarded(const std::function<void()>& command) {
    QString failure;
    try {
        command();
        return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error");
    }
    if (!ui_->errorBox(this, failure)) {
        // Abort ends the program as File > Exit does, once this command has
        // returned: unsaved changes are offered for saving, and Cancel goes on.
        QMetaObject::invokeMethod(this, &TTMainForm::exitMenuItemClick, Qt::QueuedConnection);
    }
}

}  // namespace travik
