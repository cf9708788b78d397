// The bounds of the pages' text fields, in characters, by name: written by cmake/check-bounds
// --write from the table of docs/bounds.md ("Text fields"), which says what keeps each. Change
// the table, not this file.
#ifndef PAVUI_TEXTBOUNDS_H
#define PAVUI_TEXTBOUNDS_H

namespace pavui::textBounds {

constexpr int noteText = 100;
constexpr int title = 20;

}  // namespace pavui::textBounds

#endif
