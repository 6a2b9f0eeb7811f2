#include "platform/include_files.h"

#include <QDir>
#include <QFileInfo>

#include "language/include_search.h"

namespace travik {

QStringList IncludeFiles::searchFolders(const QString& systemPath, const QString& programFolder) {
    IncludeSearchSetting s;
    s.programFolder = programFolder.toStdString();
    if (!systemPath.isEmpty()) s.systemFolder = QFileInfo(systemPath).absolutePath().toStdString();
    s.environment = [](const char* name) -> std::optional<std::string> {
        if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
        return qEnvironmentVariable(name).toStdString();
    };
    s.subfolders = [](const std::string& folder) {
        std::vector<std::string> names;
        for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            names.push_back(n.toStdString());
        return names;
    };
#ifdef _WIN32
    s.listSeparator = ';';
#endif
    QStringList out;
    for (const std::string& folder : includeSearchFolders(snobolSystemKind(systemPath.toStdString()), s))
        out << QDir::cleanPath(QString::fromStdString(folder));
    return out;
}

QString IncludeFiles::find(const QString& includer, const QString& name) const {
    if (name.isEmpty()) return {};
    auto fileAt = [](const QString& path) {
        const QFileInfo info(path);
        return info.isFile() ? info.absoluteFilePath() : QString();
    };
    if (QFileInfo(name).isAbsolute()) return fileAt(name);
    QStringList folders;
    if (!includer.isEmpty()) folders << QFileInfo(includer).absolutePath();
    folders << folders_;
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QString found = fileAt(QDir(folder).filePath(name));
        if (!found.isEmpty()) return found;
    }
    return {};
}

const ProgramModel* IncludeFiles::read(const std::string& includer, const std::string& name, std::string& path) {
    const QString found = find(QString::fromStdString(includer), QString::fromStdString(name));
    if (found.isEmpty()) return nullptr;
    // One file, one path: the same file reached by two names is read once.
    QString canonical = QFileInfo(found).canonicalFilePath();
    if (canonical.isEmpty()) canonical = found;
    std::unique_ptr<Kept>& kept = kept_[canonical];
    const std::optional<FileStamp> stamp = fileStamp(canonical);
    if (!kept || !stamp || kept->stamp != stamp) {
        try {
            const FileBytes bytes = readFileBytes(canonical);
            // With its names for completion: the bytes are not kept.
            kept = std::make_unique<Kept>(Kept{stamp, ProgramModel::of(bytes.view(), true)});
        } catch (const FileError&) {
            kept_.erase(canonical);
            return nullptr;  // a file that cannot be read is not there for the system either
        }
    }
    path = canonical.toStdString();
    return &kept->model;
}

}  // namespace travik
