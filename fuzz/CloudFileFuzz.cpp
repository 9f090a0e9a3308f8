// Fuzzes another computer's file in the cloud folder: any text is refused with
// a reason, or gives values that are whole numbers within the value limit.
#include "FuzzSupport.h"
#include "progress/FolderCloudStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    std::vector<std::string> skipped;
    const auto values = FolderCloudStore::Parse(Fuzz::text(data, size), problem, &skipped);
    if (!values) {
        if (problem.empty()) Fuzz::finding("a refused file without a reason");
        return 0;
    }
    if (values->size() + skipped.size() > FolderCloudStore::MAX_VALUES) Fuzz::finding("more values than the limit");
    return 0;
}
