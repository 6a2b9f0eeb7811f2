#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "language/include_search.h"
#include "language/program_files.h"

using namespace travik;

namespace {

// Files by name; an include finds the file of that name, wherever it is included from.
class FakeFiles : public IncludeReader {
public:
    std::map<std::string, std::string> texts;
    std::vector<std::string> asked;
    const ProgramModel* read(const std::string& includer, const std::string& name, std::string& path) override {
        asked.push_back(includer + " -> " + name);
        const auto text = texts.find(name);
        if (text == texts.end()) return nullptr;
        auto& model = models_[name];
        model = ProgramModel::of(text->second);
        path = "/lib/" + name;
        return &model;
    }

private:
    std::map<std::string, ProgramModel> models_;
};

// "FILE:LINE: message" for each finding (FILE the name part of its path).
std::vector<std::string> findingsOf(const std::string& program, FakeFiles& files) {
    const ProgramModel main = ProgramModel::of(program);
    const ProgramFiles p = ProgramFiles::gather(main, "/work/prog.sno", files);
    std::vector<std::string> out;
    for (const ProgramFinding& f : p.findings()) {
        const std::string& path = p.files()[f.place.file].path;
        out.push_back(path.substr(path.rfind('/') + 1) + ":" + std::to_string(f.place.line + 1) + ":" +
                      std::to_string(f.place.column + 1) + ": " + f.message);
    }
    return out;
}

}  // namespace

TEST(ProgramFiles, Findings) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a correct program",
         "        DEFINE('FACT(N)')\n"
         "        OUTPUT = FACT(5)                :(END)\n"
         "FACT    FACT = LE(N,1) 1              :S(RETURN)\n"
         "        FACT = N * FACT(N - 1)        :(RETURN)\n"
         "END\n",
         {}},
        {"a misspelt goto, in any case, and one continued onto a + line",
         "LOOP    X = INPUT                     :F(DONE)\n"
         "        OUTPUT = X                    :S(lopo)\n"
         "        Y = 1                         :S(LOOP)\n"
         "+                                     F(DNOE)\n"
         "done    OUTPUT = 'bye'\n"
         "END\n",
         {"prog.sno:2:42: warning: the label lopo is not defined",
          "prog.sno:4:41: warning: the label DNOE is not defined"}},
        {"a doubled label, twice",
         "A       X = 1\nB       X = 2\na       X = 3\nA       X = 4\nEND\n",
         {"prog.sno:3:1: warning: the label a is defined twice (also on line 1)",
          "prog.sno:4:1: warning: the label A is defined twice (also on line 1)"}},
        {"a function without its entry label, by either form of DEFINE",
         "        DEFINE('F(X)')\n"
         "        DEFINE('G(X)', 'G_BODY')\n"
         "        DEFINE('H(X)', 'RETURN')\n"
         "        DEFINE('K(X)', K_ENTRY)\n"
         "        DEFINE(PROTO)\n"
         "        OUTPUT = F(1) G(2)\n"
         "END\n",
         {"prog.sno:1:17: warning: the function F has no entry label F",
          "prog.sno:2:25: warning: the function G has no entry label G_BODY"}},
        {"computed and direct gotos are not judged",
         "        X = 1       :($('L' N))\n        X = 2 :<CODE>\n        X = 3 :(F(X))\nEND\n",
         {}},
        {"without END nothing is judged but doubled labels",
         "A  X = 1  :(NOWHERE)\nA  X = 2\n        DEFINE('F()')\n",
         {"prog.sno:2:1: warning: the label A is defined twice (also on line 1)"}},
        {"an include that is missing: its gotos are not judged",
         "-INCLUDE 'gone.inc'\n        X = 1  :(NOWHERE)\nEND\n",
         {"prog.sno:1:11: warning: the include file gone.inc was not found"}},
        {"the labels and functions of included files count, and their own findings are theirs",
         "-INCLUDE 'lib.inc'\n"
         "        OUTPUT = TWICE(2)   :(LIB_END)\n"
         "DUP     X = 1\n"
         "END\n",
         {"lib.inc:3:12: warning: the label OOPS is not defined", "prog.sno:3:1: warning: the label DUP is defined twice (also on line 5 of lib.inc)"}},
        {"a file included twice (or including itself) is read once",
         "-INCLUDE 'lib.inc'\n-COPY 'lib.inc'\n-INCLUDE 'self.inc'\nEND\n",
         {"lib.inc:3:12: warning: the label OOPS is not defined"}},
        {"the system's labels are always defined",
         "  X = 1 :S(RETURN)F(FRETURN)\n  :(NRETURN)\n  :(CONTINUE)\n  :(SCONTINUE)\n  :(ABORT)\n  :(end)\nEND\n",
         {}},
    };
    for (const Case& c : cases) {
        FakeFiles files;
        files.texts["lib.inc"] = "        DEFINE('TWICE(X)')     :(LIB_END)\nTWICE   TWICE = X * 2 :(RETURN)\nOOPS_NOT :(OOPS)\nLIB_END\nDUP     Y = 1\n";
        files.texts["self.inc"] = "-INCLUDE 'self.inc'\n-INCLUDE 'lib.inc'\n";
        EXPECT_EQ(findingsOf(c.program, files), c.expected) << c.what;
    }
}

