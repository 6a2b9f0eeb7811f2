#include "run/error_list.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include "document/core/paths.h"

namespace travik::errorList {

namespace {

QString fromBytes(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

bool isSource(const QString& named, const QString& source, const QString& folder) {
    if (named == source) return true;
    const QFileInfo a(QDir(folder), named), b(source);
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath())) return true;
    const QString ca = a.canonicalFilePath();
    return !ca.isEmpty() && ca == b.canonicalFilePath();
}

QListWidgetItem* addDiagnostic(QListWidget* list, const Diagnostic& d, const QString& source, const QString& folder) {
    const QString file = fromBytes(d.file);
    const bool here = isSource(file, source, folder);
    const QString place = here ? QString::number(d.line)
                               : QStringLiteral("%1:%2").arg(QString::fromStdString(namePart(d.file))).arg(d.line);
    auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(place, fromBytes(d.message)), list);
    item->setData(LineRole, d.line);
    item->setData(ColumnRole, d.column);
    item->setData(MessageRole, fromBytes(d.message));
    if (!here) item->setData(OtherFileRole, file);
    return item;
}

}  // namespace travik::errorList
