#include "pavui/UIStyleManager.h"

#include "platform/rillwork/Application.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ThemeSupport.h"

#include <QtCore/QVector>

namespace pavui {

namespace {

using wm::rillwork::Color;

Color prv_rgb(unsigned rgb) { return Color::fromARGB(0xFF000000u | rgb); }

struct RoleColors {
    UIStyleManager::Role role;
    Color bright;
    Color dark;
};

// Built on first use: the named colours are statics of another file.
const QVector<RoleColors>& prv_roleColors() {
    static const QVector<RoleColors> st_rows = {
        {UIStyleManager::PrimaryText, prv_rgb(0x262626), prv_rgb(0xD3D3D3)},
        {UIStyleManager::SecondaryText, prv_rgb(0x555555), prv_rgb(0x9E9E9E)},
        {UIStyleManager::EditableLabelEditingText, prv_rgb(0x262626), prv_rgb(0x262626)},
        {UIStyleManager::TitleBarPrimary, Color::White, prv_rgb(0xD3D3D3)},
        {UIStyleManager::TitleBarSecondary, Color::White, prv_rgb(0x9E9E9E)},
        {UIStyleManager::TimestampText, prv_rgb(0x686868), prv_rgb(0xD3D3D3)},
        {UIStyleManager::HighlightText, Color::White, Color::White},
        {UIStyleManager::PBoxItemText, prv_rgb(0x262626), prv_rgb(0xFAFAFA)},
        {UIStyleManager::TpaText, Color::Blue, prv_rgb(0x00A8DF)},
        {UIStyleManager::BroadcastMessageText, prv_rgb(0x0073BC), prv_rgb(0x00A8DF)},
        {UIStyleManager::Background, Color::White, prv_rgb(0x121212)},
        {UIStyleManager::ConversationBackground, prv_rgb(0xDBDBDB), prv_rgb(0x1A1A1A)},
        {UIStyleManager::Container, Color::White, prv_rgb(0x262626)},
        {UIStyleManager::TextLink, Color::Blue, prv_rgb(0x0081D4)},
        {UIStyleManager::PrimarySetupText, prv_rgb(0x121212), prv_rgb(0xFAFAFA)},
        {UIStyleManager::SecondarySetupText, prv_rgb(0x555555), prv_rgb(0xB1B1B1)},
        {UIStyleManager::Separator, prv_rgb(0xBABABA), prv_rgb(0x282828)},
    };
    return st_rows;
}

}  // namespace

UIStyleManager::UIStyleManager(QObject* parent)
    : QObject(parent),
      m_themeObservable(iface::WritableObservableValue<int>::create(0)),
      m_chatTextStyle(new wm::rillwork::TextStyle(this)) {
    wm::rillwork::ThemeSupport* themes = wm::rillwork::Application::instance()->themeSupport();
    connect(themes, &wm::rillwork::ThemeSupport::themeChanged, this, &UIStyleManager::handleThemeChanged);
    handleThemeChanged(themes->theme());
}

UIStyleManager::~UIStyleManager() = default;

Color UIStyleManager::color(Role role) const {
    m_themeObservable.get();
    return m_colors[role];
}

wm::rillwork::TextStyle* UIStyleManager::chatTextStyle() const {
    m_themeObservable.get();
    return m_chatTextStyle;
}

void UIStyleManager::handleThemeChanged(const wm::rillwork::Theme* theme) {
    const int style = theme->colorTheme()->style();
    if (style == wm::rillwork::VisualStyle::Bright || style == wm::rillwork::VisualStyle::Dark) {
        for (const RoleColors& row : prv_roleColors())
            m_colors[row.role] = style == wm::rillwork::VisualStyle::Bright ? row.bright : row.dark;
        m_chatTextStyle->setBase(wm::rillwork::SystemDefaults::bodyText());
        m_chatTextStyle->setFontWeight(wm::rillwork::FontWeight::W100);
    }
    m_themeObservable->set(style);
    emit themeChanged();
}

}  // namespace pavui
