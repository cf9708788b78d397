// Shared by the card handler tests: an invocation card over a real navigation pane, the whole
// services bundle on a scripted core, the card's callbacks recording the group banners asked for,
// and the invocation manager's recorder.
#ifndef LIBPAV_TESTS_CARDHANDLERSSUPPORT_H
#define LIBPAV_TESTS_CARDHANDLERSSUPPORT_H

#include "BubbleFixture.h"
#include "NavigationSupport.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCard.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/CardCallbacks.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavtest {

class CardHandlerFixture : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        wm::system::InvokeManager::reset();
        m_pane.reset(new wm::rillwork::NavigationPane);
        m_navigation.reset(new pavui::NavigationContext(m_pane.get()));
        m_activity.reset(new pavui::ActivityContext);
        m_card = new pavui::NavigationCard(pavui::PageContext{m_navigation, m_activity, m_services}, &m_invokeManager);
        m_callbacks.reset(new pavui::CardCallbacks);
        pavui::bindPageOpeners(*m_callbacks);
        m_callbacks->createGroupProfileBanner = [this](pavui::SpNavigationContext, const QString& groupUri) {
            m_banners << groupUri;
            return static_cast<pavui::ProfileBannerForGroup*>(nullptr);
        };
        m_callbacks->viewProfile = [](const pavui::PageContext&, const pavui::ViewProfileParams&) {};
    }
    void TearDown() override {
        if (auto* application = wm::rillwork::Application::instance()) application->setScene(nullptr);
        delete m_card.data();
        m_pane.reset();
        turnAndDelete();
        m_navigation.reset();
        m_activity.reset();
        wm::system::InvokeManager::reset();
        BubbleFixture::TearDown();
    }

    static wm::system::InvokeRequest request(const QString& action, const QString& mimeType, const QString& uri,
                                             const QByteArray& data = QByteArray(),
                                             const wm::system::InvokeSource& source = {}) {
        wm::system::InvokeRequest r;
        r.setAction(action);
        r.setMimeType(mimeType);
        r.setUri(QUrl(uri));
        r.setData(data);
        r.setSource(source);
        return r;
    }
    template <class T>
    T* top() const {
        wm::rillwork::Page* page = m_pane->top();
        return page ? qobject_cast<T*>(page->property("PROP_ACT").value<QPointer<pavui::Activity>>().data()) : nullptr;
    }
    static QStringList reasons() {
        QStringList texts;
        for (const wm::system::CardDoneMessage& message : wm::system::InvokeManager::cardsDone())
            texts << message.reason();
        return texts;
    }

    wm::system::InvokeManager m_invokeManager;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    pavui::SpNavigationContext m_navigation;
    pavui::SpActivityContext m_activity;
    QPointer<pavui::NavigationCard> m_card;
    QSharedPointer<pavui::CardCallbacks> m_callbacks;
    QStringList m_banners;
};

}  // namespace pavtest

#endif
