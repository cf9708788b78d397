// The one-to-one, multi-person and channel conversation pane: banner, message bubbles, the input
// area with its attachment strip, and the page actions (send, attach, ping, invite, copy, e-mail,
// end chat, voice notes). UI thread only.
#ifndef PAVUI_CONVERSATIONPANE_H
#define PAVUI_CONVERSATIONPANE_H

#include "pavui/NavigationCallbacks.h"
#include "pavui/PageContext.h"
#include "pavui/bubbles/BaseConversationPane.h"
#include "pavui/chats/VoiceNoteRecorder.h"
#include "platform/rillwork/Actions.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>

namespace iface {
class Scheduler;
}

namespace pav {
class Conversation;
}

namespace wm::rillwork {
class ActionItem;
class Container;
class Control;
class ImageButton;
class Label;
class SystemShortcut;
class TapEvent;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class BubbleList;
class CardInvokerUtil;
class EndChatDialog;

class ConversationPane : public BaseConversationPane {
    Q_OBJECT
public:
    // Makes the single-shot timers of a pane (typing, ping limit); tests hand in manual clocks.
    using ClockFactory = std::function<QSharedPointer<iface::Scheduler>()>;

    // A new pane; the caller pushes it (the navigation context then owns it). A channel invitation's
    // bubble opens the channel's preview, a tapped toast its chat and a channel chat shows its banner
    // through the openers (nothing when one is empty).
    static ConversationPane* create(const PageContext& context, OpenProfileCallback viewProfile,
                                    ConversationPaneOpeners openers, const QString& conversationUri, bool showToastList,
                                    bool inVideoCall, ClockFactory clocks = ClockFactory());
    static ConversationPane* createDefault(const PageContext& context, OpenProfileCallback viewProfile,
                                           ConversationPaneOpeners openers, const QString& conversationUri);
    static ConversationPane* createAndPush(const PageContext& context, OpenProfileCallback viewProfile,
                                           ConversationPaneOpeners openers, const QString& conversationUri);
    // The opener other areas' pages are given: createDefault with these openers, whose panes open a
    // tapped toast's chat through this opener in turn (the openers' own conversationPage is not used).
    static NavigationCallbacks::ConversationPage opener(OpenProfileCallback viewProfile,
                                                        ConversationPaneOpeners openers = {});

    // The folder of a conversation's sent contact cards and appointments; made when missing.
    static QString transferDirectory(const QString& conversationUri);

    ~ConversationPane() override;

    wm::rillwork::Page* page() override;

    // Pre-fills the text field.
    void setInputText(const QString& text);
    // Stages one file or picture in the attachment strip until Send.
    void stageAttachment(bool isPicture, const QString& path);

    QString conversationUri() const { return m_conversationUri; }
    BubbleList* bubbleList() const { return m_bubbleList; }
    SmartTextArea* inputField() const { return m_input; }

public slots:
    void onVisibilityChanged(bool visible) override;
    void inviteOthers();
    void showAttachItemsPane();
    void ping();
    void onSendClicked() override;
    void handleInviteOtherContactsSelected(QStringList uris);
    void clearChat();
    void copyChat();
    void emailChat();
    void endChat();
    void handleBackTriggered();
    void sendVoiceNote();
    void rerecordVoiceNote();
    void quitVoiceNoteMode();
    void onVoiceNoteActionBarState(const pavui::VoiceNoteRecorder::VnActionBarState& state);
    void cancelTransfer();
    void cancelTransferWithoutUndo();
    void onUndoCancelTransfer(wm::system::SystemUiResult::Type result);
    void onTextChanging(const QString& text) override;
    void onTextChanged(const QString& text) override;
    void timerCallback();
    void onControlReplaced(wm::rillwork::Control* oldControl, wm::rillwork::Control* newControl);
    void onTouch(wm::rillwork::TouchEvent* event);
    void handleTextInputTapped(wm::rillwork::TapEvent* event);
    void attachItemTypeSelected(int type, QVariant selection);
    void onBubbleListControlUserAction(QVariant actionType, QVariant actionData);
    void onVideoButtonClickedDuringVideoChat();
    void onScrollingChanged(bool scrolling);
    void onListViewTouched(wm::rillwork::TouchEvent* event);
    void handleFileTransferIconTapped(wm::rillwork::TapEvent* event);
    void markMessagesAsRead();
    void handleActionTriggered();

private:
    ConversationPane(const PageContext& context, OpenProfileCallback viewProfile, ConversationPaneOpeners openers,
                     const QString& conversationUri, bool showToastList, bool inVideoCall, ClockFactory clocks);

