#include "document/source_document.h"

#include <new>

#include "document/core/encoding.h"
#include "document/core/paths.h"
#include "editor/editor.h"

namespace travik {

SourceDocument::SourceDocument(Editor* editor, FileReader readFile, QObject* parent)
    : QObject(parent), editor_(editor), readFile_(std::move(readFile)) {
    connect(editor_, &Editor::edited, this, [this] { modified_ = true; });
    connect(editor_, &Editor::ownUndoStep, this, [this](int token, bool redone) {
        const auto it = conversions_.find(token);
        if (it == conversions_.end()) return;
        modified_ = true;
        setLineBreak(redone ? it->second.to : it->second.from);
    });
}

void SourceDocument::setLineBreak(LineBreak style) {
    lineBreak_ = style;
    emit lineBreakChanged(style);
}

bool SourceDocument::convertLineBreaks(LineBreak style) {
    if (style == lineBreak_) return false;
    const int token = nextToken_++;
    conversions_[token] = {lineBreak_, style};
    editor_->addOwnUndoStep(token);
    modified_ = true;
    setLineBreak(style);
    return true;
}

void SourceDocument::reset(std::string_view fileBytes) {
    editor_->loadFileBytes(fileBytes);
    conversions_.clear();
    setLineBreak(platformLineBreak());
    stampedPath_.clear();
    stamp_.reset();
}

void SourceDocument::load(const QString& path) {
    try {
        // Stamped before it is read: a change made while it is read then
        // shows as a change, never passes unnoticed.
        const std::optional<FileStamp> stamp = fileStamp(path);
        const FileBytes bytes = readFile_(path);
        const LineBreak style = detectLineBreak(bytes, platformLineBreak());
        const TextEncoding encoding = detectEncoding(bytes);
        editor_->loadFileBytes(bytes);
        // A file that is not UTF-8 is shown as Latin-1; its bytes stay as loaded.
        if (encoding != TextEncoding::Utf8) editor_->setEncoding(encoding);
        conversions_.clear();
        setLineBreak(style);
        stampedPath_ = path;
        stamp_ = stamp;
    } catch (const std::bad_alloc&) {
        throw FileError(QStringLiteral("Cannot open file \"%1\": not enough memory").arg(path).toStdString());
    }
}

void SourceDocument::fileBytes(const ByteSink& sink) const {
    toFileTextPieces(editor_->textView(), lineBreakChars(lineBreak_), sink);
}

QString SourceDocument::folder() const { return QString::fromStdString(folderOf(fileName_.toStdString())); }

QString SourceDocument::pathBeside(std::string_view name) const {
    return QString::fromStdString(inFolder(folderOf(fileName_.toStdString()), name));
}

void SourceDocument::markSaved() {
    modified_ = false;
    editor_->markChangesSaved();
    stampedPath_ = fileName_;
    stamp_ = fileStamp(fileName_);
    emit saved();
}

bool SourceDocument::changedOnDisk() const {
    if (fileName_.isEmpty() || fileName_ != stampedPath_ || !stamp_) return false;
    const std::optional<FileStamp> now = fileStamp(fileName_);
    return now && *now != *stamp_;
}

}  // namespace travik
