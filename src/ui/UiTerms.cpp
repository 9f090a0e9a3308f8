/*
 * Turns a term into the text a window shows. text asks Helper for a translation first, then the
 * English table, and finally falls back to the term itself; withParams takes that result and fills
 * its numbered placeholders one after another.
 */
#include "ui/UiTerms.h"

#include <map>

#include "progress/Helper.h"

namespace UiTerms {

namespace {
// The table is built on the first call and then shared, so it is ready even when another static
// initializer asks for a text.
const std::map<std::string, std::string>& english() {
    static const std::map<std::string, std::string> table = {
        {"World Completed", "World {P0} Completed"},
        {"World Number Unlocked", "World {P0} Unlocked"},
        {"Next World Unlocked Full", "A new world is open! Its first level comes next."},
        {"Quit Text", "Do you really want to quit the game?"},
        {"Wall Jump", "Wall Jump"},
        {"Move Direction", "Drag on the left half of the screen, or hold left or right, to run."},
        {"Jump Direction", "Tap the right half of the screen, or press Space or A, to jump."},
        {"Wall Jump Direction", "Jump towards a wall, then jump again while touching it to spring off."},
        {"Achievement Tier", "World {P0}, Tier {P1}"},
        {"Achievement Tier Text", "Complete levels {P0} to {P1} of world {P2}."},
        {"Achievement Stars", "{P0} Stars"},
        {"Achievement Stars Text", "Earn {P0} stars in all."},
        {"Achievement All Stars", "Every Star of World {P0}"},
        {"Achievement All Stars Text", "Earn three stars on every level of world {P0}."},
        {"Achievements Earned", "{P0} of {P1} earned"},
        {"Not Earned", "Not earned"},
    };
    return table;
}

// Resumes searching behind the inserted text, so a replacement that contains from is not replaced
// again without end. from must not be empty.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

std::string text(const std::string& term) {
    const std::string translated = Helper::Translate(term);
    // A result equal to the term counts as no translation. "Okay" with no translation is not in
    // the table either, so it comes back as "Okay".
    if (translated != term) return translated;
    const auto it = english().find(term);
    return it == english().end() ? term : it->second;
}

std::string withParams(const std::string& term, const std::vector<std::string>& params) {
    std::string s = text(term);
    // "World {P0}, Tier {P1}" with 2 and 3 becomes "World 2, Tier 3". The closing brace keeps {P1}
    // from matching inside {P10}. Parameters without a placeholder are ignored, and placeholders
    // without a parameter stay in the text.
    for (std::size_t i = 0; i < params.size(); ++i) replaceAll(s, "{P" + std::to_string(i) + "}", params[i]);
    return s;
}

}  // namespace UiTerms
