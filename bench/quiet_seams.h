// Seams for benchmarks: every dialog answers at once, nothing is shown,
// the file dialog offers one file, and the desktop takes every hand-over.
#pragma once

#include <QString>

#include "platform/seams.h"

namespace travik::bench {

struct QuietUi : Ui {
    QString file;
    void showMessage(QWidget*, const QString&) override {}
    int messageDlg(QWidget*, const QString&, bool) override { return ResultNo; }
    void messageBox(QWidget*, const QString&, const QString&, int) override {}
    bool inputQuery(QWidget*, const QString&, const QString&, QString&) override { return false; }
    QString fileDialog(QWidget*, const FileDialogSetup&) override { return file; }
    bool errorBox(QWidget*, const QString& text) override {
        qFatal("%s", qPrintable(text));  // a benchmark of a failing command measures nothing
        return true;
    }
};

struct NoShell : Shell {
    QString openDocument(const QString&) override { return {}; }
    QString runScript(const QString&, const QString&) override { return {}; }
};

}  // namespace travik::bench
