// The line model: file lines, editor text and back, in every line-break
// style; and the indentation Enter gives after each line.
#include <string>

#include "editor/core/indentation.h"
#include "document/core/text.h"
#include "fuzz_check.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = fileLines(bytes);
    const std::string editor = toEditorText(bytes);

    std::string pieces;
    toEditorTextPieces(bytes, [&](std::string_view piece) { pieces += piece; });
    FUZZ_CHECK(pieces == editor);

    // Enter's indentation is blanks and tabs only: the line's own leading
    // ones, or blanks alone.
    for (const std::string_view line : lines) {
        for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Latin1}) {
            const std::string indent = indentationAfter(line, encoding, 4);
            FUZZ_CHECK(indent.find_first_not_of(" \t") == std::string::npos);
            if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) FUZZ_CHECK(line.substr(0, indent.size()) == indent);
            else FUZZ_CHECK(indent.find('\t') == std::string::npos);
        }
    }

    // The editor shows the file's lines, except that one empty line is an empty editor.
    const auto shown = editorLines(editor);
    if (lines.size() == 1 && lines[0].empty()) FUZZ_CHECK(shown.empty());
    else FUZZ_CHECK(shown == lines);

    for (std::string_view line : lines) FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);

    // Saving writes each line and its break; loading that again gives the same lines.
    for (LineBreak style : {LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr}) {
        const std::string_view eol = lineBreakChars(style);
        const std::string saved = toFileText(editor, eol);
        std::string expected;
        for (std::string_view line : shown) (expected += line) += eol;
        FUZZ_CHECK(saved == expected);
        FUZZ_CHECK(fileLines(saved) == shown);
        if (!shown.empty()) FUZZ_CHECK(detectLineBreak(saved, LineBreak::Lf) == style);
    }

    const std::string_view trimmed = trimControls(bytes);
    FUZZ_CHECK(trimmed.empty() || (static_cast<unsigned char>(trimmed.front()) > 32 &&
                                   static_cast<unsigned char>(trimmed.back()) > 32));
    FUZZ_CHECK(bytes.find(trimmed) != std::string_view::npos);
    return 0;
}