    // The constructor's steps, in this order.
    wm::rillwork::Container* buildPage();
    void createActions();
    void buildBubbleList(wm::rillwork::Container* messageList);
    void buildInputArea(wm::rillwork::Container* messageList);
    void addShortcuts();
    void watchConversation();
    // The field takes the stored draft, and follows it from then on.
    void restoreDraft();
    void connectTouches();

    pav::Conversation conversation() const;
    template <class ItemClass>
    ItemClass* createActionItem(const char* objectName, const char* image, void (ConversationPane::*slot)());
    void updateSendAction();
    void setupActions(bool voiceNoteMode);
    void updateActionsForChannel();
    void retranslate();
    void sendText(const QString& text);
    void sendStagedAttachment(const QStringList& participants);
    bool closeIfConversationGone();
    bool prv_markAsRead();
    bool prv_listAtEnd() const;
    void prv_clearInput();
    void prv_setText(const QString& text, bool armLimit);
    void prv_tellNotSent();
    // Says so over the empty bubble list while the chat holds no message.
    void prv_showWhetherEmpty();
    void prv_startTypingTimer(int ms);

    // Attachments and voice-note mode.
    void enterVoiceNoteMode();
    void leaveVoiceNoteMode();
    QByteArray fitVcardToRecipient(const QByteArray& data);
    QString prepareVcardFile(const QString& path);

    // Chat history as text.
    static QElapsedTimer& chatHistoryTimer();

    QString m_conversationUri;
    QSharedPointer<iface::Scheduler> m_typingTimer;
    bool m_typingTimerRunning = false;
    // The pane itself is setting the field's text: no typing notification.
    bool m_settingText = false;
    wm::rillwork::Container* m_fileTransferContainer = nullptr;
    QString m_stagedPath;
    bool m_stagedIsPicture = false;
    QPointer<VoiceNoteRecorder> m_voiceNoteRecorder;
    // The channel chat's banner once the openers gave one.
    QPointer<wm::rillwork::Control> m_channelBanner;
    bool m_hasAttachment = false;
    bool m_typingArmed = false;
    bool m_isChannelLayout = false;
    bool m_voiceNoteMode = false;
    QPointer<wm::rillwork::ActionItem> m_attachAction;
    // The input row's attach button: the attach action at hand, beside the text.
    QPointer<wm::rillwork::ImageButton> m_attachButton;
    QPointer<wm::rillwork::ActionItem> m_pingAction;
    QPointer<wm::rillwork::ActionItem> m_sendAction;
    QPointer<wm::rillwork::ActionItem> m_inviteOthersAction;
    QPointer<wm::rillwork::ActionItem> m_copyChatAction;
    QPointer<wm::rillwork::ActionItem> m_emailChatAction;
    QPointer<wm::rillwork::ActionItem> m_endChatAction;
    QPointer<wm::rillwork::ActionItem> m_sendVoiceNoteAction;
    QPointer<wm::rillwork::ActionItem> m_reRecordVoiceNoteAction;
    QPointer<wm::rillwork::ActionItem> m_quitVoiceNoteModeAction;
    // Holds the actions off the page's bar (the voice-note bar's outside voice-note mode): outside the
    // page, so that nothing finds a hidden action through it.
    QObject m_offBar;
    BubbleList* m_bubbleList = nullptr;
    QPointer<wm::rillwork::Label> m_noMessagesLabel;
    bool inVideoCall = false;
    bool m_pendingReadMark = false;
    bool m_listTouchMoving = false;
    wm::rillwork::SystemShortcut* m_editShortcut = nullptr;
    CardInvokerUtil* m_cardInvoker = nullptr;
    wm::rillwork::ActionItem* m_backAction = nullptr;
    // Asks before the chat and its messages go.
    EndChatDialog* m_endChatDialog = nullptr;
    ClockFactory m_clocks;
};

}  // namespace pavui

#endif
