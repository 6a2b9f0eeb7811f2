// The File menu's document commands and the prompts that guard unsaved text,
// and the Edit and view commands that act on the editor directly.
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QScreen>

#include "app/main_window.h"
#include "document/core/paths.h"
#include "document/recent_files.h"
#include "editor/editor.h"
#include "platform/file_io.h"

namespace travik {

namespace {

constexpr auto kNewProgram = "    OUTPUT = 'Hello World!'\r\nEND\r\n";

QString nameOf(const QString& path) { return QString::fromStdString(namePart(path.toStdString())); }

}  // namespace

void TTMainForm::setDocumentName(const QString& name) {
    document_->setFileName(name);
    setWindowTitle(QStringLiteral("%1 : [%2]").arg(QStringLiteral("Travik"), nameOf(name)));
}

void TTMainForm::newEmptyDocument() {
    document_->reset();
    document_->setModified(false);
    setDocumentName(QString());
}

int TTMainForm::askSaveChoice(const QString& name, const QString& format) {
    const QString message = QString(format).replace(QStringLiteral("%s"), nameOf(name));
    const int rc = ui_->messageDlg(this, message, true);
    return (rc == ResultYes || rc == ResultNo || rc == ResultCancel) ? rc : ResultNone;
}

void TTMainForm::writeEditorLines(const QString& path) {
    writeFileAtomic(path, [this](const ByteSink& sink) { document_->fileBytes(sink); });
}

void TTMainForm::writeCurrentFile() {
    writeEditorLines(currentFile());
    document_->markSaved();
    recentFiles::add(currentFile());
}

bool TTMainForm::saveToCurrentFile() {
    if (currentFile().isEmpty()) return true;
    // Another program's change is never overwritten without a word.
    if (document_->changedOnDisk() &&
        ui_->messageDlg(this,
                        QStringLiteral("The file \"%1\" has been changed by another program since it was opened "
                                       "or saved. Overwrite it?")
                            .arg(nameOf(currentFile())),
                        false) != ResultYes)
        return false;
    writeCurrentFile();
    return true;
}

int TTMainForm::saveDocument() {
    const QString name = nameOf(currentFile());
    if (name == QStringLiteral("Untitled") || name.isEmpty()) return SaveFileAs(QString());
    return saveToCurrentFile() ? ResultYes : ResultNo;
}

int TTMainForm::SaveFileAs(const QString& proposedName) {
    int result = ResultYes;
    if (!proposedName.isEmpty()) SaveDialog.fileName = proposedName;
    const QString path = ui_->fileDialog(this, SaveDialog);
    if (path.isEmpty()) return ResultCancel;
    if (QFileInfo::exists(path)) result = askSaveChoice(path, QStringLiteral("%s already exists. OK to overwrite?"));
    if (result == ResultYes) {
        setDocumentName(path);
        writeCurrentFile();  // an existing file was asked about above
    }
    return result;
}

bool TTMainForm::OKtoCloseCurrentDoc() {
    if (!okToStopProgram()) return false;  // a program running in the window is never left behind
    // A document without a name that holds no edits is dropped without asking;
    // one with edits is offered for saving as "Untitled", so nothing is lost.
    if (!document_->isModified()) return true;
    const QString name = currentFile().isEmpty() ? QStringLiteral("Untitled") : nameOf(currentFile());
    const int rc = askSaveChoice(name, QStringLiteral("Save changes to %s?"));
    if (rc == ResultCancel) return false;
    if (rc == ResultYes) return saveDocument() == ResultYes;  // a declined overwrite keeps the text
    return true;
}

void TTMainForm::newFileClickClick() {
    if (!OKtoCloseCurrentDoc()) return;
    setDocumentName(QString());
    editWin_->setFocus();
    document_->reset(kNewProgram);
    document_->setModified(true);
}

void TTMainForm::openMenuItemClick() {
    if (!OKtoCloseCurrentDoc()) return;
    const QString path = ui_->fileDialog(this, OpenDialog);
    if (path.isEmpty()) return;
    openFile(path);
}

void TTMainForm::openFile(const QString& path) {
    errorListBox_->clear();
    document_->load(path);  // a failure leaves the document as it was
    setDocumentName(path);
    editWin_->setFocus();
    document_->setModified(true);
    recentFiles::add(path);
}

void TTMainForm::openRecentFile(const QString& path) {
    if (!QFileInfo::exists(path)) {
        recentFiles::remove(path);
        ui_->messageBox(this, QStringLiteral("%1 no longer exists. It has been removed from Recent Files.").arg(path),
                        QStringLiteral("Recent Files"), IconExclamation);
        return;
    }
    if (!OKtoCloseCurrentDoc()) return;
    openFile(path);
}

void TTMainForm::fillRecentFilesMenu(QMenu* menu) {
    menu->clear();
    const QStringList files = recentFiles::load();
    // A deep path is shortened in its middle so that the menu fits on a small
    // screen and the name stays in view; the status bar shows it whole.
    const QScreen* screen = menu->screen() ? menu->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() / 2 : 400;
    for (int i = 0; i < files.size(); ++i) {
        const QString shown = menu->fontMetrics().elidedText(files[i], Qt::ElideMiddle, room);
        QAction* item = menu->addAction(recentFiles::menuCaption(i, shown));
        item->setStatusTip(files[i]);
        connect(item, &QAction::triggered, this,
                [this, path = files[i]] { guarded([this, &path] { openRecentFile(path); }); });
    }
    if (files.isEmpty()) return;
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("&Clear List"));
    clear->setObjectName(QStringLiteral("clearRecentFiles"));
    connect(clear, &QAction::triggered, this, [] { recentFiles::clear(); });
}

void TTMainForm::saveMenuItemClick() { saveDocument(); }

void TTMainForm::saveAsMenuItemClick() { SaveFileAs(QString()); }

void TTMainForm::cutMenuItemClick() { editWin_->cut(); }
void TTMainForm::copyMenuItemClick() { editWin_->copy(); }
void TTMainForm::pasteMenuItemClick() { editWin_->paste(); }
void TTMainForm::undoMenuItemClick() { editWin_->undo(); }
void TTMainForm::selectAllMenuClick() { editWin_->selectAll(true); }

void TTMainForm::biggerTextmenuItemClick() {
    const int size = editWin_->pointSize();
    if (size >= 22) return;
    editWin_->setPointSize(size + 1);
    editWin_->setFocus();
}

void TTMainForm::smallerTextMenuItemClick() {
    const int size = editWin_->pointSize();
    if (size <= 8) return;
    editWin_->setPointSize(size - 1);
    editWin_->setFocus();
}

}  // namespace travik
