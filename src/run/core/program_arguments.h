// The arguments with which Run in Window starts the SNOBOL system itself,
// without a shell: the source path, or the command-line template's words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travik {

struct ProgramArguments {
    std::vector<std::string> arguments;  ///< after the program's own name
    /// What in the template only a shell could carry out (`holds "|"`);
    /// empty when the arguments are ready.
    std::string refusal;
};

/// Without a template, the source path alone. With one, its words, split at
/// blanks and tabs, a part in double quotes keeping its blanks; every
/// "MYFILE" in a word is replaced by the source path, which is never read
/// again. A template that needs a shell is refused: redirection, pipes,
/// command separators, variables, wildcards, grouping, escapes, single
/// quotes, and a double quote left open or escaped.
ProgramArguments programArguments(std::string_view source, std::string_view commandLineTemplate);

}  // namespace travik
