/*
 * Joins relative asset paths to one shared folder string, which is filled on first use.
 */
#include "platform/core/Assets.h"

#include <cstdlib>

#ifndef PELLIMORE_ASSETS_DIR
#define PELLIMORE_ASSETS_DIR "assets"
#endif

namespace {
std::string& dir() {
    static std::string d = [] {
        // Read once, so later changes to the variable have no effect; an empty value counts as
        // unset.
        const char* env = std::getenv("PELLIMORE_ASSETS_DIR");
        return std::string(env && *env ? env : PELLIMORE_ASSETS_DIR);
    }();
    return d;
}
}  // namespace

const std::string& Assets::directory() { return dir(); }
void Assets::setDirectory(const std::string& d) { dir() = d; }

std::string Assets::path(const std::string& relative) {
    if (relative.empty() || relative.front() == '/') return relative;
    return dir() + "/" + relative;
}
