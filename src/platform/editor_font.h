// The face program text is shown in: the editor's and the viewer's.
#pragma once

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

namespace travik {

/// Courier New where it is installed, else its metric twin Liberation Mono.
inline QByteArray editorFontFamily() {
    return QFontDatabase::families().contains(QStringLiteral("Courier New")) ? QByteArray("Courier New")
                                                                            : QByteArray("Liberation Mono");
}

/// The text size a new window starts with, in points; the text is bold.
inline constexpr int kEditorFontPoints = 11;

}  // namespace travik
