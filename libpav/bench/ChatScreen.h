// pav in the long-chat and chat-cap benchmarks, one process of its own: the UI's whole services
// bundle on the pipe of the core (PlayedCore.h, in the benchmark's own process), a navigation pane as
// the application's scene and a chat's pane pushed on it as the Chats tab opens one, drawn by the
// framework's renderer. Under it the Chats tab's rows of the chats opened go on reading each one's
// newest text, holding its list of messages; or the pane is the Chats tab's own, under its page as
// the main screen shows it. The caller runs the events and draws; the screen says what the picture
// showed. Needs the platform's application.
#ifndef LIBPAV_BENCH_CHATSCREEN_H
#define LIBPAV_BENCH_CHATSCREEN_H

#include "chatTexts.h"
#include "pav/ConversationManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QMap>
#include <QtCore/QPointer>

#include <memory>

namespace wm::rillwork {
class ListView;
class NavigationPane;
}  // namespace wm::rillwork
namespace pavui {
class ChatsPage;
class ConversationPane;
}  // namespace pavui

class ChatScreen {
public:
    // The services loaded (the chats, the contacts and the profile listed), and with chatsTab the
    // Chats tab shown with its rows; throws std::runtime_error when they are not within the bound.
    explicit ChatScreen(bool chatsTab = false);
    ~ChatScreen();
    ChatScreen(ChatScreen const&) = delete;
    ChatScreen& operator=(ChatScreen const&) = delete;

    // The chat's pane, pushed; its row below reads its newest text from now on.
    void open(chatTexts::Chat const& chat);
    // The open chat's pane goes, at once.
    void close();
    // The open chat's rows are its texts from number first on, count of them (from the open: the
    // chat's texts from 1).
    void expect(int first, int count);

    // Runs the events that wait, without waiting for more.
    static void runEvents();
    // Waits for events and runs them; false once the deadline passed.
    static bool awaitEvents(QDeadlineTimer const& deadline);
    void draw() { m_renderer.render(); }

    // From the last picture: the open chat's newest text drawn whole at the list's bottom with its
    // record (placeholders do not count).
    bool showsNewest() const;
    // From the last picture: every row drawn holds its record.
    bool drawnRowsComplete() const;
    // From the last picture: the Chats tab's first row is the chat's and reads its text number.
    bool tabShowsFirst(chatTexts::Chat const& chat, int number) const;
    // A finger's swipe a screen towards the chat's beginning (up) or its end; false when the
    // picture shows that end already.
    bool swipe(bool up);
    // The list scrolled to the text, its top at the list's top.
    void jumpTo(int number);

    wm::rillwork::ListView* list() const;
    QSharedPointer<pavui::AllServices> services() const { return m_services; }

private:
    // Whether the row was drawn, and with the record of the text it stands for.
    bool prv_drawnWithRecord(QVariantList const& path) const;

    QSharedPointer<pavui::AllServices> m_services;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    std::unique_ptr<pavui::ChatsPage> m_tab;
    pavui::SpNavigationContext m_navigation;
    pavui::SpActivityContext m_activity{new pavui::ActivityContext};
    QPointer<pavui::ConversationPane> m_chat;
    chatTexts::Chat m_open{"", 0};
    int m_first = 1;
    int m_count = 0;
    // The message lists the Chats tab's rows hold, by chat.
    QMap<QString, pav::ConversationManager::Messages> m_chatRows;
    wm::rillwork::SceneRenderer m_renderer;
};

#endif
