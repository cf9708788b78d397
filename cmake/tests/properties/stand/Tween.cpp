// A tween of a widget: starts from where it leans, ends at a shade.
#include "Widget.h"

float from(Widget* target) { return target->lean(); }

void apply(Widget* target) { target->setShade(2); }
