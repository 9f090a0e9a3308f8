#pragma once
// Opening a web address in the player's browser. The desktop back end sets the
// way it is opened; without one (tests, headless runs) nothing opens and the
// request is logged. Only plain http and https addresses are handed over: an
// address comes from a setting, and a setting must not start a program.
#include <functional>
#include <string>

class Browser {
public:
    /// An http:// or https:// address with a host, no spaces or control characters, under 2,048 bytes.
    static bool IsWebAddress(const std::string& address);
    /// Hands address to the browser; false (logged, naming the address) when it is
    /// refused or cannot be opened.
    static bool Open(const std::string& address);

    /// How the platform opens an address (true on success).
    static inline std::function<bool(const std::string&)> Backend;
};
