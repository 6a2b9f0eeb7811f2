// Settings reading at start-up, the choice of SNOBOL system, Help, Code
// Fragments and About.
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <cerrno>
#include <cstring>
#include <Qsci/qsciglobal.h>

#include "app/data_files.h"
#include "app/main_window.h"
#include "app/core/settings_file.h"
#include "document/core/paths.h"
#include "platform/file_io.h"

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace travik {

namespace {

void makeCurrent(const QString& folder) {
#ifdef Q_OS_WIN
    if (QDir::setCurrent(folder)) return;
    const QString reason = QStringLiteral("The folder cannot be made current");
#else
    if (::chdir(QFile::encodeName(folder).constData()) == 0) return;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
#endif
    throw FileError(QStringLiteral("Cannot change to folder \"%1\": %2").arg(folder, reason).toStdString());
}

// snobol.ini holds two short lines; more than this is never read.
constexpr size_t kSettingsReadLimit = 64 * 1024;

QString crlfLines(std::initializer_list<QString> lines) {
    QStringList list(lines);
    return list.join(QStringLiteral("\r\n"));
}

}  // namespace

void TTMainForm::readSettings() {
    makeCurrent(startDir_);
    const QString ini = QDir(startDir_).filePath(QStringLiteral("snobol.ini"));
    if (!QFileInfo::exists(ini)) return;
    const SnobolSettings settings = parseSettings(readFilePrefix(ini, kSettingsReadLimit));
    snobolSystem_ = QString::fromStdString(settings.snobolSystem);
    dialogDir_ = QString::fromStdString(settings.dialogDir);
    OpenDialog.initialDir = dialogDir_;
    SaveDialog.initialDir = dialogDir_;
}

void TTMainForm::chooseSystemMenuItemClick() {
    const QString question = crlfLines({
        QStringLiteral("When the following window appears, browse to a snobol?.exe  or  spitbol?.exe file"),
        QString(),
        QStringLiteral("  and click \"open\".  "),
        QString(),
        QStringLiteral("Do you wish to continue?"),
    });
    if (ui_->messageDlg(this, question, false) != ResultYes) return;
    OpenDialogExe.fileName.clear();
    OpenDialogExe.title = QStringLiteral("Selecting Snobol compiler  .exe file");
    const QString path = ui_->fileDialog(this, OpenDialogExe);
    if (path.isEmpty()) return;
    snobolSystem_ = path;
    ui_->showMessage(this, crlfLines({
                               QStringLiteral("This program will now make use of this Snobol system: "),
                               QString(),
                               path,
                               QString(),
                               QStringLiteral("   -  configuration completed."),
                               QStringLiteral("Re-run this editor for the change to take effect."),
                               QString(),
                               QStringLiteral("  "),
                           }));
    makeCurrent(startDir_);
    writeGeneratedFile(QDir(startDir_).filePath(QStringLiteral("snobol.ini")),
                       settingsFileText(snobolSystem_.toStdString()));
}

void TTMainForm::ShowChosenInterpClick() {
    if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("This program has not been informed about an snobol System."));
        return;
    }
    ui_->showMessage(this, crlfLines({QStringLiteral("This program will use this snobol system:"),
                                      QString(10, QLatin1Char(' ')) + snobolSystem_, QStringLiteral(" ")}));
}

void TTMainForm::helpMenuItemClick() {
    if (snobolSystem_.isEmpty()) {
        ui_->showMessage(this, QStringLiteral("Not configured yet - look attravikhelp.txt  with a text editor."));
        return;
    }
    showHandOverFailure(
        shell_->openDocument(locateDataFile(startDir_, QStringLiteral("travikhelp.txt"), installedDataFolders())));
}

void TTMainForm::FragmentsButtonClick() {
    makeCurrent(startDir_);
    const QString name = QStringLiteral("travikfragments.txt");
    QString path = locateDataFile(startDir_, name, installedDataFolders());
    // The start-up folder's own file (or its absence) goes by the relative name, as always.
    if (path == QString::fromStdString(inFolder(startDir_.toStdString(), name.toStdString()))) path = name;
    showHandOverFailure(shell_->openDocument(path));
}

void TTMainForm::showHandOverFailure(const QString& failure) {
    if (!failure.isEmpty()) ui_->messageBox(this, failure, QStringLiteral("Travik"), IconExclamation);
}

void TTMainForm::openStartupFile(const QString& file) {
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(QDir(startDir_).absoluteFilePath(file)));
    const QFileInfo info(path);
    // A document recovered at start may hold the window already: that file's
    // recovered text stays, and any other document is asked about first.
    if (document_->isModified() && !currentFile().isEmpty() && QFileInfo(currentFile()) == info) return;
    if (!OKtoCloseCurrentDoc()) return;
    if (!info.exists() && !info.isSymLink() && info.absoluteDir().exists()) {
        // A file still to be written, as editors take it: an empty document
        // of that name, which the first Save creates. Nothing is lost by
        // closing it unsaved, so it is not marked as changed.
        guarded([&] {
            errorListBox_->clear();
            newEmptyDocument();
            setDocumentName(path);
        });
        return;
    }
    guarded([&] { openFile(path); });
}

void TTMainForm::MenuItem5Click() {
    const QString system = snobolSystem_.isEmpty()
                               ? QStringLiteral("No SNOBOL system is chosen yet (Tools > Choose Snobol System).")
                               : QStringLiteral("SNOBOL system: ") + snobolSystem_;
    ui_->messageBox(this,
                    crlfLines({QStringLiteral("Travik " TRAVIK_VERSION),
                               QStringLiteral("An editor for SNOBOL4 programs: write, run, pretty-print, "
                                              "cross-reference and check them."),
                               QString(),
                               QStringLiteral("Qt %1, QScintilla %2")
                                   .arg(QString::fromLatin1(qVersion()), QStringLiteral(QSCINTILLA_VERSION_STR)),
                               system}),
                    QStringLiteral("About Travik"), IconInformation);
}

}  // namespace travik
