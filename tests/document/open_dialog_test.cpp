// The Open dialog's file types: the *.sno filter first and selected, then
// every SNOBOL4 and SPITBOL source, then all files.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "platform/qt_seams.h"

using namespace travik;
using namespace travik::testing;

TEST(OpenDialog, FiltersWithSnoFilesSelected) {
    Harness h;
    h.window->openMenuItemClick();  // the fake dialog records the setup and cancels
    ASSERT_EQ(h.script->dialogs.size(), 1u);
    const FileDialogSetup setup = h.script->dialogs[0];
    const QStringList expected = {"Sno files  (*.sno)", "SNOBOL4 and SPITBOL sources (*.sno *.spt *.sbl *.inc)",
                                  "All files (*)"};
    EXPECT_EQ(qtNameFilters(setup.filter), expected);

    // Qt's own dialog shows them so (with runs of blanks made one), the first selected.
    QStringList shown;
    QString selected;
    ModalAnswer answer([&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        shown = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    QtUi ui;
    EXPECT_TRUE(ui.fileDialog(nullptr, setup).isEmpty());
    QStringList simplified;
    for (const QString& filter : expected) simplified << filter.simplified();
    EXPECT_EQ(shown, simplified) << shown.join("; ").toStdString();
    EXPECT_EQ(selected, simplified[0]) << selected.toStdString();
}
