// Fuzzes the version check's answer body (the published settings, from a
// server on the internet): any text is refused with a reason, or gives at
// most the member limit of 32-bit whole numbers with short names.
#include <cstdint>
#include <limits>

#include "FuzzSupport.h"
#include "shell/RemoteSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const RemoteSettings::Result r = RemoteSettings::ParseBody(Fuzz::text(data, size));
    if (!r.ok) {
        if (r.error.empty()) Fuzz::finding("a refused answer without a reason");
        return 0;
    }
    if (r.values.size() > RemoteSettings::MAX_MEMBERS) Fuzz::finding("more members than the limit");
    for (const auto& [name, value] : r.values) {
        if (name.size() > RemoteSettings::MAX_NAME_BYTES) Fuzz::finding("a member name over the limit");
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
            Fuzz::finding("a value beyond 32 bits");
    }
    return 0;
}
