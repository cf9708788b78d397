// The page reads back what it set: no honouring.
void slide(Widget* widget) { widget->setTilt(widget->tilt() + 10); }
