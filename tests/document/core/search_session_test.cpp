#include "document/core/search_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace travik;

namespace {

// A text and its selection driven the way the dialogs drive them: each step
// applies what the session returns and logs what the user would see.
struct Doc {
    std::string text;
    Selection sel;
    SearchSession s;
    std::string log;

    void note(const std::string& what) { log += (log.empty() ? "" : " ") + what; }
    bool find(const std::string& what, bool matchCase) {
        const std::string_view rest = s.searchPos() < text.size() ? std::string_view(text).substr(s.searchPos())
                                                                   : std::string_view();
        const auto found = s.find(rest, what, matchCase);
        if (found) sel = *found;
        return found.has_value();
    }
    void apply(const ReplaceEdit& e) {
        text.replace(e.start, e.end - e.start, e.text);
        sel = {e.start + e.text.size(), e.start + e.text.size()};
    }
    void step(char op, const std::string& what, const std::string& with, bool matchCase) {
        switch (op) {
        case 'o':  // a dialog opens
            s.restart();
            break;
        case 'f':  // Find Next
            if (find(what, matchCase))
                note(std::to_string(sel.start + 1) + "-" + std::to_string(sel.end));
            else
                note("miss");
            break;
        case 'r':  // Replace
            if (!s.lastFindOk() && !find(what, matchCase)) note("miss");
            if (auto e = s.replace(sel, with)) apply(*e);
            sel.end = sel.start;
            break;
        case 'a': {  // Replace All: its own find step reports nothing
            if (!s.lastFindOk()) find(what, matchCase);
            const ReplaceEdit e = s.replaceAll(text, sel, what, with, matchCase);
            if (e.count) apply(e);
            note(std::to_string(e.count) + "  replacements made.");
            break;
        }
        }
    }
};

struct Step {
    char op;
    const char* what = "";
    const char* with = "";
    bool matchCase = false;
};

}  // namespace

TEST(SearchSession, SequencesOfFindReplaceAndReplaceAll) {
    const struct {
        const char* name;
        const char* text;
        std::vector<Step> steps;
        const char* log;
        const char* after;
    } cases[] = {
        {"find walks on, misses, starts over", "abc x abc",
         {{'f', "abc"}, {'f', "abc"}, {'f', "abc"}, {'f', "abc"}}, "1-3 7-9 miss 1-3", "abc x abc"},
        {"matches never overlap", "aaaa", {{'f', "aa"}, {'f', "aa"}, {'f', "aa"}}, "1-2 3-4 miss", "aaaa"},
        {"case is an option", "x\r\nEND",
         {{'f', "end"}, {'o'}, {'f', "end", "", true}}, "4-6 miss", "x\r\nEND"},
        {"opening a dialog restarts at the top", "abc abc", {{'f', "abc"}, {'o'}, {'f', "abc"}}, "1-3 1-3",
         "abc abc"},
        {"an empty text never matches", "abc", {{'f', ""}, {'a', "", "x"}}, "miss 0  replacements made.", "abc"},
        {"Replace uses the found match, then searches first", "abc abc abc",
         {{'o'}, {'f', "abc"}, {'r', "abc", "X"}, {'r', "abc", "X"}, {'r', "abc", "X"}, {'r', "abc", "X"}}, "1-3 miss",
         "X X X"},
        {"Replace All after opening, three", "abc 1 abc 2 abc", {{'o'}, {'a', "abc", "xyz"}},
         "3  replacements made.", "xyz 1 xyz 2 xyz"},
        {"Replace All after opening, one", "one abc", {{'o'}, {'a', "abc", "xyz"}}, "1  replacements made.",
         "one xyz"},
        {"Replace All after opening, none", "nothing", {{'o'}, {'a', "abc", "xyz"}}, "0  replacements made.",
         "nothing"},
        {"Replace All after the last match starts from the top", "abc abc abc",
         {{'o'}, {'f', "abc"}, {'f', "abc"}, {'f', "abc"}, {'r', "abc", "X"}, {'a', "abc", "X"}},
         "1-3 5-7 9-11 2  replacements made.", "X X X"},
        {"Replace All from a found match goes on after it", "abc abc abc",
         {{'f', "abc"}, {'f', "abc"}, {'a', "abc", "X"}}, "1-3 5-7 2  replacements made.", "abc X X"},
        {"Replace All never searches what it inserted", "a a a", {{'a', "a", "aa"}}, "3  replacements made.",
         "aa aa aa"},
        {"Replace goes on after what it inserted", "a a",
         {{'r', "a", "aa"}, {'r', "a", "aa"}, {'r', "a", "aa"}}, "miss", "aa aa"},
        {"a shorter replacement does not skip the next match", "abcabc", {{'r', "abc", ""}, {'r', "abc", ""}}, "",
         ""},
        {"the two dialogs share the search", "abc abc", {{'f', "abc"}, {'o'}, {'r', "abc", "Z"}}, "1-3", "Z abc"},
    };
    for (const auto& c : cases) {
        Doc d;
        d.text = c.text;
        for (const Step& s : c.steps) d.step(s.op, s.what, s.with, s.matchCase);
        EXPECT_EQ(d.log, c.log) << c.name;
        EXPECT_EQ(d.text, c.after) << c.name;
        EXPECT_FALSE(d.s.lastFindOk() && c.steps.back().op != 'f') << c.name;
    }
}

