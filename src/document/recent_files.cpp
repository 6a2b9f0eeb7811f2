#include "document/recent_files.h"

#include <QSettings>

namespace travik::recentFiles {

namespace {

const QString kKey = QStringLiteral("RecentFiles");

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

void store(const QStringList& list) {
    QSettings settings;
    if (list.isEmpty()) settings.remove(kKey);
    else settings.setValue(kKey, list);
}

}  // namespace

QStringList load() {
    QStringList list;
    // A hand-edited or foreign value keeps only what is usable.
    for (const QString& path : QSettings().value(kKey).toStringList())
        if (!path.isEmpty() && list.size() < kMaximum && !list.contains(path, kPathCase)) list << path;
    return list;
}

QStringList withFirst(QStringList list, const QString& path) {
    list.removeIf([&](const QString& entry) { return entry.compare(path, kPathCase) == 0; });
    list.prepend(path);
    while (list.size() > kMaximum) list.removeLast();
    return list;
}

void add(const QString& path) { store(withFirst(load(), path)); }

void remove(const QString& path) {
    QStringList list = load();
    list.removeIf([&](const QString& entry) { return entry.compare(path, kPathCase) == 0; });
    store(list);
}

void clear() { store({}); }

QString menuCaption(int index, const QString& path) {
    QString shown = path;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace travik::recentFiles
