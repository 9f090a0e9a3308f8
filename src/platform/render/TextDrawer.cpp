/*
 * Keeps the process-wide pointer to the installed text drawer, null until set.
 */
#include "TextDrawer.h"

namespace {
TextDrawer* g_current = nullptr;
}

TextDrawer* TextDrawer::current() { return g_current; }
void TextDrawer::setCurrent(TextDrawer* drawer) { g_current = drawer; }
