// The note's body is bounded where it is found.
void Notes::build() {
    auto* body = m_page->findChild<TextArea*>(QStringLiteral("body"));
    new TextLimit(body, textBounds::noteText);
    // setMax(64) in a comment is none.
}
