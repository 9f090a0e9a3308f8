// Fuzzes the save tool's JSON form (`pellimore save build`): any text is
// refused with a message or read into a snapshot that encodes (or is refused
// for its size), dumps to JSON and reads back to the same bytes.
#include <stdexcept>

#include "FuzzSupport.h"
#include "progress/SaveTool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SaveSnapshot snapshot;
    std::string error;
    if (!SaveTool::FromJson(Fuzz::text(data, size), snapshot, error)) {
        if (error.empty()) Fuzz::finding("a refusal without a message");
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = snapshot.encode();
    } catch (const std::length_error&) {
        return 0;  // more entries than a section holds: refused, as the tool does
    }
    SaveSnapshot again;
    if (!SaveTool::FromJson(SaveTool::ToJson(snapshot), again, error)) Fuzz::finding("the dump does not read back");
    if (again.encode() != bytes) Fuzz::finding("dump then build changes the bytes");
    return 0;
}
