// The page of one group chat: its messages as group bubbles, the text field that sends and, after a
// while, tells the other members that the user is typing, "Clear Chat" with undo (a clear the
// service refuses shows the messages again), copying and e-mailing the whole chat, the chat's
// history sheet, and deleting the chat for everyone (for administrators of a chat that allows it).
// A chat that leaves its group's list is shown as removed. Leaving asks the service for the chat's
// messages again. UI thread only.
#ifndef PAVUI_GROUPCONVERSATIONPANE_H
#define PAVUI_GROUPCONVERSATIONPANE_H

#include "pav/Group.h"
#include "pav/GroupConversationManager.h"
#include "pav/detail/HidingView.h"
#include "pavui/PageContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/bubbles/BaseConversationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class Scheduler;
}
namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class AbstractActionItem;
class Page;
class TapEvent;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class GroupBubbleList;
class GroupChatHistorySheet;
class ProfileBannerForGroup;
class UiServices;

class GroupConversationPane : public BaseConversationPane {
    Q_OBJECT
public:
    // The chat's messages less those hidden by "Clear Chat".
    using VisibleMessages = pav::detail::HidingView<pav::Message>;

    // The typing delay.
    static const int st_typingDelayMs = 10000;

    // typingClock: the typing timer; a single-shot QTimer when null. The chats its toasts open get
    // both openers.
    GroupConversationPane(const PageContext& context, QString conversationUri, ProfileBannerForGroup* banner,
                          OpenProfileCallback callback, ConversationPaneOpeners openers,
                          QSharedPointer<iface::Scheduler> typingClock = QSharedPointer<iface::Scheduler>());
    ~GroupConversationPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    // Puts text into the text field as if the program typed it.
    void setText(const QString& text);

    const QString& conversationUri() const { return m_conversationUri; }
    const QString& groupUri() const { return m_groupUri; }
    GroupBubbleList* bubbleList() const { return m_bubbleList; }
    GroupChatHistorySheet* historySheet() const { return m_historySheet.data(); }

protected slots:
    void onSendClicked() override;

public slots:
    void clearChat();
    void copyChat();
    void emailChat();
    void confirmDeleteChat();
    void deleteChat();
    void showMessageHistory();

protected slots:
    void onTextChanging(const QString& text) override;
    void onTextChanged(const QString& text) override;

private slots:
    void timerCallback();
    void onTouch(wm::rillwork::TouchEvent* event);
    // The groups service refused a request: a refused clear shows the chat's messages again.
    void onRequestFailed(const QString& request);
    void handleTextInputTapped(wm::rillwork::TapEvent* event);

private:
    void prv_refreshTypingBanner();
    void prv_refreshConversationState();
    void prv_refreshChatActions();
    void prv_showRemoved();
    void prv_tellNotSent();
    void prv_enableSend(const QString& text);
    QString prv_transcript() const;
    wm::rillwork::AbstractActionItem* prv_action(const char* name) const;

    QSharedPointer<pav::GroupManager> m_groupManager;
    QSharedPointer<UiServices> m_uiServices;
    QSharedPointer<pav::GroupConversationManager> m_conversations;
    QString m_groupUri;
    QString m_conversationUri;
    QString m_conversationName;
    GroupBubbleList* m_bubbleList = nullptr;
    bool m_typingNotified = false;
    VisibleMessages::Handle m_visibleMessages;
    QSharedPointer<iface::Scheduler> m_typingTimer;
    QPointer<ProfileBannerForGroup> m_banner;
    QSharedPointer<GroupChatHistorySheet> m_historySheet;
    pav::Group m_group;
    QPointer<wm::rillwork::Page> m_pageGuard;
    // The "Chat cleared" toast's handler while it shows: the clear waits for its end.
    QPointer<QObject> m_clearToast;
};

}  // namespace pavui

#endif
