// Tells a test what a widget holds: no honouring.
#include "Widget.h"

QString describe(Widget* widget) { return QString::number(widget->glow()) + QString::number(widget->grip()); }

QString name(Widget* widget) { return widget->objectName(); }
