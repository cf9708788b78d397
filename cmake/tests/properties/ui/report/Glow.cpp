// A page sets what the stand-in only reports and starts a tween from.
void shine(Widget* widget) {
    widget->setGlow(1);
    widget->setLean(2);
}
