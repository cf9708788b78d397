// A page calls a plain setter that only stores.
void bend(Widget* widget) { widget->setBend(2); }
