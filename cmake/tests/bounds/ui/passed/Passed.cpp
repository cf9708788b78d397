namespace {
SmartTextArea* area(int max) { return new SmartTextArea(&valid, max, nullptr); }
}  // namespace

void Passed::build() {
    area(textBounds::noteText);
    area(30);
}
