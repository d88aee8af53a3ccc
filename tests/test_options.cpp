#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/shell.h"

namespace {

CommandLine parse(std::vector<const char *> args) {
    std::vector<char *> argv = {const_cast<char *>("glump4")};
    for (const char *a : args) argv.push_back(const_cast<char *>(a));
    CommandLine cmd = {};
    cmd.bpp = 16;
    parseCommandLine(static_cast<int>(argv.size()), argv.data(), &cmd);
    return cmd;
}

struct OptionCase {
    std::vector<const char *> args;
    int fs, scaling, bpp, test, help, fiftyHz;
};

TEST(CommandLine, LaterOptionsOverrideEarlierOnesAndFullScreenDoubles) {
    const OptionCase cases[] = {
        {{}, 0, 0, 16, 0, 0, 0},
        {{"-fs", "-x1"}, 1, 1, 16, 0, 0, 0},
        {{"-x1", "-fs"}, 1, 1, 16, 0, 0, 0},
        {{"-fs", "-w"}, 0, 0, 16, 0, 0, 0},
        {{"-t", "-fs"}, 1, 1, 16, 1, 0, 0},
        {{"-fs", "-b24", "-s2x", "-t"}, 0, 0, 16, 1, 0, 0},
        {{"-sl2"}, 0, 3, 16, 0, 0, 0},
        {{"-bl2", "-aa"}, 0, 5, 16, 0, 0, 0},
        {{"-x2", "-b24", "-50HZ"}, 0, 1, 24, 0, 0, 1},
        {{"-FS", "fs", "-x3", "--bogus"}, 0, 0, 16, 0, 0, 0},
        {{"-fs", "-h", "-w"}, 1, 1, 16, 0, 1, 0},
        {{"-b24", "-h"}, 0, 0, 24, 0, 1, 0},
        {{"-w", "--help", "-fs"}, 0, 0, 16, 0, HELP_FULL, 0},
        {{"--version", "-t"}, 0, 0, 16, 0, HELP_VERSION, 0},
        {{"-h", "--help"}, 0, 0, 16, 0, HELP_SHORT, 0},
        {{"--HELP", "-help", "--versions"}, 0, 0, 16, 0, 0, 0},
    };
    for (const OptionCase &c : cases) {
        CommandLine cmd = parse(c.args);
        std::string label;
        for (const char *a : c.args) label += std::string(a) + " ";
        EXPECT_EQ(cmd.fs, c.fs) << label;
        EXPECT_EQ(cmd.scalingMethod, c.scaling) << label;
        EXPECT_EQ(cmd.bpp, c.bpp) << label;
        EXPECT_EQ(cmd.test, c.test) << label;
        EXPECT_EQ(cmd.help, c.help) << label;
        EXPECT_EQ(cmd.fiftyHz, c.fiftyHz) << label;
    }
}

TEST(CommandLine, TheFirstArgumentThatIsNoOptionIsNoted) {
    struct Case {
        std::vector<const char *> args;
        const char *unknown;
    } cases[] = {
        {{"-fs", "-s2x", "--level", "3", "--fast"}, nullptr},
        {{"--bogus", "-x3"}, "--bogus"},
        {{"-w", "-FS"}, "-FS"},
        // a value is no option, even one that looks like a stray word
        {{"--replay", "bogus.rec", "extra"}, "extra"},
        {{"-x2", "--shot", "10:a.bmp", "-50hz"}, "-50hz"},
    };
    for (const Case &c : cases) {
        CommandLine cmd = parse(c.args);
        if (c.unknown)
            EXPECT_STREQ(cmd.unknown, c.unknown);
        else
            EXPECT_EQ(cmd.unknown, nullptr);
    }
}

// A strict front end stops at an unknown option with the help, before any window opens; the
// desktop game plays on regardless.
TEST(CommandLine, StrictFrontEndsStopAtAnUnknownOptionWithTheHelp) {
    char name[] = "glump4", bogus[] = "--bogus";
    char *argv[] = {name, bogus, nullptr};
    strictOptions = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = runGame(2, argv);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    strictOptions = 0;
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "glump4: unknown option --bogus\n");
    EXPECT_NE(out.find("-h : help"), std::string::npos) << out;
}

TEST(CommandLine, HelpStopsExaminingArguments) {
    CommandLine cmd = parse({"-h", "-t", "-fs"});
    EXPECT_EQ(cmd.help, 1);
    EXPECT_EQ(cmd.test, 0);
    EXPECT_EQ(cmd.fs, 0);
}

// --fill changes how large the picture is shown, nothing of what is shown
TEST(CommandLine, FillKeepsTheOtherOutputOptions) {
    CommandLine cmd = parse({"--fill", "-fs"});
    EXPECT_EQ(cmd.fill, 1);
    EXPECT_EQ(cmd.fs, 1);
    EXPECT_EQ(cmd.scalingMethod, 1);
    EXPECT_EQ(parse({"-s2x"}).fill, 0);
}

TEST(CommandLine, ReplayOptions) {
    CommandLine cmd = parse({"--replay", "a.rec", "--fast", "--level", "7", "--shot", "120:x.bmp",
                             "--shot", "bad", "--shot", "5:", "--record", "b.rec"});
    EXPECT_STREQ(cmd.replay, "a.rec");
    EXPECT_STREQ(cmd.record, "b.rec");
    EXPECT_EQ(cmd.fast, 1);
    EXPECT_EQ(cmd.level, 7);
    ASSERT_EQ(cmd.shots, 1);
    EXPECT_EQ(cmd.shotPoll[0], 120);
    EXPECT_STREQ(cmd.shotFile[0], "x.bmp");
    EXPECT_EQ(parse({"--level", "11"}).level, 0);
    EXPECT_EQ(parse({"--level", "0"}).level, 0);
    // help is never taken for an option's value
    for (const char *text : {"--help", "--version"})
        EXPECT_NE(parse({"--trace", text}).help, 0) << text;
    CommandLine help = parse({"--record", "-h"});
    EXPECT_EQ(help.help, 1);
    EXPECT_EQ(help.record, nullptr);
}

// A forgotten value is never filled in by the next option: "--record -t" names no file "-t".
TEST(CommandLine, OptionsLackingTheirValueAreNamed) {
    struct Case {
        std::vector<const char *> args;
        const char *missing;
    };
    const Case cases[] = {{{"--record"}, "--record"},
                          {{"--record", "-t"}, "--record"},
                          {{"--replay", "--fast"}, "--replay"},
                          {{"--shot", "-w"}, "--shot"},
                          {{"-t", "--level"}, "--level"},
                          {{"--trace", "-", "-w"}, "--trace"},
                          {{"--level", "3", "--record", "a.rec"}, nullptr}};
    for (const Case &c : cases) {
        CommandLine cmd = parse(c.args);
        std::string label;
        for (const char *a : c.args) label += std::string(a) + " ";
        if (c.missing) {
            EXPECT_STREQ(cmd.missingValue, c.missing) << label;
            EXPECT_EQ(cmd.record, nullptr) << label;
        } else {
            EXPECT_EQ(cmd.missingValue, nullptr) << label;
        }
    }
}

}  // namespace
