// Fuzzes the replay parser: any text is refused with a line or accepted; an
// accepted replay stays within its frame limit and writes back out as text
// that reads to the same steps.
#include "FuzzSupport.h"
#include "levelfiles/ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReplayParseResult r = parseReplayString(Fuzz::text(data, size), "fuzz.replay");
    if (r.replay.has_value() == r.error.has_value()) Fuzz::finding("a replay must be either accepted or refused");
    if (!r.replay) return 0;
    if (r.replay->totalFrames() > ReplayFile::MAX_FRAMES) Fuzz::finding("an accepted replay is over the frame limit");
    ReplayParseResult again = parseReplayString(r.replay->toText(), "again.replay");
    if (!again.replay || again.replay->steps != r.replay->steps) Fuzz::finding("toText does not read back the same");
    return 0;
}
