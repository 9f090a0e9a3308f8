/*
 * Judges an address by its text alone, then passes it to the installed Backend; each outcome that
 * opens nothing is logged and returns false. Backend is static state that a StaticState reset
 * clears, so it has to be set again afterwards.
 */
#include "platform/core/Browser.h"

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

namespace {
/// Longest address handed over (bytes); browsers and servers commonly stop there.
constexpr std::size_t MAX_ADDRESS = 2048;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool Browser::IsWebAddress(const std::string& address) {
    if (address.size() > MAX_ADDRESS) return false;
    std::size_t hostAt = 0;
    if (startsWith(address, "https://")) hostAt = 8;
    else if (startsWith(address, "http://")) hostAt = 7;
    else return false;
    if (address.size() <= hostAt || address[hostAt] == '/') return false;
    // As unsigned char, UTF-8 bytes from 0x80 up stay positive; as negative chars they would fail
    // the <= 0x20 test.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Browser::Open(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::warningf("Browser: \"{}\" is not an http or https address; not opened", address);
        return false;
    }
    if (!Backend) {
        Log::messagef("Browser: no browser on this platform; would open {}", address);
        return false;
    }
    if (!Backend(address)) {
        Log::warningf("Browser: could not open {}", address);
        return false;
    }
    return true;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration browserStatics("Browser", [] { Browser::Backend = nullptr; },
                                               StaticState::Phase::Statics);
}  // namespace
