void Digits::build() {
    m_area = new SmartTextArea([](const QString&) { return false; }, 140, nullptr);
    m_other->setMax(st_otherMax);
}
