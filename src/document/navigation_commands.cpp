// Finding one's way in a program: Go to Definition (F12, Ctrl+click) of a
// goto's label, a function or an include file; Go Back and Go Forward over
// the jumps (Alt+Left, Alt+Right, the mouse's back and forward buttons); Go to
// Label's list; and Mark Occurrences of the name under the caret.
#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>

#include "app/main_window.h"
#include "document/source_document.h"
#include "editor/editor.h"
#include "editor/label_list_dialog.h"
#include "editor/navigation.h"
#include "editor/occurrences.h"
#include "editor/program_text.h"
#include "platform/file_io.h"
#include "platform/include_files.h"

namespace travik {

namespace {

constexpr auto kOccurrencesKey = "view/markOccurrences";
constexpr int kStatusMs = 5000;

QString text(std::string_view bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

QString nameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

void TTMainForm::buildNavigation() {
    programText_ = new ProgramText(editWin_);
    navigation_ = new Navigation(editWin_, [this] { return currentFile(); });
    // Saved under a name at last, a program keeps the places of its jumps.
    connect(document_, &SourceDocument::saved, this, [this] {
        if (!currentFile().isEmpty()) navigation_->history().renamed(std::string(), currentFile().toStdString());
    });
    navigation_->watch(this);
    navigation_->watch(errorListBox_->viewport());
    connect(navigation_, &Navigation::backRequested, this, [this] { guarded([this] { goBackClick(); }); });
    connect(navigation_, &Navigation::forwardRequested, this, [this] { guarded([this] { goForwardClick(); }); });
    connect(navigation_, &Navigation::definitionRequested, this, [this] { guarded([this] { goToDefinitionClick(); }); });
    occurrences_ = new Occurrences(editWin_, programText_);
    includeFiles_ = std::make_shared<IncludeFiles>();

    if (auto* edit = findChild<QMenu*>(QStringLiteral("MenuItem2"))) {
        addMenuItem(edit, "goToDefinitionMenuItem", QStringLiteral("Go to &Definition"), QKeySequence(Qt::Key_F12),
                    &TTMainForm::goToDefinitionClick);
        addMenuItem(edit, "goToLabelMenuItem", QStringLiteral("Go to &Label..."),
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TTMainForm::goToLabelClick);
        QAction* back = addMenuItem(edit, "goBackMenuItem", QStringLiteral("Go &Back"), QKeySequence(Qt::ALT | Qt::Key_Left),
                                    &TTMainForm::goBackClick);
        QAction* forward = addMenuItem(edit, "goForwardMenuItem", QStringLiteral("Go For&ward"),
                                       QKeySequence(Qt::ALT | Qt::Key_Right), &TTMainForm::goForwardClick);
        // The menu shows whether there is somewhere to go; the keys always work.
        connect(edit, &QMenu::aboutToShow, this, [this, back, forward] {
            back->setEnabled(navigation_->history().canGoBack());
            forward->setEnabled(navigation_->history().canGoForward());
        });
        connect(edit, &QMenu::aboutToHide, this, [back, forward] {
            back->setEnabled(true);
            forward->setEnabled(true);
        });
    }
    if (auto* tools = findChild<QMenu*>(QStringLiteral("MenuItem3"))) {
        addMenuItem(tools, "findUndefinedLabelsMenuItem", QStringLiteral("Find &Undefined Labels"), QKeySequence(),
                    &TTMainForm::findUndefinedLabelsClick);
        occurrencesAction_ = addMenuItem(tools, "occurrencesMenuItem", QStringLiteral("Mark Occu&rrences"), QKeySequence(),
                                         &TTMainForm::occurrencesClick);
        occurrencesAction_->setCheckable(true);
        const bool on = QSettings().value(QLatin1String(kOccurrencesKey), false).toBool();
        occurrencesAction_->setChecked(on);
        occurrences_->setOn(on);
    }
}

void TTMainForm::occurrencesClick() {
    const bool on = occurrencesAction_->isChecked();
    occurrences_->setOn(on);
    QSettings().setValue(QLatin1String(kOccurrencesKey), on);
}

void TTMainForm::noteJump(size_t from) { navigation_->jumpedFrom(from); }

ProgramFiles TTMainForm::programFiles() {
    const QString folder = currentFile().isEmpty() ? currentFolder() : document_->folder();
    includeFiles_->setSearchFolders(IncludeFiles::searchFolders(snobolSystem_, folder));
    QString path = currentFile();
    if (!path.isEmpty()) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty()) path = canonical;
    }
    return ProgramFiles::gather(programText_->model(), path.toStdString(), *includeFiles_);
}

bool TTMainForm::goToPlace(const QString& file, size_t line, size_t column) {
    const size_t from = editWin_->caretByte();
    const bool here = file.isEmpty() || (!currentFile().isEmpty() && (file == currentFile() ||
                                                                       QFileInfo(file) == QFileInfo(currentFile())));
    NavigationPlace before;
    if (!here) {
        if (!OKtoCloseCurrentDoc()) return false;
        before = navigation_->here();  // under the name a Save As there gave it
        openFile(file);
    }
    const int lines = std::max(1, editWin_->lineCount());
    const int target = static_cast<int>(std::min(line, static_cast<size_t>(lines - 1)));
    const size_t start = editWin_->lineStartByte(target);
    editWin_->jumpToByte(std::min(start + column, editWin_->lineEndByte(target)));
    editWin_->setFocus();
    if (here) {
        navigation_->jumpedFrom(from);
    } else {
        navigation_->history().jumped(before, navigation_->here());
        // A document without a name is gone with the text it held.
        if (before.file.empty()) navigation_->history().forget(std::string());
    }
    return true;
}

bool TTMainForm::goToPlace(const NavigationPlace& place) {
    const QString file = Navigation::fileOf(place);
    const bool here = file == currentFile() || (!file.isEmpty() && !currentFile().isEmpty() &&
                                                QFileInfo(file) == QFileInfo(currentFile()));
    if (!here) {
        if (file.isEmpty()) return false;
        if (!QFileInfo::exists(file)) {
            statusBar()->showMessage(QStringLiteral("%1 no longer exists.").arg(file), kStatusMs);
            return false;
        }
        if (!OKtoCloseCurrentDoc()) return false;
        openFile(file);
    }
    editWin_->jumpToByte(std::min(place.position, editWin_->length()));
    editWin_->setFocus();
    return true;
}

void TTMainForm::goBackClick() { goThroughHistory(true); }

void TTMainForm::goForwardClick() { goThroughHistory(false); }

void TTMainForm::goThroughHistory(bool back) {
    NavigationHistory& history = navigation_->history();
    const size_t was = history.current();
    const auto place = back ? history.back(navigation_->here()) : history.forward(navigation_->here());
    if (!place) {
        statusBar()->showMessage(back ? QStringLiteral("There is no place to go back to.")
                                      : QStringLiteral("There is no place to go forward to."),
                                 kStatusMs);
        return;
    }
    if (!goToPlace(*place)) history.restore(was);  // the user kept the document
}

void TTMainForm::goToDefinitionClick() {
    const ProgramModel::Reference ref = programText_->referenceAt(editWin_->caretByte());
    auto say = [this](const QString& message) { statusBar()->showMessage(message, kStatusMs); };
    if (ref.name.empty()) {
        say(QStringLiteral("There is no label, function or include file at the caret."));
        return;
    }
    const QString name = text(ref.name);
    if (ref.kind == FactKind::Include) {
        const QString folder = currentFile().isEmpty() ? currentFolder() : document_->folder();
        includeFiles_->setSearchFolders(IncludeFiles::searchFolders(snobolSystem_, folder));
        const QString path = includeFiles_->find(currentFile(), name);
        if (path.isEmpty()) say(QStringLiteral("The include file %1 was not found.").arg(name));
        else goToPlace(path, 0, 0);
        return;
    }
    const ProgramFiles program = programFiles();
    std::string label = ref.name;
    // A function goes to its entry label; another name of the code to the
    // label of that name, if there is one.
    bool function = ref.kind == FactKind::Function;
    std::string entry = ref.entry;
    if (ref.kind == FactKind::Name) {
        if (const auto made = program.function(ref.name)) {
            function = true;
            entry = made->entry;
        } else if (!program.label(ref.name) && !isSystemLabel(ref.name)) {
            say(QStringLiteral("%1 is neither a label nor a function of the program.").arg(name));
            return;
        }
    }
    if (function) {
        if (entry.empty()) {
            say(QStringLiteral("The entry label of the function %1 is not given as a literal.").arg(name));
            return;
        }
        label = entry;
    }
    const auto place = program.label(label);
    if (!place) {
        if (isSystemLabel(label))
            say(QStringLiteral("%1 is a label of the SNOBOL system: no statement of the program defines it.").arg(text(label)));
        else if (function)
            say(QStringLiteral("The function %1 has no entry label %2.").arg(name, text(label)));
        else
            say(QStringLiteral("The label %1 is not defined.").arg(text(label)));
        return;
    }
    goToPlace(place->file == 0 ? QString() : QString::fromStdString(program.files()[place->file].path), place->line, 0);
}

void TTMainForm::goToLabelClick() {
    const ProgramFiles program = programFiles();
    std::vector<ProgramFiles::Listed> listed = program.labelsAndFunctions();
    if (listed.empty()) {
        statusBar()->showMessage(QStringLiteral("The program has no labels or functions."), kStatusMs);
        return;
    }
    std::vector<LabelListDialog::Row> rows;
    std::vector<QString> files;  // the file of each row; empty for the document shown
    rows.reserve(listed.size());
    files.reserve(listed.size());
    for (const ProgramFiles::Listed& l : listed) {
        const QString file = l.place.file == 0 ? QString() : QString::fromStdString(program.files()[l.place.file].path);
        QString detail = QStringLiteral("line %1").arg(l.place.line + 1);
        if (l.function) detail = QStringLiteral("function, ") + detail;
        if (!file.isEmpty()) detail += QStringLiteral(", ") + nameOf(file);
        rows.push_back({l.name, detail});
        files.push_back(file);
    }
    auto* dialog = new LabelListDialog(this, std::move(rows));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    connect(dialog, &LabelListDialog::chosen, this, [this, listed, files](size_t row) {
        guarded([&] { goToPlace(files[row], listed[row].place.line, 0); });
    });
    // Closed either way, the list gives the keys back to the text.
    connect(dialog, &QDialog::finished, this, [this] {
        activateWindow();
        editWin_->setFocus();
    });
    // Near the top of the text, where the eye is.
    const QPoint top = editWin_->mapToGlobal(QPoint((editWin_->width() - dialog->width()) / 2, editWin_->height() / 8));
    dialog->move(top);
    dialog->show();
    dialog->activateWindow();
    dialog->filterEdit()->setFocus();
}

}  // namespace travik