TEST(SearchSession, StateAfterEachStep) {
    SearchSession s;
    const std::string text = "abc abc";
    EXPECT_EQ(s.find(text, "abc", true), (Selection{0, 3}));
    EXPECT_EQ(s.searchPos(), 3u);  // the match's last character, counted from 1
    EXPECT_TRUE(s.lastFindOk());
    s.restart();
    EXPECT_EQ(s.searchPos(), 0u);
    EXPECT_TRUE(s.lastFindOk());  // opening a dialog leaves it

    // The text shrank below the search position: the caller hands over
    // nothing, the step misses and starts over at the top.
    s.find(text, "abc", true);
    s.find(std::string_view(text).substr(3), "abc", true);
    EXPECT_EQ(s.searchPos(), 7u);
    EXPECT_FALSE(s.find({}, "abc", true));
    EXPECT_EQ(s.searchPos(), 0u);
    EXPECT_FALSE(s.lastFindOk());

    // A selection that no search made is never replaced.
    EXPECT_FALSE(s.replace({0, 3}, "X"));
    EXPECT_EQ(s.replaceAll(text, {0, 3}, "zzz", "X", true).count, 0u);
    EXPECT_EQ(s.lastSearched(), "zzz");
}

TEST(SearchSession, ReplaceAllMarksWhereEachReplacementBegins) {
    SearchSession s;
    const std::string text = "ab\r\nxx ab\r\nab";
    s.find(text, "ab", true);
    s.find(std::string_view(text).substr(s.searchPos()), "ab", true);  // selects the second
    const ReplaceEdit e = s.replaceAll(text, {7, 9}, "ab", "QQQ", true);
    EXPECT_EQ(e.count, 2u);
    EXPECT_EQ(e.start, 7u);
    EXPECT_EQ(e.end, text.size());
    EXPECT_EQ(e.text, "QQQ\r\nQQQ");
    EXPECT_EQ(e.replacedAt, (std::vector<size_t>{0, 5}));
    EXPECT_EQ(s.searchPos(), 0u);
    EXPECT_FALSE(s.lastFindOk());
}

// The needle comes as typed (UTF-8) and is looked for in the text's encoding.
TEST(SearchSession, NeedleInTheTextsEncoding) {
    SearchSession s;
    const std::string latin1 = "X = '\xAC' ; Y = '\xAC'";
    const auto found = s.find(latin1, "\xC2\xAC", true, TextEncoding::Latin1);  // ¬
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (Selection{5, 6}));
    EXPECT_EQ(s.lastSearched(), "\xC2\xAC");  // kept as typed
    EXPECT_FALSE(s.find(latin1, "\xE2\x82\xAC", true, TextEncoding::Latin1));  // € has no Latin-1 byte
    EXPECT_EQ(s.searchPos(), 0u);
    const ReplaceEdit edit = s.replaceAll(latin1, {}, "\xC2\xAC", "~", true, TextEncoding::Latin1);
    EXPECT_EQ(edit.count, 2u);
    // The same needle in a UTF-8 text is its own bytes.
    EXPECT_FALSE(s.find(latin1, "\xC2\xAC", true));
}
