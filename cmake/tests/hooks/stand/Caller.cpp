#include "Handler.h"

// The stand-in's own calls: a tap, and the shown hook by name.
void Handler::tapped() {}

void prv_tap(Handler* handler) {
    if (handler) handler->tapped();
    QMetaObject::invokeMethod(handler, "shown");
}

// Called through its address.
void prv_drag(Handler* handler, void (Handler::*move)(int) = &Handler::dragged) { (handler->*move)(3); }

// Its definition is no call of it.
void Handler::pressed(int times, bool held, int more) { prv_tap(held ? this : nullptr); }
