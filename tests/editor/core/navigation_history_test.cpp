#include <gtest/gtest.h>

#include "editor/core/label_filter.h"
#include "editor/core/navigation_history.h"

using namespace travik;

namespace {

NavigationPlace at(size_t p, const char* file = "a.sno") { return {file, p}; }

}  // namespace

TEST(NavigationHistory, BackAndForwardOverJumps) {
    NavigationHistory h;
    EXPECT_FALSE(h.back(at(5)));
    h.jumped(at(10), at(500));
    h.jumped(at(520), at(40, "lib.inc"));  // moved a little after the first jump, then jumped on
    EXPECT_EQ(h.back(at(40, "lib.inc")), at(520));
    EXPECT_EQ(h.back(at(520)), at(500));
    EXPECT_EQ(h.back(at(500)), at(10));
    EXPECT_FALSE(h.back(at(10)));
    EXPECT_EQ(h.forward(at(10)), at(500));
    EXPECT_EQ(h.forward(at(500)), at(520));
    EXPECT_EQ(h.forward(at(520)), at(40, "lib.inc"));
    EXPECT_FALSE(h.forward(at(40, "lib.inc")));

    // A jump after going back drops what Forward would have reached.
    h.back(at(40, "lib.inc"));
    h.back(at(520));
    h.jumped(at(500), at(900));
    EXPECT_EQ(h.places(), (std::vector<NavigationPlace>{at(10), at(500), at(900)}));
    EXPECT_FALSE(h.canGoForward());
    // Back skips a place where the caret already is.
    h.jumped(at(900), at(10));
    EXPECT_EQ(h.back(at(10)), at(900));
    // A Back that could not be made is undone.
    const size_t was = h.current();
    h.back(at(900));
    h.restore(was);
    EXPECT_EQ(h.current(), was);
}

TEST(NavigationHistory, PlacesFollowTheTextAndAreKeptWithinALimit) {
    NavigationHistory h;
    h.jumped(at(10), at(100));
    h.jumped(at(100), at(5, "other.sno"));
    h.jumped(at(5, "other.sno"), at(200));
    struct Edit {
        size_t position, removed, inserted;
        std::vector<size_t> expected;  // the places of a.sno after it
    };
    const Edit edits[] = {
        {150, 0, 7, {10, 100, 207}},  // typed between: the later place moves on
        {100, 0, 2, {10, 102, 209}},  // typed right at a place: it stays with its text
        {0, 5, 0, {5, 97, 204}},      // removed before all
        {90, 20, 1, {5, 90, 185}},    // a place inside a removed range goes to its start
    };
    for (const Edit& e : edits) {
        h.replaced("a.sno", e.position, e.removed, e.inserted);
        std::vector<size_t> places;
        for (const NavigationPlace& p : h.places())
            if (p.file == "a.sno") places.push_back(p.position);
        EXPECT_EQ(places, e.expected) << e.position;
    }
    EXPECT_EQ(h.places()[2], at(5, "other.sno"));  // another file's place stays

    h.forget("other.sno");
    EXPECT_EQ(h.places().size(), 3u);
    EXPECT_EQ(h.current(), 2u);
    h.renamed("a.sno", "b.sno");  // saved under another name: the places go with it
    EXPECT_EQ(h.places(), (std::vector<NavigationPlace>{at(5, "b.sno"), at(90, "b.sno"), at(185, "b.sno")}));
    h.renamed("b.sno", "a.sno");

    for (size_t i = 0; i < 2 * NavigationHistory::kLimit; ++i) h.jumped(at(i * 10), at(i * 10 + 5));
    EXPECT_EQ(h.places().size(), NavigationHistory::kLimit);
    EXPECT_EQ(h.places().back(), at((2 * NavigationHistory::kLimit - 1) * 10 + 5));
}

TEST(LabelFilter, LettersInOrderInAnyCase) {
    const std::vector<std::string> names = {"LOOP", "EXPR.LOOP", "LASTPAGE", "loop2", "PLAIN", "TERM.ZERO", "Lp"};
    struct Case {
        const char* typed;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6}},
        {"lp", {6, 0, 1, 2, 3}},       // the equal name first, then the others in order
        {"LOOP", {0, 3, 1}},           // then those that begin so
        {"t.z", {5}},
        {"term zero", {5}},            // blanks are left out
        {"pl", {4, 1}},
        {"xyz", {}},
        {"loop22", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(filterNames(names, c.typed), c.expected) << c.typed;
    EXPECT_TRUE(holdsInOrder("SHOW.BODY", "sb"));
    EXPECT_FALSE(holdsInOrder("SHOW.BODY", "bs"));
}
