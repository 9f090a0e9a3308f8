#pragma once
// The demo scene `make run` opens: a square moved by the arrow keys, a gamepad
// stick or a finger/mouse drag (with a trail, a light and a puff of particles on
// jump), a line, a few shapes, a button, and the 21 native language names.
#include <array>
#include <string>
#include <vector>

class Scene;
class Text;
class GameObject;

namespace Demo {

/// Language code and the language's own name, as the settings show them.
struct LanguageName {
    const char* code;
    const char* name;
};

inline constexpr std::array<LanguageName, 21> LANGUAGES = {{
    {"en", "English"},   {"fr", "Français"},  {"de", "Deutsch"},    {"ru", "русский"},   {"es", "Español"},
    {"pt-BR", "Português"}, {"zh-CN", "简体中文"}, {"zh-TW", "繁体中文"}, {"ko", "한국어"}, {"ja", "日本語"},
    {"cs", "čeština"},   {"da", "dansk"},     {"nl", "Nederlands"}, {"fi", "Suomi"},     {"pl", "polski"},
    {"hu", "Magyar"},    {"it", "italiano"},  {"nb", "norsk"},      {"sv", "svenska"},   {"th", "ภาษาไทย"},
    {"tr", "Türkçe"},
}};

/// Name of the demo scene in the build list.
inline constexpr const char* SCENE_NAME = "Demo";

/// Builds the demo's objects into the scene being built (a SceneFactory).
void BuildScene(Scene& scene);

/// The language labels of the current demo scene, in LANGUAGES order (empty when none).
std::vector<Text*> LanguageLabels();
/// The square the player moves; nullptr when the demo is not loaded.
GameObject* PlayerSquare();

}  // namespace Demo
