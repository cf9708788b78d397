// The colours and the chat text style of the current visual theme (1 bright, 2 dark). Every getter
// records a read of the theme number, so computed values follow a theme change.
#ifndef PAVUI_UISTYLEMANAGER_H
#define PAVUI_UISTYLEMANAGER_H

#include "iface/WritableObservableValue.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/TextStyle.h"

#include <QtCore/QObject>

namespace wm::rillwork {
class Theme;
}

namespace pavui {

class UIStyleManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(wm::rillwork::Color primaryTextColor READ primaryTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color secondaryTextColor READ secondaryTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color editableLabelEditingTextColor READ editableLabelEditingTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color titleBarPrimaryColor READ titleBarPrimaryColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color titleBarSecondaryColor READ titleBarSecondaryColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color timestampTextColor READ timestampTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color highlightTextColor READ highlightTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color pBoxItemTextColor READ pBoxItemTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color tpaTextColor READ tpaTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color broadcastMessageTextColor READ broadcastMessageTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color backgroundColor READ backgroundColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color conversationBackgroundColor READ conversationBackgroundColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color containerColor READ containerColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color textLinkColor READ textLinkColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color primarySetupTextColor READ primarySetupTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color secondarySetupTextColor READ secondarySetupTextColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::Color separatorColor READ separatorColor NOTIFY themeChanged)
    Q_PROPERTY(wm::rillwork::TextStyle* chatTextStyle READ chatTextStyle NOTIFY themeChanged)
public:
    // One per colour property, in the properties' order.
    enum Role {
        PrimaryText,
        SecondaryText,
        EditableLabelEditingText,
        TitleBarPrimary,
        TitleBarSecondary,
        TimestampText,
        HighlightText,
        PBoxItemText,
        TpaText,
        BroadcastMessageText,
        Background,
        ConversationBackground,
        Container,
        TextLink,
        PrimarySetupText,
        SecondarySetupText,
        Separator,
        RoleCount
    };

    // Follows the running application's theme and applies the current one at once.
    explicit UIStyleManager(QObject* parent = nullptr);
    ~UIStyleManager() override;

    wm::rillwork::Color color(Role role) const;
    wm::rillwork::Color primaryTextColor() const { return color(PrimaryText); }
    wm::rillwork::Color secondaryTextColor() const { return color(SecondaryText); }
    wm::rillwork::Color editableLabelEditingTextColor() const { return color(EditableLabelEditingText); }
    wm::rillwork::Color titleBarPrimaryColor() const { return color(TitleBarPrimary); }
    wm::rillwork::Color titleBarSecondaryColor() const { return color(TitleBarSecondary); }
    wm::rillwork::Color timestampTextColor() const { return color(TimestampText); }
    wm::rillwork::Color highlightTextColor() const { return color(HighlightText); }
    wm::rillwork::Color pBoxItemTextColor() const { return color(PBoxItemText); }
    wm::rillwork::Color tpaTextColor() const { return color(TpaText); }
    wm::rillwork::Color broadcastMessageTextColor() const { return color(BroadcastMessageText); }
    wm::rillwork::Color backgroundColor() const { return color(Background); }
    wm::rillwork::Color conversationBackgroundColor() const { return color(ConversationBackground); }
    wm::rillwork::Color containerColor() const { return color(Container); }
    wm::rillwork::Color textLinkColor() const { return color(TextLink); }
    wm::rillwork::Color primarySetupTextColor() const { return color(PrimarySetupText); }
    wm::rillwork::Color secondarySetupTextColor() const { return color(SecondarySetupText); }
    wm::rillwork::Color separatorColor() const { return color(Separator); }
    // Stays the manager's; its values follow the theme.
    wm::rillwork::TextStyle* chatTextStyle() const;

public slots:
    void handleThemeChanged(const wm::rillwork::Theme* theme);

signals:
    void themeChanged();

private:
    iface::WritableObservableValue<int>::Handle m_themeObservable;
    wm::rillwork::Color m_colors[RoleCount];
    wm::rillwork::TextStyle* m_chatTextStyle;
};

}  // namespace pavui

#endif
