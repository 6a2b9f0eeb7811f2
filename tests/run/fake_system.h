// A stand-in SNOBOL system in a folder of its own, for what a real one will not do on demand
// (hang, flood, crash, record what it was given). It is a shell script with the body sh;
// Windows starts no shell script, so there it is travik_fake_check.exe copied in as
// snobol4.exe, which follows the script windows beside it (its commands:
// run/fake_check_system_windows.cpp). What it records goes to stem + ".args", ".stdin", ".child".
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

#include "fake_seams.h"

namespace travik::testing {

inline void writeAll(const QString& path, const std::string& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

inline QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

struct FakeSystem {
    FakeSystem(const std::string& sh, const std::string& windows) {
        stem = folder.filePath("snobol4");
#ifdef Q_OS_WIN
        (void)sh;
        path = stem + ".exe";
        const QString fake = QCoreApplication::applicationDirPath() + "/travik_fake_check.exe";
        EXPECT_TRUE(QFile::copy(fake, path)) << fake.toStdString();
        writeAll(stem + ".script", windows);
#else
        (void)windows;
        path = stem;
        writeAll(path, "#!/bin/sh\n" + sh);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
#endif
    }
    std::string ini() const { return QDir::toNativeSeparators(path).toStdString() + "\n"; }
    QTemporaryDir folder;
    QString stem, path;
};

/// The window started where snobol.ini names the system, with the program
/// written to prog.sno and opened.
struct SystemHarness : Harness {
    SystemHarness(const FakeSystem& system, const std::string& program) : Harness(system.ini(), true) {
        writeFile(QStringLiteral("prog.sno"), program);
        open(QStringLiteral("prog.sno"));
    }
};

/// The texts of a list's items.
inline QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace travik::testing
