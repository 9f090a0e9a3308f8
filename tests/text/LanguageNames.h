/*
 * Pairs each language code with the language's name in its own script, in one table.
 */
#pragma once
// The native names of the game's 21 languages with their codes.
#include <string>
#include <vector>

struct LanguageName {
    const char* code;
    const char* name;
};

inline const std::vector<LanguageName>& LanguageNames() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program's statics are destroyed.
    static const std::vector<LanguageName> names{
        {"en", "English"},   {"fr", "Français"},  {"de", "Deutsch"},   {"ru", "русский"},
        {"es", "Español"},   {"pt-BR", "Português"}, {"zh-CN", "简体中文"}, {"zh-TW", "繁体中文"},
        {"ko", "한국어"},     {"ja", "日本語"},     {"cs", "čeština"},   {"da", "dansk"},
        {"nl", "Nederlands"}, {"fi", "Suomi"},    {"pl", "polski"},    {"hu", "Magyar"},
        {"it", "italiano"},  {"no", "norsk"},     {"sv", "svenska"},   {"th", "ภาษาไทย"},
        {"tr", "Türkçe"},
    };
    return names;
}
