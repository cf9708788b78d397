// Draws a widget: reads its shade and its size.
#include "Widget.h"

void paint(Wheel* wheel) {
    fill(wheel->shade());
    grow(wheel->size());
}
