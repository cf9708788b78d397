#include "ChatScreen.h"

#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/PageContext.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/chats/ChatsPage.h"
#include "pavui/chats/ConversationPane.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/driver/SceneInput.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <algorithm>
#include <iterator>
#include <stdexcept>

ChatScreen::ChatScreen(bool chatsTab) : m_services(pavui::AllServices::create()) {
    QSharedPointer<pav::PAVServices> const pav = m_services->pavServices();
    pav->globalsManager()->profile();
    QDeadlineTimer const deadline(60000);
    while (pav->conversationManager()->conversationsLoading() || pav->contactManager()->contactsLoading() ||
           pav->globalsManager()->profile().uri().isEmpty()) {
        if (!awaitEvents(deadline)) throw std::runtime_error("the services did not load");
    }
    if (!chatsTab) {
        m_pane = std::make_unique<wm::rillwork::NavigationPane>();
        wm::rillwork::Application::instance()->setScene(m_pane.get());
        m_navigation.reset(new pavui::NavigationContext(m_pane.get()));
        return;
    }
    m_tab = std::make_unique<pavui::ChatsPage>(m_services, m_activity,
                                               QSharedPointer<pavui::ChatListItemCallbacks>::create());
    m_tab->activate();
    m_navigation = m_tab->navigationContext();
    wm::rillwork::Application::instance()->setScene(m_navigation->navigationPane());
    int const chats = int(std::size(chatTexts::kChats));
    while (!m_tab->listView() || !m_tab->listView()->dataModel() ||
           m_tab->listView()->dataModel()->childCount({}) != chats) {
        if (!awaitEvents(deadline)) throw std::runtime_error("the Chats tab did not list the chats");
    }
}

ChatScreen::~ChatScreen() {
    close();
    wm::rillwork::Application::instance()->setScene(nullptr);
    m_navigation.reset();
    m_tab.reset();
    m_pane.reset();
    m_chatRows.clear();
    m_services.reset();
    runEvents();
}

void ChatScreen::open(chatTexts::Chat const& chat) {
    m_open = chat;
    expect(1, chat.size);
    QString const uri = QString::fromStdString(chatTexts::uriOf(chat));
    if (!m_tab) {
        pav::ConversationManager::Messages const listed =
            m_services->pavServices()->conversationManager()->messages(uri);
        m_chatRows.insert(uri, listed);
        if (listed.size() > 0) listed.at(listed.size() - 1);
    }
    pavui::PageContext const context{m_navigation, m_activity, m_services};
    pavui::Activity* activity = pavui::ConversationPane::opener({}, {})(context, {uri});
    m_chat = qobject_cast<pavui::ConversationPane*>(activity);
    m_navigation->push(activity, true);
}

void ChatScreen::close() {
    if (m_chat) m_navigation->finish(m_chat->page());
    m_chat = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    runEvents();
}

void ChatScreen::expect(int first, int count) {
    m_first = first;
    m_count = count;
}

void ChatScreen::runEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool ChatScreen::awaitEvents(QDeadlineTimer const& deadline) {
    if (deadline.hasExpired()) return false;
    // Wakes the wait at the deadline, should nothing come.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(int(std::max<qint64>(1, deadline.remainingTime())));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
    return true;
}

wm::rillwork::ListView* ChatScreen::list() const {
    return m_chat && m_chat->bubbleList() ? m_chat->bubbleList()->listView() : nullptr;
}

bool ChatScreen::prv_drawnWithRecord(QVariantList const& path) const {
    wm::rillwork::ListView* view = list();
    QRect const rect = m_renderer.rectOf(view->rowAt(path));
    if (rect.isNull() || !rect.intersects(m_renderer.rectOf(view))) return false;
    pavui::BubbleElement const row = pavui::BubbleElement::fromVariant(view->dataModel()->data(path));
    return row.message.fields().payload ==
           QString::fromStdString(chatTexts::payload(m_open, m_first + path.value(0).toInt()));
}

bool ChatScreen::showsNewest() const {
    wm::rillwork::ListView* view = list();
    if (!view || !view->dataModel() || view->dataModel()->childCount({}) != m_count) return false;
    QVariantList const newest{m_count - 1};
    if (!prv_drawnWithRecord(newest)) return false;
    QRect const rect = m_renderer.rectOf(view->rowAt(newest));
    return rect.bottom() <= m_renderer.rectOf(view).bottom() + 1;
}

bool ChatScreen::drawnRowsComplete() const {
    wm::rillwork::ListView* view = list();
    if (!view) return false;
    QRect const shown = m_renderer.rectOf(view);
    for (wm::rillwork::VisualNode* row : view->rows()) {
        QRect const rect = m_renderer.rectOf(row);
        if (!rect.isNull() && rect.intersects(shown) && !prv_drawnWithRecord(view->indexPathOf(row))) return false;
    }
    return true;
}

bool ChatScreen::tabShowsFirst(chatTexts::Chat const& chat, int number) const {
    wm::rillwork::ListView* view = m_tab ? m_tab->listView() : nullptr;
    if (!view || !view->dataModel()) return false;
    pavui::ChatsPageElement const first = pavui::chatsPageElementOf(view->dataModel()->data({0}));
    if (first.conversation().conversationUri() != QString::fromStdString(chatTexts::uriOf(chat))) return false;
    auto* row = qobject_cast<pavui::HighlightingListItem*>(view->rowAt({0}));
    QRect const rect = m_renderer.rectOf(row);
    if (!row || rect.isNull() || !rect.intersects(m_renderer.rectOf(view))) return false;
    // The row's description holds the text's beginning.
    QString const want = QString::fromStdString(chatTexts::text(chat, number)).simplified().left(20);
    for (wm::rillwork::Label* label : row->findChildren<wm::rillwork::Label*>())
        if (label->isVisible() && label->text().simplified().contains(want)) return true;
    return false;
}

bool ChatScreen::swipe(bool up) { return wm::rillwork::SceneInput::swipe(m_renderer, list(), !up); }

void ChatScreen::jumpTo(int number) { list()->scrollToItemTop({number - 1}, 0); }
