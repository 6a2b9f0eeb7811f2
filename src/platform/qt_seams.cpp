#include "platform/qt_seams.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/fixed_font.h"
#include "platform/screen_fit.h"
#include "platform/text_viewer.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace travik {

bool isLongMessage(const QString& text) {
    constexpr qsizetype kMaxLines = 20, kMaxChars = 1500;
    return text.size() > kMaxChars || text.count(QLatin1Char('\n')) + 1 > kMaxLines;
}

namespace {

// A message box at least wide enough for the window manager to show its
// title beside the frame's buttons.
void keepTitleVisible(QMessageBox& box) {
    constexpr int kFrameButtons = 160, kNarrowest = 280;
    const int width = std::max(kNarrowest, box.fontMetrics().horizontalAdvance(box.windowTitle()) + kFrameButtons);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

// A long text in a resizable box: the text scrolls, the buttons stay below
// it, and the box is never taller or wider than the screen's free area.
QMessageBox::StandardButton execLongMessage(QMessageBox& box, bool fixedPitch) {
    QDialog dlg(box.parentWidget());
    dlg.setObjectName(box.objectName());
    dlg.setWindowTitle(box.windowTitle());
    dlg.setSizeGripEnabled(true);
    auto* column = new QVBoxLayout(&dlg);
    auto* row = new QHBoxLayout;
    if (!box.iconPixmap().isNull()) {
        auto* icon = new QLabel(&dlg);
        icon->setPixmap(box.iconPixmap());
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    auto* view = new QPlainTextEdit(&dlg);
    view->setObjectName(QStringLiteral("messageText"));
    view->setReadOnly(true);
    view->setLineWrapMode(fixedPitch ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    if (fixedPitch) view->setFont(fixedPitchFont());
    view->setPlainText(box.text());
    row->addWidget(view, 1);
    column->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::StandardButtons(box.standardButtons().toInt()), &dlg);
    column->addWidget(buttons);
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dlg, [&](QAbstractButton* b) {
        pressed = static_cast<QMessageBox::StandardButton>(buttons->standardButton(b));
        dlg.done(pressed);
    });
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setDefault(true);

    // As wide as the longest line (within reason), as tall as the text, both
    // bounded by the screen; what does not fit scrolls.
    QScreen* screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics metrics(view->font());
    int longest = 0, lines = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n'))) {
        longest = std::max(longest, metrics.horizontalAdvance(line));
        if (++lines > 200) break;
    }
    const QSize room = free.size().shrunkBy(frameMarginsOf(&dlg));  // less the window manager's frame
    const QSize chrome = column->sizeHint() - view->sizeHint();
    const int width = std::min(longest + chrome.width() + 40, room.width() * 9 / 10);
    const int height = std::min(lines * metrics.lineSpacing() + chrome.height() + 40, room.height());
    dlg.setMaximumSize(room);
    dlg.resize(std::max(width, 360), std::max(height, 200));
    // Centred on the parent by the dialog itself; kept within the screen by ScreenFitter.
    if (dlg.exec() == QDialog::Rejected && pressed == QMessageBox::NoButton) {
        // Escape or the close button: Cancel where there is one, else OK.
        const auto all = box.standardButtons();
        return all & QMessageBox::Cancel ? QMessageBox::Cancel
               : all & QMessageBox::Ok   ? QMessageBox::Ok
                                         : QMessageBox::NoButton;
    }
    return pressed;
}

// Runs a message box, or its scrolling form when the text is long.
int execMessage(QMessageBox& box, bool fixedPitch = false) {
    if (isLongMessage(box.text())) return execLongMessage(box, fixedPitch);
    keepTitleVisible(box);
    return box.exec();
}

}  // namespace

void QtUi::showMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ShowMessage"));
    execMessage(box);
}

void QtUi::showReport(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ShowMessage"));
    box.setTextFormat(Qt::PlainText);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setFont(fixedPitchFont());
    execMessage(box, true);
}

int QtUi::messageDlg(QWidget* parent, const QString& text, bool withCancel) {
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageDlg"));
    switch (execMessage(box)) {
    case QMessageBox::Yes: return ResultYes;
    case QMessageBox::No: return ResultNo;
    case QMessageBox::Cancel: return ResultCancel;
    default: return ResultNone;
    }
}

void QtUi::messageBox(QWidget* parent, const QString& text, const QString& caption, int flags) {
    const auto icon = flags == IconExclamation ? QMessageBox::Warning
                      : flags == IconInformation ? QMessageBox::Information
                                                 : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    execMessage(box);
}

bool QtUi::inputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) {
    QInputDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("InputQuery"));
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    if (dlg.exec() != QDialog::Accepted) return false;
    value = dlg.textValue();
    return true;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << (description.contains(QLatin1Char('(')) ? description
                                                       : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

QString QtUi::fileDialog(QWidget* parent, const FileDialogSetup& setup) {
    QFileDialog dlg(parent, setup.title, setup.initialDir);
    dlg.setObjectName(setup.objectName);
    if (!setup.filter.isEmpty()) dlg.setNameFilters(qtNameFilters(setup.filter));
    dlg.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks about overwriting itself and adds no extension.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setDefaultSuffix(QString());
    if (!setup.fileName.isEmpty()) dlg.selectFile(setup.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
    return QDir::toNativeSeparators(dlg.selectedFiles().constFirst());
}

bool QtUi::errorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok | QMessageBox::Abort,
                    parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    return execMessage(box) != QMessageBox::Abort;
}

int QtUi::choose(QWidget* parent, const QString& caption, const QString& text, const QStringList& buttons,
                 int escapeButton) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("Choice"));
    QList<QAbstractButton*> made;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // Roles only place the buttons: the first accepts, the one Escape presses rejects.
        const auto role = i == 0 ? QMessageBox::AcceptRole
                          : i == escapeButton ? QMessageBox::RejectRole
                                              : QMessageBox::DestructiveRole;
        made << box.addButton(buttons[i], role);
    }
    if (!made.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(made.constFirst()));
    if (escapeButton >= 0 && escapeButton < made.size()) box.setEscapeButton(made[escapeButton]);
    keepTitleVisible(box);
    box.exec();
    const qsizetype pressed = made.indexOf(box.clickedButton());
    return pressed >= 0 ? static_cast<int>(pressed) : escapeButton;
}

