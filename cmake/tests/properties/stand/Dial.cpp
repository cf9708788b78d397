// A tilt of something else: no read of the widget's.
int turn(Knob* knob) { return knob->tilt(); }
