// The recording reader: the input is a recording. Whatever it accepts is written out again,
// and that text must read back to the same recording and write out to the same text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input/replay.h"

static bool sameRecord(const ReplayRecord &x, const ReplayRecord &y) {
    return x.poll == y.poll && x.type == y.type && x.a == y.a && x.b == y.b && x.c == y.c &&
           x.d == y.d;
}

static bool sameRecording(const Recording &x, const Recording &y) {
    if (x.seed != y.seed || x.level != y.level || x.test != y.test || x.endPoll != y.endPoll ||
        x.records.size() != y.records.size())
        return false;
    for (size_t i = 0; i < x.records.size(); i++)
        if (!sameRecord(x.records[i], y.records[i])) return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    Recording first;
    char err[128];
    if (parseRecording(text.c_str(), &first, err, sizeof err) != 0) return 0;
    std::vector<char> written;
    formatRecording(&first, &written);
    written.push_back('\0');
    Recording second;
    if (parseRecording(written.data(), &second, err, sizeof err) != 0) {
        std::fprintf(stderr, "a written recording does not read back: %s\n", err);
        std::abort();
    }
    std::vector<char> rewritten;
    formatRecording(&second, &rewritten);
    rewritten.push_back('\0');
    if (!sameRecording(first, second) || written != rewritten) {
        std::fprintf(stderr, "a written recording reads back different\n");
        std::abort();
    }
    return 0;
}