TEST(ProgramFiles, LabelsFunctionsAndWhereTheyAre) {
    FakeFiles files;
    files.texts["lib.inc"] = "-INCLUDE 'deeper.inc'\nLIB  X = 1\n";
    files.texts["deeper.inc"] = "DEEP X = 2\n        DEFINE('SQ(X)', 'SQ.E')\nSQ.E SQ = X * X :(RETURN)\n";
    const ProgramModel main = ProgramModel::of(
        "START   DEFINE('MAIN()')\n-INCLUDE 'lib.inc'\nMAIN    X = 1  :(RETURN)\n        DEFINE('LOST()')\nEND\n");
    const ProgramFiles p = ProgramFiles::gather(main, "/work/prog.sno", files);
    ASSERT_EQ(p.files().size(), 3u);
    EXPECT_EQ(p.files()[1].path, "/lib/lib.inc");
    EXPECT_EQ(p.files()[2].path, "/lib/deeper.inc");
    EXPECT_EQ(files.asked, (std::vector<std::string>{"/work/prog.sno -> lib.inc", "/lib/lib.inc -> deeper.inc"}));
    EXPECT_TRUE(p.judged());

    using L = ProgramFiles::Listed;
    const std::vector<L> expected = {
        {"START", false, {0, 0, 0}}, {"MAIN", true, {0, 2, 0}}, {"DEEP", false, {2, 0, 0}},
        {"SQ", true, {2, 2, 0}},     {"SQ.E", false, {2, 2, 0}}, {"LIB", false, {1, 1, 0}},
        {"MAIN", false, {0, 2, 0}},  {"LOST", true, {0, 3, 16}}, {"END", false, {0, 4, 0}},
    };
    EXPECT_EQ(p.labelsAndFunctions(), expected);

    EXPECT_EQ(p.label("deep"), (ProgramPlace{2, 0, 0}));
    EXPECT_EQ(p.label("end"), (ProgramPlace{0, 4, 0}));
    EXPECT_FALSE(p.label("RETURN"));
    ASSERT_TRUE(p.function("sq"));
    EXPECT_EQ(p.function("sq")->entry, "SQ.E");
    EXPECT_EQ(p.function("sq")->place, (ProgramPlace{2, 1, 16}));
    EXPECT_FALSE(p.function("LIB"));
}

TEST(IncludeSearch, WhereEachSystemLooks) {
    struct Case {
        const char* what;
        SnobolSystemKind kind;
        std::map<std::string, std::string> environment;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"CSNOBOL4: its library beside the executable", SnobolSystemKind::Csnobol4, {},
         {"/prog", "/opt/sno/bin/../lib/snobol4/2.3.4+/lib", "/opt/sno/bin/../lib/snobol4/2.3.4+/local",
          "/opt/sno/bin/../lib/snobol4/2.0/lib", "/opt/sno/bin/../lib/snobol4/2.0/local",
          "/opt/sno/bin/../lib/snobol4/local", "/opt/sno/bin/../lib/snobol4"}},
        {"CSNOBOL4: SNOLIB moves the library", SnobolSystemKind::Csnobol4, {{"SNOLIB", "/x"}},
         {"/prog", "/x/local", "/x"}},
        {"CSNOBOL4: SNOPATH replaces it", SnobolSystemKind::Csnobol4, {{"SNOPATH", "/a::/b"}, {"SNOLIB", "/x"}},
         {"/prog", "/a", "/b"}},
        {"SPITBOL", SnobolSystemKind::Spitbol, {{"SETL4PATH", "/s1:/s2"}, {"SNOPATH", "/a"}},
         {"/prog", "/s1", "/s2", "/opt/sno/bin"}},
        {"SPITBOL: a csh list in lower case", SnobolSystemKind::Spitbol, {{"setl4path", "(/s1 /s2)"}},
         {"/prog", "/s1 /s2", "/opt/sno/bin"}},
        {"no system known: both", SnobolSystemKind::Unknown, {{"SNOPATH", "/a"}, {"SETL4PATH", "/s"}},
         {"/prog", "/a", "/s", "/opt/sno/bin"}},
    };
    for (const Case& c : cases) {
        IncludeSearchSetting s;
        s.programFolder = "/prog";
        s.systemFolder = "/opt/sno/bin";
        s.environment = [&](const char* name) -> std::optional<std::string> {
            const auto v = c.environment.find(name);
            return v == c.environment.end() ? std::nullopt : std::optional<std::string>(v->second);
        };
        s.subfolders = [](const std::string& folder) {
            return folder == "/opt/sno/bin/../lib/snobol4" ? std::vector<std::string>{"2.0", "local", "2.3.4+"}
                                                           : std::vector<std::string>{};
        };
        EXPECT_EQ(includeSearchFolders(c.kind, s), c.expected) << c.what;
    }
    struct Name {
        const char* path;
        SnobolSystemKind kind;
    };
    for (const Name& n : {Name{"/usr/bin/snobol4", SnobolSystemKind::Csnobol4},
                          Name{"C:\\SNOBOL\\SNOBOL4.EXE", SnobolSystemKind::Csnobol4},
                          Name{"/opt/bin/snobol4-2.3.4+", SnobolSystemKind::Csnobol4},
                          Name{"/opt/spitbol/bin/sbl", SnobolSystemKind::Spitbol},
                          Name{"C:\\x\\spitbol.exe", SnobolSystemKind::Spitbol},
                          Name{"/usr/local/bin/mysno", SnobolSystemKind::Unknown}, Name{"", SnobolSystemKind::Unknown}})
        EXPECT_EQ(snobolSystemKind(n.path), n.kind) << n.path;
}
