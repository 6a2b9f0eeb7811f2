// The files a program includes, found as the SNOBOL systems find them: beside
// the including file, then in the folders the chosen system searches. Each is
// read from disk with its program model and kept until it changes there.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "language/program_files.h"
#include "platform/file_io.h"

namespace travik {

class IncludeFiles : public IncludeReader {
public:
    /// The folders the system at systemPath (empty: none chosen, both
    /// systems' ways) searches for a program in programFolder, in order.
    static QStringList searchFolders(const QString& systemPath, const QString& programFolder);
    /// Folders searched after the including file's own folder.
    void setSearchFolders(const QStringList& folders) { folders_ = folders; }

    /// The file an include of name in includer (empty: a program without a
    /// name) leads to, as a full path; empty when it is not found.
    QString find(const QString& includer, const QString& name) const;
    const ProgramModel* read(const std::string& includer, const std::string& name, std::string& path) override;

private:
    struct Kept {
        std::optional<FileStamp> stamp;
        ProgramModel model;
    };
    QStringList folders_;
    std::map<QString, std::unique_ptr<Kept>> kept_;
};

}  // namespace travik
