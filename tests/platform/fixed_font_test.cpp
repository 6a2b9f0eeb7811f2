#include "platform/fixed_font.h"

#include <gtest/gtest.h>

using namespace travik;

// The choice rests on what the glyphs measure; which fonts measure equal is
// scripted here, so the rule is checked whatever fonts the machine has.
TEST(FixedPitchFont, TakesTheFirstFontWhoseGlyphsHaveEqualWidths) {
    const QFont desktop(QStringLiteral("monospace"), 10);
    const QStringList families = {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"};
    const struct {
        QStringList equal;  // families whose glyphs measure equal
        QString chosen;
        QStringList asked;  // measured, in order
    } cases[] = {
        {{"monospace", "Liberation Mono"}, "monospace", {"monospace"}},  // the desktop's choice is kept
        {{"Noto Sans Mono"}, "Noto Sans Mono", {"monospace", "Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"}},
        {{"DejaVu Sans Mono", "Noto Sans Mono"}, "DejaVu Sans Mono", {"monospace", "Liberation Mono", "DejaVu Sans Mono"}},
        {{}, "monospace", {"monospace", "Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"}},  // nothing better
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        QStringList asked;
        const QFont font = chooseFixedPitchFont(desktop, families, [&](const QFont& f) {
            asked << f.family();
            EXPECT_EQ(f.styleHint(), QFont::TypeWriter);
            EXPECT_EQ(f.pointSize(), 10);
            return c.equal.contains(f.family());
        });
        EXPECT_EQ(font.family(), c.chosen);
        EXPECT_EQ(font.styleHint(), QFont::TypeWriter);
        EXPECT_EQ(font.pointSize(), 10);
        EXPECT_EQ(asked, c.asked);
    }
}
