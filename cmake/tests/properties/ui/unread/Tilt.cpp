// A page sets what nothing of the stand-in reads.
void lean(Widget* widget) {
    widget->setTilt(3);
    widget->setDepth(2);
}
