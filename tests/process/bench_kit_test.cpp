// The benchmark programs as bench/run starts them: each exits 0 after the
// asked frames with one well-formed result line, and all three draw the
// same fountain (the same number of live particles for the same seed).
// Only the form of the results is checked here; their values are timing.
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::string benchProgram(const std::string& name) { return std::string(GLINT_BINARY_DIR) + "/bench/" + name; }

// The fields of the one BENCH line of output; empty when there isn't exactly one.
std::map<std::string, std::string> benchFields(const std::string& output) {
    static const std::regex line(
        "^BENCH frames=([0-9]+) wall_s=([0-9.]+) cpu_s=([0-9.]+) fps=([0-9.]+) live=([0-9]+) peak_rss_kb=([0-9]+) "
        "faults=([0-9]+)$");
    std::map<std::string, std::string> fields;
    std::istringstream lines(output);
    std::string text;
    int found = 0;
    while (std::getline(lines, text)) {
        std::smatch m;
        if (text.rfind("BENCH", 0) != 0) continue;
        ++found;
        if (!std::regex_match(text, m, line)) return {};
        fields = {{"frames", m[1]}, {"wall_s", m[2]}, {"cpu_s", m[3]}, {"fps", m[4]}, {"live", m[5]}, {"kb", m[6]},
                  {"faults", m[7]}};
    }
    return found == 1 ? fields : std::map<std::string, std::string>{};
}

class BenchKit : public ::testing::Test {
protected:
    void SetUp() override {
        work = glintTest::makeTempDir();
        glintTest::ChildProcess data({benchProgram("bench-data"), work, "25", work + "/readme.txt"});
        ASSERT_TRUE(data.start());
        const glintTest::ChildResult r = data.wait(30000);
        ASSERT_TRUE(r.exited && r.status == 0) << data.stderrText();
    }
    void TearDown() override { glintTest::removeTree(work); }

    // Runs a program in the work folder; its BENCH fields, empty on failure.
    std::map<std::string, std::string> run(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), benchProgram(program));
        glintTest::ChildProcess child(args, work);
        if (!child.start()) return {};
        const glintTest::ChildResult r = child.wait(90000);
        EXPECT_TRUE(r.exited) << program;
        EXPECT_EQ(0, r.status) << program << ": " << child.stderrText();
        return benchFields(child.stdoutText());
    }

    std::string work;
};

TEST_F(BenchKit, EveryProgramPrintsOneResultLineAndDrawsTheSameFountain) {
    const std::vector<std::string> args = {"--frames", "40", "--ppf", "5", "--fps", "0", "--seed", "11"};
    for (const char* program : {"fountain-bench", "raw-reference", "sdl2-peer"}) {
        const std::map<std::string, std::string> fields = run(program, args);
        ASSERT_FALSE(fields.empty()) << program << " printed no well-formed BENCH line";
        EXPECT_EQ("40", fields.at("frames")) << program;
        // 40 frames of 5 new particles; none has reached an edge yet.
        EXPECT_EQ("200", fields.at("live")) << program;
        EXPECT_GT(std::stod(fields.at("wall_s")), 0.0) << program;
        EXPECT_GT(std::stol(fields.at("kb")), 0) << program;
    }
}

TEST_F(BenchKit, TheFountainRunsPacedWithAReadmeAndWithoutADepthBuffer) {
    for (const bool depth : {true, false}) {
        std::vector<std::string> args = {"--frames", "6", "--fps", "30", "--readme", work + "/readme.txt"};
        if (!depth) args.push_back("--no-depth");
        const std::map<std::string, std::string> fields = run("fountain-bench", args);
        ASSERT_FALSE(fields.empty()) << "depth " << depth;
        EXPECT_EQ("6", fields.at("frames")) << "depth " << depth;
        EXPECT_EQ("18", fields.at("live")) << "depth " << depth;
    }
}

TEST_F(BenchKit, TheMeshProgramsPrintOneResultLineForTheirWholeWorkload) {
    struct Program {
        const char* name;
        const char* live;  // shapes, or triangles
    };
    const std::vector<std::string> args = {"--frames", "2", "--fps", "0"};
    for (const Program& p : {Program{"mesh-bench", "20000"}, Program{"sfml-peer", "20000"}, Program{"vbo-bench", "1000000"},
                             Program{"raw-vbo-reference", "1000000"}, Program{"shapes-bench", "20000"},
                             Program{"sdl2-shapes-peer", "20000"}, Program{"sfml-shapes-peer", "20000"}}) {
        // The SFML peers are built only where SFML is found.
        if (std::string(p.name).rfind("sfml-", 0) == 0 && access(benchProgram(p.name).c_str(), X_OK) != 0) continue;
        const std::map<std::string, std::string> fields = run(p.name, args);
        ASSERT_FALSE(fields.empty()) << p.name << " printed no well-formed BENCH line";
        EXPECT_EQ("2", fields.at("frames")) << p.name;
        EXPECT_EQ(p.live, fields.at("live")) << p.name;
    }
}

TEST_F(BenchKit, ABadArgumentGivesTheUsageAndStatusTwo) {
    for (const char* program : {"fountain-bench", "raw-reference", "sdl2-peer"}) {
        glintTest::ChildProcess child({benchProgram(program), "--frames", "many"}, work);
        ASSERT_TRUE(child.start());
        const glintTest::ChildResult r = child.wait(30000);
        EXPECT_TRUE(r.exited && r.status == 2) << program;
        EXPECT_NE(std::string::npos, child.stderrText().find("usage:")) << program;
        EXPECT_TRUE(child.stdoutText().empty()) << program;
    }
}

}  // namespace
