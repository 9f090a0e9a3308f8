/*
 * Keeps one process-wide command list, filled during static initialisation and then searched by
 * name or listed for the help text. A name is accepted once, so a lookup has a single answer.
 */
#include "app/CommandRegistry.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// Built on first use: registrars in other files run during static
// initialisation, in no particular order.
std::vector<std::unique_ptr<Command>>& commands() {
    static std::vector<std::unique_ptr<Command>> list;
    return list;
}
}  // namespace

bool CommandRegistry::add(const std::string& name, const std::string& summary, CommandFunction fn) {
    if (name.empty() || !fn) {
        std::fprintf(stderr, "pellimore: a command needs a name and a function\n");
        return false;
    }
    if (find(name)) {
        std::fprintf(stderr, "pellimore: command \"%s\" is registered twice; keeping the first\n", name.c_str());
        return false;
    }
    // Each command has its own heap allocation, so pointers given out by find() and all() stay
    // valid when the vector grows.
    commands().push_back(std::make_unique<Command>(Command{name, summary, fn}));
    return true;
}

const Command* CommandRegistry::find(const std::string& name) {
    for (const auto& c : commands())
        if (c->name == name) return c.get();
    return nullptr;
}

std::vector<const Command*> CommandRegistry::all() {
    std::vector<const Command*> out;
    for (const auto& c : commands()) out.push_back(c.get());
    // Registration order can differ between builds; sorting keeps the help list stable.
    std::sort(out.begin(), out.end(), [](const Command* a, const Command* b) { return a->name < b->name; });
    return out;
}