QList<QStringList> terminalCommands(const QString& batchPath, const QString& consoleRunner, const QString& title,
                                    const QString& terminalVariable) {
    // Debian's x-terminal-emulator alternatives all take -T and -e, as xterm does.
    static const QStringList xtermKind = {"xterm", "uxterm", "lxterm", "x-terminal-emulator", "rxvt", "urxvt",
                                          "rxvt-unicode"};
    QList<QStringList> commands;
    auto add = [&](QStringList command) {
        const bool takesTitle = xtermKind.contains(QFileInfo(command.constFirst()).fileName());
        if (takesTitle) command << QStringLiteral("-T") << title;
        command << QStringLiteral("-e") << consoleRunner << batchPath;
        commands << command;
    };
    const QStringList chosen = QProcess::splitCommand(terminalVariable);
    if (!chosen.isEmpty()) add(chosen);
    add({QStringLiteral("x-terminal-emulator")});
    add({QStringLiteral("xterm")});
    return commands;
}

DesktopShell::DesktopShell()
    : DesktopShell(
          [](const QString& path, const std::function<void()>& failed) {
#ifdef _WIN32
              Q_UNUSED(path);
              Q_UNUSED(failed);
              return true;
#else
              // Without xdg-open Qt only warns on standard error; the viewer takes over.
              const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
              if (xdgOpen.isEmpty()) return false;
              // xdg-open reports by its exit status when no program could show the file.
              auto* process = new QProcess;
              process->setProcessChannelMode(QProcess::ForwardedChannels);
              QObject::connect(process, &QProcess::finished, process,
                               [process, failed](int code, QProcess::ExitStatus status) {
                                   if (status != QProcess::NormalExit || code != 0) failed();
                                   process->deleteLater();
                               });
              QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
                  if (e != QProcess::FailedToStart) return;
                  failed();
                  process->deleteLater();
              });
              process->start(xdgOpen, {path});
              return true;
#endif
          },
          [](const QString& program, const QStringList& args, const QString& folder) {
              return QProcess::startDetached(program, args, folder);
          }) {
}

DesktopShell::DesktopShell(Opener opener, Starter starter) : opener_(std::move(opener)), starter_(std::move(starter)) {}

QString DesktopShell::openDocument(const QString& path) {
#ifdef _WIN32
    // The shell's result is not used on Windows.
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(path.utf16()), nullptr, nullptr, SW_SHOWNORMAL);
    return QString();
#else
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive))
        return runScript(path, QStringLiteral("Travik: ") + QFileInfo(absolute).fileName());
    // A file that cannot be read is reported here: the desktop's opener would fail without a word.
    QFile file(absolute);
    if (!QFileInfo(absolute).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot show %1: %2")
            .arg(QDir::toNativeSeparators(absolute),
                 file.exists() ? file.errorString() : QStringLiteral("No such file"));
    file.close();
    const auto showInViewer = [absolute] {
        auto* viewer = new TextViewer(QStringLiteral("%1 - Travik").arg(QFileInfo(absolute).fileName()));
        try {
            viewer->loadFile(absolute);
        } catch (const std::exception& e) {
            // This runs from the event loop, where no exception may go: say it here.
            delete viewer;
            const QString reason = dynamic_cast<const std::bad_alloc*>(&e)
                                       ? QStringLiteral("Cannot show %1: Not enough memory")
                                             .arg(QDir::toNativeSeparators(absolute))
                                       : QString::fromStdString(e.what());
            QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), reason, QMessageBox::Ok);
            box.exec();
            return;
        }
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
    };
    if (!opener_(absolute, showInViewer)) showInViewer();
    return QString();
#endif
}

QString DesktopShell::runScript(const QString& batchPath, const QString& title) {
#ifdef _WIN32
    Q_UNUSED(title);
    return openDocument(batchPath);
#else
    const QString absolute = QFileInfo(batchPath).absoluteFilePath();
    const QString runner = QCoreApplication::applicationDirPath() + QStringLiteral("/travik-console");
    const QString terminalVariable = qEnvironmentVariable("TERMINAL");
    QStringList tried;
    for (QStringList command : terminalCommands(absolute, runner, title, terminalVariable)) {
        const QString program = command.takeFirst();
        if (starter_(program, command, QDir::currentPath())) return QString();
        tried << program;
    }
    if (!QProcess::splitCommand(terminalVariable).isEmpty()) tried.first() = QStringLiteral("$TERMINAL (%1)").arg(tried.first());
    return QStringLiteral("No terminal could be started to run the program.\n\n"
                          "Tried: %1.\n\n"
                          "Install a terminal emulator (for example: sudo apt-get install xterm), or set the "
                          "TERMINAL environment variable to the terminal you use.\n\n"
                          "The run script is ready in %2")
        .arg(tried.join(QStringLiteral(", ")), QDir::toNativeSeparators(absolute));
#endif
}

}  // namespace travik
