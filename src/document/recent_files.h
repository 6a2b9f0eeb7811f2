// The files last opened or saved, newest first, kept in the user's own
// configuration (QSettings), never in snobol.ini.
#pragma once

#include <QString>
#include <QStringList>

namespace travik {

namespace recentFiles {

/// How many files the list keeps.
constexpr int kMaximum = 8;

/// The list as stored, newest first.
QStringList load();
/// Puts path first, dropping an older entry for it and any beyond the maximum.
void add(const QString& path);
/// Drops path from the list.
void remove(const QString& path);
void clear();

/// The list with path first: an older entry of the same file is dropped,
/// and the list is cut to the maximum.
QStringList withFirst(QStringList list, const QString& path);

/// The caption of the menu item for the entry at index (0-based): its
/// number as the mnemonic, then the path ("&" shown as itself).
QString menuCaption(int index, const QString& path);

}  // namespace recentFiles

}  // namespace travik
