#include "document/core/text.h"

#include <gtest/gtest.h>

using namespace travik;

TEST(LineModel, FileLinesFollowStringListRules) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(fileLines(""), V{});
    EXPECT_EQ(fileLines("a"), V{"a"});
    EXPECT_EQ(fileLines("a\r\n"), V{"a"});
    EXPECT_EQ(fileLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(fileLines("\n\n"), (V{"", ""}));
    EXPECT_EQ(fileLines("a\r\r\nb\n"), (V{"a", "", "b"}));
    // Lone CRs before, between and after LFs.
    EXPECT_EQ(fileLines("a\rb\nc\rd\r\ne\r"), (V{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(fileLines("\r\r\n\n\r"), (V{"", "", "", ""}));
}

TEST(LineModel, EditorLinesCountEveryBreak) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(editorLines(""), V{});
    EXPECT_EQ(editorLines("a"), V{"a"});
    EXPECT_EQ(editorLines("a\r\n"), (V{"a", ""}));
    EXPECT_EQ(editorLines("\r\n"), (V{"", ""}));
}

TEST(LineModel, LoadAndSaveKeepEveryByte) {
    const std::string odd("x\0y\xff\xfe\xef\xbb\xbf", 8);
    const struct {
        std::string file, editor, savedLf;
    } cases[] = {
        {"", "", ""},
        {"a\r\nb\r\n", "a\r\nb", "a\nb\n"},
        {"a\nb", "a\r\nb", "a\nb\n"},
        {"a\rb\r\r", "a\r\nb\r\n", "a\nb\n\n"},
        {odd + "\n" + std::string(5000, 'q'), odd + "\r\n" + std::string(5000, 'q'),
         odd + "\n" + std::string(5000, 'q') + "\n"},
        {"\xef\xbb\xbfSTART\n", "\xef\xbb\xbfSTART", "\xef\xbb\xbfSTART\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toEditorText(c.file), c.editor);
        EXPECT_EQ(toFileText(c.editor, "\n"), c.savedLf);
    }
    // An editor text with breaks of every kind gets the document's own throughout.
    EXPECT_EQ(toFileText("a\nb\r\nc\rd\r\n", "\r\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
    EXPECT_EQ(toFileText("a\nb\r\nc\rd", "\r"), "a\rb\rc\rd\r");
    // A file that already ends every line comes back identical in its own style.
    for (const char* file : {"a\r\nb\r\n", "a\nb\n", "a\rb\r", "one\r\n\r\n"}) {
        const LineBreak style = detectLineBreak(file, LineBreak::Lf);
        EXPECT_EQ(toFileText(toEditorText(file), lineBreakChars(style)), file);
    }
}

// The saved bytes are built a word and a megabyte at a time: breaks at every
// offset within a word, CR LF split across a piece's end, lines longer than a
// piece, and each piece but the last a megabyte or more.
TEST(LineModel, SaveInPiecesMatchesLineByLine) {
    std::string text;
    unsigned seed = 7;
    while (text.size() < 3u * 1024 * 1024) {
        seed = seed * 1103515245u + 12345u;
        const unsigned r = (seed >> 16) % 100;
        if (r < 60) text += static_cast<char>('a' + r % 26);
        else if (r < 75) text += "\r\n";
        else if (r < 85) text += '\n';
        else if (r < 90) text += '\r';
        else if (r < 91) text += std::string(1 << 20, 'L');
        else text += ' ';
    }
    for (const std::string_view eol : {"\n", "\r\n", "\r"}) {
        std::string expected;
        forEachLine(text, [&](std::string_view line) { expected.append(line).append(eol); });
        if (text.back() == '\n' || text.back() == '\r') expected.append(eol);  // the empty last line
        std::vector<size_t> sizes;
        std::string saved;
        toFileTextPieces(text, eol, [&](std::string_view piece) {
            sizes.push_back(piece.size());
            saved += piece;
        });
        EXPECT_EQ(saved, expected) << "eol size " << eol.size();
        for (size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], size_t{1} << 20);
    }
}

TEST(LineModel, DetectsTheFirstBreak) {
    EXPECT_EQ(detectLineBreak("a\r\nb\n", LineBreak::Lf), LineBreak::CrLf);
    EXPECT_EQ(detectLineBreak("a\nb\r\n", LineBreak::CrLf), LineBreak::Lf);
    EXPECT_EQ(detectLineBreak("a\rb", LineBreak::Lf), LineBreak::Cr);
    EXPECT_EQ(detectLineBreak("abc", LineBreak::Cr), LineBreak::Cr);
}

TEST(TrimControls, RemovesEveryByteUpTo32AtBothEnds) {
    EXPECT_EQ(trimControls(" \t\x01 x y\r\x1f "), "x y");
    EXPECT_EQ(trimControls("\xa0x\xa0"), "\xa0x\xa0");
    EXPECT_EQ(trimControls(" \t "), "");
}
