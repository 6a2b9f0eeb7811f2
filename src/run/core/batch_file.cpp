#include "run/core/batch_file.h"

#include <cctype>

#include "document/core/text.h"

namespace travik {

std::string replaceAll(std::string_view word, std::string_view replacement, std::string_view text) {
    if (word.empty()) return std::string(text);
    std::string result;
    size_t from = 0;
    for (size_t p = text.find(word); p != std::string_view::npos; p = text.find(word, from)) {
        result.append(text.substr(from, p - from));
        result.append(replacement);
        from = p + word.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string batchCommandLine(std::string_view snobolSystem, std::string_view currentFile,
                             std::string_view commandLineTemplate) {
    std::string line = "\"";
    line += snobolSystem;
    line += '"';
    if (commandLineTemplate.empty()) {
        line += " \"";
        line += currentFile;
        line += "\" ";
    } else {
        std::string quoted = " \"";
        quoted += currentFile;
        quoted += '"';
        line += ' ';
        line += replaceAll("MYFILE", quoted, commandLineTemplate);
    }
    return line;
}

std::string batchFileText(std::string_view snobolSystem, std::string_view currentFile,
                          std::string_view commandLineTemplate) {
    std::string text = batchCommandLine(escapePercent(snobolSystem), escapePercent(currentFile),
                                        commandLineTemplate);
    text += "\r\npause\r\n";
    return text;
}

std::string escapePercent(std::string_view text) { return replaceAll("%", "%%", text); }

std::string unescapePercent(std::string_view text) { return replaceAll("%%", "%", text); }

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> args;
    size_t i = 0;
    const size_t n = line.size();
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (i < n && isBlank(line[i])) ++i;
    if (i == n) return args;

    // The program name: quotes group, backslashes are plain characters.
    std::string program;
    if (line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') program += line[i++];
        if (i < n) ++i;
    }
    while (i < n && !isBlank(line[i])) {
        if (line[i] != '"') program += line[i];
        ++i;
    }
    args.push_back(program);

    for (;;) {
        while (i < n && isBlank(line[i])) ++i;
        if (i == n) break;
        std::string arg;
        bool quoted = false;
        while (i < n && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                size_t slashes = 0;
                while (i < n && line[i] == '\\') ++slashes, ++i;
                if (i < n && line[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, '\\');
                }
            } else if (line[i] == '"') {
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    arg += '"';  // "" inside quotes is a literal quote
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

namespace {

std::string byteName(unsigned char c) {
    static const char* const kNames[32] = {
        "null", "start of heading", "start of text", "end of text", "end of transmission", "enquiry",
        "acknowledge", "bell", "backspace", "tab", "line feed", "vertical tab", "form feed",
        "carriage return", "shift out", "shift in", "data link escape", "device control 1",
        "device control 2", "device control 3", "device control 4", "negative acknowledge",
        "synchronous idle", "end of transmission block", "cancel", "end of medium", "substitute", "escape",
        "file separator", "group separator", "record separator", "unit separator"};
    const std::string name = c < 32 ? kNames[c] : c == '"' ? "double quote" : "backslash";
    return name + " (" + decimal(c) + ")";
}

}  // namespace

std::string batchPathFault(std::string_view path, bool finalBackslashEscapes) {
    for (char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || c == '"') return "holds a " + byteName(c);
    }
    if (finalBackslashEscapes && !path.empty() && path.back() == '\\') return "ends in a " + byteName('\\');
    return {};
}

ConsoleLine parseConsoleLine(std::string_view rawLine) {
    ConsoleLine result;
    const std::string line = unescapePercent(trimControls(rawLine));
    if (line.empty()) return result;
    std::string word = line;
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (word == "pause") {
        result.kind = ConsoleLine::Pause;
        return result;
    }
    result.args = splitCommandLine(line);
    if (!result.args.empty() && !result.args[0].empty()) result.kind = ConsoleLine::Command;
    else result.args.clear();
    return result;
}

}  // namespace travik
