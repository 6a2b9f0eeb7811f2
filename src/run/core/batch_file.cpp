#include "run/core/batch_file.h"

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

}  // namespace travik
