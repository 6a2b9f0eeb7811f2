// The face program text is shown in: the editor's and the viewer's.
#pragma once

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#include "platform/fixed_font.h"

namespace travik {

/// Courier New where it is installed, else its metric twin Liberation Mono,
/// else the first installed face whose glyphs measure equal.
inline QByteArray editorFontFamily() {
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Courier New"))) return QByteArray("Courier New");
    if (families.contains(QStringLiteral("Liberation Mono"))) return QByteArray("Liberation Mono");
    return fixedPitchFont().family().toUtf8();
}

/// The text size a new window starts with, in points; the text is bold.
inline constexpr int kEditorFontPoints = 11;

}  // namespace travik
