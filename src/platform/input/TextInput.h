#pragma once
// Typed text for a text field, independent of the back end. A field that
// wants the keyboard calls begin(); the back end then turns the system's text
// input on (keyboard layouts, compose keys, an on-screen keyboard) and
// delivers what was typed each frame through TextInputFeed. While a field
// has the keyboard, the keys that type characters (letters, digits, Space,
// punctuation) reach no named action, so typing "p" or "r" neither pauses
// nor restarts; Escape, Return, the arrows and the pads still do.
#include <string>

#include "KeyCode.h"

class TextInput {
public:
    /// A field takes the keyboard (nested begins count; each end gives one back).
    static void begin();
    static void end();
    static bool active();
    /// UTF-8 text typed this frame ("" when none or while no field has the keyboard).
    static const std::string& typedThisFrame();
    /// Backspace presses this frame, key repeats included.
    static int backspacesThisFrame();
    /// Whether key types a character (so it reaches no action while a field has the keyboard).
    static bool typesCharacter(KeyCode key);
    /// Nothing typed, no field (tests).
    static void reset();
};

/// The writing side for back ends, called between InputFeed::beginFrame and endFrame.
class TextInputFeed {
public:
    /// Empties this frame's text (InputFeed::beginFrame calls it).
    static void beginFrame();
    static void text(const std::string& utf8);
    static void backspace();
};
