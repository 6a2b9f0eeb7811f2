#include "app/data_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "document/core/paths.h"

namespace travik {

QStringList installedDataFolders() {
    QStringList folders;
#ifdef TRAVIK_DATA_RELATIVE
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                   QStringLiteral(TRAVIK_DATA_RELATIVE));
#endif
#ifdef TRAVIK_DATA_ABSOLUTE
    folders << QStringLiteral(TRAVIK_DATA_ABSOLUTE);
#endif
    return folders;
}

QString locateDataFile(const QString& startDir, const QString& name, const QStringList& dataFolders) {
    const QString inStartDir = QString::fromStdString(inFolder(startDir.toStdString(), name.toStdString()));
    if (QFileInfo::exists(inStartDir)) return inStartDir;
    for (const QString& folder : dataFolders) {
        const QString candidate = QDir(folder).filePath(name);
        if (QFileInfo(candidate).isFile()) return QDir::toNativeSeparators(candidate);
    }
    return inStartDir;
}

}  // namespace travik
