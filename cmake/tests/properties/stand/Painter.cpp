// Draws a widget: reads its shade, its size and whether it is locked.
#include "Widget.h"

void paint(Wheel* wheel) {
    fill(wheel->shade());
    grow(wheel->size());
    if (wheel->isLocked()) stay();
}
