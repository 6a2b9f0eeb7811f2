#include "run/core/program_arguments.h"

#include "run/core/batch_file.h"

namespace travik {

namespace {

// Characters a shell (sh or cmd) would act on; outside double quotes they
// would have to be carried out, not passed on.
constexpr std::string_view kShellCharacters = "<>|&;$%`*?[]^(){}'~!";

std::string quoted(char c) { return std::string("holds \"") + c + "\""; }

}  // namespace

ProgramArguments programArguments(std::string_view source, std::string_view commandLineTemplate) {
    ProgramArguments result;
    if (commandLineTemplate.empty()) {
        result.arguments.emplace_back(source);
        return result;
    }
    std::string word;
    bool inWord = false, inQuotes = false;
    const auto endWord = [&] {
        if (inWord) result.arguments.push_back(replaceAll("MYFILE", source, word));
        word.clear();
        inWord = false;
    };
    for (size_t i = 0; i < commandLineTemplate.size(); ++i) {
        const char c = commandLineTemplate[i];
        if (c == '"') {
            if (i > 0 && commandLineTemplate[i - 1] == '\\') {
                result.refusal = "holds an escaped double quote (\\\")";
                break;
            }
            inQuotes = !inQuotes;
            inWord = true;
        } else if (inQuotes) {
            // Within double quotes sh still expands variables and commands,
            // and cmd its variables.
            if (c == '$' || c == '`' || c == '%') {
                result.refusal = quoted(c);
                break;
            }
            word += c;
        } else if (c == ' ' || c == '\t') {
            endWord();
        } else if (static_cast<unsigned char>(c) < 32) {
            result.refusal = "holds a control character (" + std::to_string(static_cast<unsigned char>(c)) + ")";
            break;
        } else if (kShellCharacters.find(c) != std::string_view::npos) {
            result.refusal = quoted(c);
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (result.refusal.empty() && inQuotes) result.refusal = "leaves a double quote open";
    if (!result.refusal.empty()) {
        result.arguments.clear();
        return result;
    }
    endWord();
    return result;
}

}  // namespace travik
