// Where the help and fragments files are found: the start-up folder first,
// then the data folder of an installed program.
#pragma once

#include <QString>
#include <QStringList>

namespace travik {

/// The installed data folders to search, best first: the one beside this
/// program (bin/../share/travik, so any prefix or staging folder works), then
/// the folder configured at build time.
QStringList installedDataFolders();

/// The file name in startDir when it is there, else the first data folder
/// holding it, else name in startDir (so that the hand-over reports it missing).
QString locateDataFile(const QString& startDir, const QString& name, const QStringList& dataFolders);

}  // namespace travik
