/*
 * Finds a fixed-pitch font by measuring glyphs: the desktop's own font is tried first, then the
 * installed families from a short list, with hasEqualAdvances as the test.
 */
#include "platform/fixed_font.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace travik {

bool hasEqualAdvances(const QFont& font) {
    const QFontMetrics metrics(font);
    const int dot = metrics.horizontalAdvance(QLatin1Char('.'));
    // Widths 8, 8, 8 pass and 3, 11, 3 fail; a zero dot width fails too, though three zeros would
    // be equal.
    return dot > 0 && metrics.horizontalAdvance(QLatin1Char('W')) == dot &&
           metrics.horizontalAdvance(QLatin1Char('i')) == dot;
}

QFont chooseFixedPitchFont(const QFont& desktopFixed, const QStringList& families,
                           const std::function<bool(const QFont&)>& equalAdvances) {
    QFont wanted = desktopFixed;
    wanted.setStyleHint(QFont::TypeWriter);
    if (equalAdvances(wanted)) return wanted;
    for (const QString& family : families) {
        QFont candidate = wanted;
        // The copy keeps the desktop font's size and style hint; just the family is replaced.
        candidate.setFamilies({family});
        if (equalAdvances(candidate)) return candidate;
    }
    // Nothing passed, so the result may still be proportional.
    return wanted;
}

QFont fixedPitchFont() {
    // Some monospaced fonts (Noto Sans Mono among them) do not declare fixed
    // spacing, so QFontInfo::fixedPitch() cannot tell; the glyphs can.
    static const QStringList known = {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Noto Sans Mono"), QStringLiteral("Courier New"),
                                      QStringLiteral("Nimbus Mono PS"), QStringLiteral("FreeMono")};
    QStringList installed;
    const QStringList all = QFontDatabase::families();
    // The order of known, not the database's, sets the preference.
    for (const QString& family : known)
        if (all.contains(family)) installed << family;
    return chooseFixedPitchFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), installed, hasEqualAdvances);
}

}  // namespace travik
