// The font for text laid out in columns (reports, listings, the viewer): one
// whose glyphs all have the same width, chosen by what the glyphs measure
// rather than by what the font file declares about itself.
#pragma once

#include <QFont>
#include <QStringList>
#include <functional>

namespace travik {

/// Whether '.', 'W' and 'i' advance by the same width in font.
bool hasEqualAdvances(const QFont& font);

/// The first of desktopFixed and the families (each asked for with the
/// typewriter style hint) whose glyphs have equal advances by equalAdvances;
/// desktopFixed when none has.
QFont chooseFixedPitchFont(const QFont& desktopFixed, const QStringList& families,
                           const std::function<bool(const QFont&)>& equalAdvances);

/// The desktop's fixed font when its glyphs are of equal width, else the
/// first installed monospaced family that is. Needs a QGuiApplication.
QFont fixedPitchFont();

}  // namespace travik
