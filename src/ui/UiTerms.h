#pragma once
// The windows' English texts for terms whose English is not the term itself
// ("World Completed" reads "World 1-3 Completed"). A language with its own
// translation of a term wins; these fill in where the lookup has none.
#include <string>
#include <utility>
#include <vector>

namespace UiTerms {
/// The term translated, or its English text here, or the term.
std::string text(const std::string& term);
/// As text, with "{P0}", "{P1}" … replaced by params.
std::string withParams(const std::string& term, const std::vector<std::string>& params);
/// As text, with each named placeholder ("{TOTAL}") replaced by its value.
std::string withNamed(const std::string& term, const std::vector<std::pair<std::string, std::string>>& params);
}  // namespace UiTerms
