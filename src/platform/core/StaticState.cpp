#include "platform/core/StaticState.h"

#include <algorithm>

namespace StaticState {
namespace {

struct Entry {
    const char* name;
    ResetFn reset;
    Phase phase;
};

std::vector<Entry>& entries() {
    // Built on first use: registrations run during static initialisation, in
    // an order across files that the language leaves open.
    static std::vector<Entry> list;
    return list;
}

std::vector<Entry> inOrder() {
    std::vector<Entry> list = entries();
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.phase < b.phase; });
    return list;
}

}  // namespace

Registration::Registration(const char* name, ResetFn reset, Phase phase) {
    if (reset) entries().push_back({name, reset, phase});
}

void ResetAll() {
    for (const Entry& e : inOrder()) e.reset();
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Entry& e : inOrder()) names.emplace_back(e.name);
    return names;
}

}  // namespace StaticState
