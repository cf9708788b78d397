// The common base of the conversation activities: the input area with its growing text field,
// keyboard send key and emoticon panel, the strip of toasts for other conversations, the focus of
// the text field when the pane shows, and no peeking while the emoticon panel is touched. What the
// text does is the subclass's. UI thread only.
#ifndef PAVUI_BASECONVERSATIONPANE_H
#define PAVUI_BASECONVERSATIONPANE_H

#include "pavui/Activity.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/PageContext.h"
#include "pavui/ViewProfileParams.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace wm::rillwork {
class Container;
class Control;
class Page;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class EmoticonHandler;
class SmartTextArea;

class BaseConversationPane : public Activity {
    Q_OBJECT
public:
    // Makes the pane of another conversation (navigation and activity context, services, profile
    // callback, channel preview opener, conversation URI); the conversation pane registers it.
    using PaneFactory =
        std::function<Activity*(SpNavigationContext, SpActivityContext, QSharedPointer<AllServices>,
                                OpenProfileCallback, NavigationCallbacks::OpenChannelPreview, const QString&)>;
    static void setPaneFactory(PaneFactory factory);
    // Makes the banner of a channel chat's pane (conversation URI, the pane's context); the channels
    // own it and the application registers it. Without one a channel chat shows no banner.
    using ChannelBannerFactory = std::function<wm::rillwork::Control*(const QString&, const PageContext&)>;
    static void setChannelBannerFactory(ChannelBannerFactory factory);

    BaseConversationPane(const PageContext& context, OpenProfileCallback openProfile, bool showToasts,
                         NavigationCallbacks::OpenChannelPreview openChannelPreview = {});
    ~BaseConversationPane() override;

    wm::rillwork::Page* page() override = 0;

protected slots:
    void onVisibilityChanged(bool visible) override;
    virtual void onTextChanging(const QString& text) = 0;
    virtual void onTextChanged(const QString& text) = 0;
    virtual void onSendClicked() = 0;

protected:
    // The registered channel banner, or none.
    static wm::rillwork::Control* pro_createChannelBanner(const QString& conversationUri, const PageContext& context);
    // Puts the toast strip (or an empty container) on top of stackContainer.
    void initToasts(const QString& conversationUri);
    // Builds the input area; m_page must be set. The subclass adds m_inputArea to m_stackContainer.
    void initInputArea(wm::rillwork::Control* messageList);

    QSharedPointer<AllServices> m_services;
    OpenProfileCallback m_openProfile;
    // Handed on to the panes the toasts open; may be empty.
    NavigationCallbacks::OpenChannelPreview m_openChannelPreview;
    bool m_showToasts;
    SmartTextArea* m_input = nullptr;
    wm::rillwork::Container* m_inputArea = nullptr;
    // Set by the subclass before initInputArea.
    wm::rillwork::Page* m_page = nullptr;
    // Set by the subclass before initToasts.
    wm::rillwork::Container* m_stackContainer = nullptr;
    EmoticonHandler* m_emoticonHandler = nullptr;

private slots:
    void onShowVkb(bool show);
    void touchHandlerHideEmoticons();
    void blockPeek(wm::rillwork::TouchEvent* event);
    void onFocusChanged(bool focus);
    void onToastConversationClicked(QString convId);

private:
    bool prv_showEmoticonButton() const;
    void prv_setShowEmoticonButton(bool show);

    static PaneFactory& st_paneFactory();
    static ChannelBannerFactory& st_channelBannerFactory();
};

}  // namespace pavui

#endif
