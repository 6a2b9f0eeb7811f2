// The open document's file state: its name, the line-break style it was
// loaded with and whether it has unsaved changes. The text itself lives in
// the editor; this class loads a file into it and gives back the bytes to save.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "document/core/text.h"
#include "platform/file_io.h"

namespace travik {

class Editor;

class SourceDocument : public QObject {
    Q_OBJECT
public:
    /// Reads a whole file; throws FileError, or std::bad_alloc when memory runs out.
    using FileReader = std::function<FileBytes(const QString& path)>;

    /// A document shown in editor; every edit there sets the modified flag.
    explicit SourceDocument(Editor* editor, FileReader readFile = readFileBytes, QObject* parent = nullptr);

    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    LineBreak lineBreak() const { return lineBreak_; }
    /// Gives the document another line-break style, as a step that Undo
    /// reverts and Save keeps; the document becomes modified. False, with
    /// nothing changed, when it has that style already.
    bool convertLineBreaks(LineBreak style);
    bool isModified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }

    /// Shows text as a new document in the platform's line-break style.
    void reset(std::string_view fileBytes = {});
    /// Reads the file and shows it, taking its line-break style; on any
    /// failure it throws and leaves text, style and flag as they were.
    /// The name is the caller's to set.
    void load(const QString& path);
    /// The text as the file should hold it, every line followed by a line
    /// break in the document's style, handed to sink in pieces without
    /// gathering it whole.
    void fileBytes(const ByteSink& sink) const;
    /// The folder of the file, as the Run command makes it current.
    QString folder() const;
    /// A file the program writes beside the document's file ("docomp.bat").
    QString pathBeside(std::string_view name) const;

    /// After a successful write of the file: clears the flag, marks changed
    /// lines saved, and notes the file as it now stands on disk.
    void markSaved();
    /// True when the file on disk is no longer the one last loaded or saved
    /// here: another program changed, replaced or deleted it. False for a
    /// file never loaded or saved, and when the system cannot tell.
    bool changedOnDisk() const;

signals:
    /// The document's line-break style may have changed: loaded, reset, converted, undone or redone.
    void lineBreakChanged(travik::LineBreak style);
    /// The document was written to its file (markSaved).
    void saved();

private:
    void setLineBreak(LineBreak style);

    Editor* editor_;
    FileReader readFile_;
    QString fileName_;
    LineBreak lineBreak_ = platformLineBreak();
    bool modified_ = false;
    // The file last loaded or saved, as it stood on disk then.
    QString stampedPath_;
    std::optional<FileStamp> stamp_;
    // The conversions in the editor's undo history, by their step's token.
    struct Conversion {
        LineBreak from, to;
    };
    std::map<int, Conversion> conversions_;
    int nextToken_ = 1;
};

}  // namespace travik
