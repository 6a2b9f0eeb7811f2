// Reading what a SNOBOL system says when it compiles or runs a program: the
// diagnostics of its common output forms, with file, line and column, read
// from standard output and standard error apart, each diagnostic kept once.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace travik {

struct Diagnostic {
    std::string file;     ///< as the system names it
    int line = 0;         ///< 1-based
    int column = 0;       ///< 1-based; 0 when not given
    std::string message;  ///< the text after the place, as written

    bool operator==(const Diagnostic&) const = default;
};

/// One diagnostic from one line of output, in either form
/// "FILE:LINE: message" or "FILE(LINE[,COLUMN]) : message"; false when the
/// line is neither (an echoed statement, a caret line, a header, a time of day).
bool parseDiagnosticLine(std::string_view line, Diagnostic& out);

/// Whether a diagnostic's message only names an error whose text follows on
/// the next line ("Error 1 in statement 2 at level 0").
bool awaitsMessageLine(const Diagnostic& d);

/// Gives a diagnostic that awaits its message (see awaitsMessageLine) the next line's text.
void addMessageLine(Diagnostic& d, std::string_view line);

/// What one channel of a system's output says.
struct ChannelReport {
    std::vector<Diagnostic> diagnostics;  ///< in the order printed
    /// Lines that hold more than blanks and are no part of a diagnostic (its
    /// echoed statement, caret line or message line), trimmed of blanks.
    std::vector<std::string> otherLines;
};

/// Reads a whole channel: a line directly above a caret line ("   ^", "   !")
/// is an echoed statement, whatever it holds, and never a diagnostic.
ChannelReport readChannel(std::string_view output);

/// Every diagnostic in a single output, in order (LF, CR LF or CR lines).
std::vector<Diagnostic> parseDiagnostics(std::string_view output);

/// Keeps each diagnostic once where both channels may carry it (SPITBOL
/// writes each error to standard output and again to standard error): a
/// diagnostic is new while its channel has brought it more often than the
/// other channel has.
class DiagnosticMerger {
public:
    enum Channel { Output = 0, Error = 1 };
    /// True when d is new and is to be listed.
    bool take(Channel channel, const Diagnostic& d);

private:
    std::map<std::tuple<std::string, int, int, std::string>, std::array<int, 2>> seen_;
};

/// What a check's output says, its channels read apart.
struct CheckReport {
    std::vector<Diagnostic> diagnostics;  ///< each once, in the order printed
    /// Other lines of standard error that say more than a summary of the
    /// diagnostics ("No END statement found"), in order.
    std::vector<std::string> messages;
    /// Every other line of either channel (listing headers, summaries), error channel first.
    std::vector<std::string> otherLines;
};
CheckReport readCheckOutput(std::string_view standardOutput, std::string_view standardError);

/// Whether a line of output only sums up the diagnostics ("ERRORS DETECTED
/// IN SOURCE PROGRAM"): it speaks of errors in the plural and names none.
bool isSummaryLine(std::string_view line);

/// Whether diagnostics of the program source say what a system that takes a
/// carriage return for a character of the statement says of a CR LF file: an
/// illegal character just past the text of a line. lineLength gives the byte
/// length of a 1-based line without its line break, or -1 where there is none.
bool complainsOfCarriageReturns(const std::vector<Diagnostic>& inSource, const std::function<long(int)>& lineLength);

/// Reads the errors a running program's system prints among the program's
/// own output, as they come, from one channel: CSNOBOL4's "FILE:LINE: Error N
/// in statement S at level L" with the message on the next line and its
/// compile-time "FILE:LINE: *** message", and SPITBOL's
/// "FILE(LINE[,COLUMN]) : error NNN -- message". Other output is never read as an error.
class RunErrorReader {
public:
    /// Reads the next bytes; errors completed by them are appended to found.
    void feed(std::string_view bytes, std::vector<Diagnostic>& found);
    /// At the end of the output: a last line without a line break, and an
    /// error still waiting for its message line, are completed.
    void finish(std::vector<Diagnostic>& found);

    static constexpr size_t kLongestLine = 64 * 1024;  ///< longer lines are never errors

private:
    void line(std::string_view text, std::vector<Diagnostic>& found);
    void oneLine(std::string_view text, std::vector<Diagnostic>& found);
    std::string partial_;
    bool overlong_ = false;
    std::optional<Diagnostic> pending_;
};

/// The first lines of output that hold more than blanks, at most maxLines,
/// each cut at maxBytes; for output in which nothing was recognised.
std::vector<std::string> firstOutputLines(std::string_view output, size_t maxLines, size_t maxBytes = 200);

}  // namespace travik
