#include "../Handler.h"

// A test's call is no call of the stand-in's.
void prv_press(Handler* handler) { handler->pressed(2, true, 0); }
