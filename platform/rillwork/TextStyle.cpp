#include "platform/rillwork/TextStyle.h"

#include "platform/rillwork/SceneActivity.h"

namespace wm::rillwork {

void TextStyle::setBase(QVariant const& base) {
    m_base = base;
    SceneActivity::touch();
    if (auto* style = qobject_cast<TextStyle*>(base.value<QObject*>()))
        setBase(style);
    else if (base.canConvert<QString>())
        setBase(SystemDefaults::textStyleNamed(base.toString()));
}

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

TextStyle* SystemDefaults::textStyleNamed(QString const& name) {
    static struct {
        char const* name;
        TextStyle* (*style)();
    } const st_named[] = {
        {"TitleText", &TextStyles::titleText},
        {"BodyText", &TextStyles::bodyText},
        {"SubtitleText", &TextStyles::subtitleText},
    };
    for (auto const& named : st_named)
        if (name == QLatin1String(named.name)) return named.style();
    return nullptr;
}

}  // namespace wm::rillwork
