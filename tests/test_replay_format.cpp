/*
 * Tests the recording text format from three sides: parseRecording turns text into a Recording
 * (seed, level, test, endPoll and a list of typed records with fields a, b and c), formatRecording
 * writes one back as text, and startReplay reads one from a file within size and line limits.
 * Success returns 0 and refusal returns -1, with a message in the caller's buffer that begins with
 * the line it names.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "input/replay.h"

namespace {

// One record of each type sits between the header and the end line, and the two k records share
// poll 5 and the a and h records share poll 12, so equal polls in a row are accepted.
const char *const good =
    "GLUMP4 REPLAY 1\n"
    "seed 4242\n"
    "level 3\n"
    "test 0\n"
    "# comments and blank lines are allowed\n"
    "\n"
    "k 5 1 275 0\n"
    "k 5 1 306 8192\n"
    "m 9 1 400 300\n"
    "a 12 1 -32768\n"
    "h 12 9\n"
    "b 13 0 7\n"
    "c 60 deadbeef\n"
    "q 61\n"
    "end 80\n";

TEST(ReplayFormat, ReadsEveryRecordType) {
    Recording rec;
    char err[128] = "";
    ASSERT_EQ(parseRecording(good, &rec, err, sizeof err), 0) << err;
    EXPECT_EQ(rec.seed, 4242u);
    EXPECT_EQ(rec.level, 3);
    EXPECT_EQ(rec.test, 0);
    EXPECT_EQ(rec.endPoll, 80);
    // The header lines, the comment, the blank line and the end line set fields or are skipped, so
    // only the eight typed lines become records.
    ASSERT_EQ(rec.records.size(), 8u);
    EXPECT_EQ(rec.records[1].type, 'k');
    EXPECT_EQ(rec.records[1].b, 306);
    EXPECT_EQ(rec.records[1].c, 8192);
    EXPECT_EQ(rec.records[3].b, -32768);
    // The checksum is written in hexadecimal and kept in the signed field a, so it is cast back to
    // compare all 32 bits.
    EXPECT_EQ(static_cast<uint32_t>(rec.records[6].a), 0xdeadbeefu);
    EXPECT_EQ(rec.records[7].type, 'q');
}

TEST(ReplayFormat, WritesWhatItReads) {
    Recording rec;
    char err[128];
    ASSERT_EQ(parseRecording(good, &rec, err, sizeof err), 0);
    std::vector<char> text;
    formatRecording(&rec, &text);
    text.push_back('\0');
    Recording again;
    ASSERT_EQ(parseRecording(text.data(), &again, err, sizeof err), 0) << err;
    std::vector<char> text2;
    formatRecording(&again, &text2);
    text2.push_back('\0');
    EXPECT_STREQ(text.data(), text2.data());
    EXPECT_EQ(again.records.size(), rec.records.size());
}

// With no end line the end poll is the last record's poll, 9 here, not the 7 of the press.
TEST(ReplayFormat, ARecordingCutShortEndsAfterItsLastRecord) {
    Recording rec;
    char err[128];
    ASSERT_EQ(parseRecording("GLUMP4 REPLAY 1\nseed 1\nk 7 1 13 0\nk 9 0 13 0\n", &rec, err, sizeof err), 0);
    EXPECT_EQ(rec.endPoll, 9);
}

// Polls may repeat but may not go back, as 9 then 8 does. An end at 5 after a record at poll 9 is
// refused as an unknown record itself. A seed of -4 or a level of 11 is also an unknown record,
// not a range error.
TEST(ReplayFormat, RefusesWhatItCannotPlayNamingTheLine) {
    struct Case {
        const char *text;
        const char *message;
    } cases[] = {
        {"", "line 1: not a GLUMP 4 recording"},
        {"GLUMP4 REPLAY 2\n", "line 1: unknown recording version"},
        {"GLUMP4 REPLAY 1\nseed -4\n", "line 2: unknown record"},
        {"GLUMP4 REPLAY 1\nlevel 11\n", "line 2: unknown record"},
        {"GLUMP4 REPLAY 1\nk 5 1 275\n", "line 2: wrong number of fields"},
        {"GLUMP4 REPLAY 1\nk 5 1 275 0 9\n", "line 2: wrong number of fields"},
        {"GLUMP4 REPLAY 1\nk 0 1 275 0\n", "line 2: poll numbers must start at 1"},
        {"GLUMP4 REPLAY 1\nk 9 1 275 0\nk 8 0 275 0\n", "line 3: poll numbers must start at 1"},
        {"GLUMP4 REPLAY 1\nx 5\n", "line 2: unknown record"},
        {"GLUMP4 REPLAY 1\nc 60 zz\n", "line 2: bad checksum"},
        {"GLUMP4 REPLAY 1\nend 5\nk 6 1 13 0\n", "line 3: records after the end line"},
        {"GLUMP4 REPLAY 1\nk 9 1 13 0\nend 5\n", "line 3: unknown record"},
        {"GLUMP4 REPLAY 1\na 5 0 99999999999\n", "line 2: value out of range"},
    };
    for (const Case &c : cases) {
        Recording rec;
        char err[128] = "";
        EXPECT_EQ(parseRecording(c.text, &rec, err, sizeof err), -1) << c.text;
        // rfind at position 0 checks only that err begins with the message, so anything written
        // after it does not matter.
        EXPECT_EQ(std::string(err).rfind(c.message, 0), 0u) << c.text << " -> " << err;
    }
}

// Files are judged line by line as they are read: one that never ends a line, or never ends at
// all, is refused at its first fault, in bounded time and memory.
TEST(ReplayFormat, ReadingStopsAtTheFirstLineTooLongOrTheSizeLimit) {
    char folder[] = "/tmp/glumprecXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string dir = folder;
    const std::string head = "GLUMP4 REPLAY 1\nseed 1\n";
    std::string padding;
    // 17 MiB of comment lines, each of a legal length
    for (int i = 0; i < (17 << 20) / 64; i++) padding += "#" + std::string(62, '-') + "\n";
    struct Case {
        const char *name;
        std::string text;
        const char *message;
    } cases[] = {
        {"oneline.rec", head + std::string(8 << 20, 'k'), "line 3: line too long"},
        {"long.rec", head + "k 5 1 275 0" + std::string(200, ' ') + "\nend 9\n", "line 3: line too long"},
        {"nul.rec", head + "k 5 1 275 0\n" + std::string(1, '\0') + "\n", "line 4: not a text file"},
        {"huge.rec", head + padding, "line 262146: the recording is larger than 16 MiB"},
    };
    for (const Case &c : cases) {
        std::string path = dir + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.text;
        Recording rec;
        char err[128] = "";
        EXPECT_EQ(startReplay(path.c_str(), &rec, err, sizeof err), -1) << c.name;
        EXPECT_STREQ(err, c.message) << c.name;
    }
    // The folder goes before the EXPECT_EXIT below, whose body runs in a child that exits 0 only
    // if reading /dev/urandom was refused with a message naming a line; alarm ends it after 20
    // seconds.
    std::system(("rm -rf " + dir).c_str());
    // a device that never ends: a fault within its first lines, long before memory runs out
    EXPECT_EXIT(
        {
            alarm(20);
            Recording rec;
            char err[128] = "";
            int refused = startReplay("/dev/urandom", &rec, err, sizeof err) == -1;
            std::exit(refused && std::string(err).rfind("line ", 0) == 0 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
