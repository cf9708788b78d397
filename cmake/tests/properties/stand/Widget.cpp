// The widget's own code: its grip holds it.
#include "Widget.h"

void Widget::prv_hold() { hold(m_grip); }
