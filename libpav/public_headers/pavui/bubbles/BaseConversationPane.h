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

namespace pav {
class ConversationState;
}

namespace pavui {

class AllServices;
class EmoticonHandler;
class SmartTextArea;

class BaseConversationPane : public Activity {
    Q_OBJECT
public:
    // A tapped toast's conversation opens through openers.conversationPage, a channel chat's banner
    // comes from openers.channelBanner.
    BaseConversationPane(const PageContext& context, OpenProfileCallback openProfile, bool showToasts,
                         ConversationPaneOpeners openers = {});
    ~BaseConversationPane() override;

    wm::rillwork::Page* page() override = 0;

protected slots:
    void onVisibilityChanged(bool visible) override;
    virtual void onTextChanging(const QString& text) = 0;
    virtual void onTextChanged(const QString& text) = 0;
    virtual void onSendClicked() = 0;

protected:
    // A new channel chat banner from the openers, or none.
    wm::rillwork::Control* pro_createChannelBanner(const QString& conversationUri);
    // Puts the toast strip (or an empty container) on top of stackContainer.
    void initToasts(const QString& conversationUri);
    // Builds the input area; m_page must be set. The subclass adds m_inputArea to m_stackContainer.
    void initInputArea(wm::rillwork::Control* messageList);
    // A chat's draft is one: once the stored draft changes (a copy of the chat open elsewhere sent
    // or changed it), show gets it for the field, unless the field holds it already. A refusal not
    // told yet gives its text back itself. Call once the field holds the stored draft.
    void pro_followDraft(std::function<pav::ConversationState()> stored, std::function<void(const QString&)> show);

    QSharedPointer<AllServices> m_services;
    OpenProfileCallback m_openProfile;
    // What the pane opens; each may be empty.
    ConversationPaneOpeners m_openers;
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
};

}  // namespace pavui

#endif
