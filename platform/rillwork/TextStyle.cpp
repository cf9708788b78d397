#include "platform/rillwork/TextStyle.h"

#include "platform/rillwork/SceneActivity.h"

namespace wm::rillwork {

void TextStyle::setBase(TextStyle const* style) {
    if (!style) return;
    SceneActivity::touch();
    m_color = style->m_color;
    m_fontSize = style->m_fontSize;
    m_fontWeight = style->m_fontWeight;
    m_textAlign = style->m_textAlign;
}

namespace {

// Process-wide styles, made once; never deleted (they outlive every page).
TextStyle* prv_style(int size, int weight) {
    auto* style = new TextStyle;
    style->setFontSize(size);
    style->setFontWeight(weight);
    style->setColor(Color::Black);
    return style;
}

}  // namespace

// Larger than body text, not heavier: messages and other long texts are set in it.
TextStyle* SystemDefaults::TextStyles::titleText() {
    static TextStyle* const st_style = prv_style(FontSize::Medium, FontWeight::Normal);
    return st_style;
}

TextStyle* SystemDefaults::TextStyles::bodyText() {
    static TextStyle* const st_style = prv_style(FontSize::Small, FontWeight::Normal);
    return st_style;
}

TextStyle* SystemDefaults::TextStyles::subtitleText() {
    static TextStyle* const st_style = prv_style(FontSize::XSmall, FontWeight::Normal);
    return st_style;
}

}  // namespace wm::rillwork
