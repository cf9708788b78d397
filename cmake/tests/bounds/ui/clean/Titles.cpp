namespace {
SmartTextField* titleField(Container* box, int max, const char* name) {
    auto* field = new SmartTextField([](const QString&) { return false; }, max, box);
    field->setObjectName(QLatin1String(name));
    return field;
}
}  // namespace

void Titles::build() {
    titleField(m_box, textBounds::title, "title");
    auto rename = [this](const char* name, int max) { return new SmartTextArea(&valid, max, nullptr); };
    rename("renamed", textBounds::title);
}
