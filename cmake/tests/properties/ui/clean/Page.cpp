// A page sets what the stand-in reads, refuses or hands back.
void build(Widget* widget) {
    widget->setShade(2);
    widget->setSize(40);
    widget->setSpin(1);
    widget->setNote(QStringLiteral("uri"));
    widget->setGrip(3);
    widget->lock();
}
