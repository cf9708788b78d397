// Test helper: the fixture of the bubble stories on two phones, A and B, contacts of each other,
// each with libpav's whole UI services bundle in a temporary home; A writes what it sends into its
// transfer folder and B's core keeps received files in B's home.
#ifndef PAV_LIBPAV_TESTS_LIVE_BUBBLEPHONESTEST_H
#define PAV_LIBPAV_TESTS_LIVE_BUBBLEPHONESTEST_H

#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <boost/optional.hpp>

#include <memory>

namespace pav::test {

class BubblePhonesTest : public TwoCorePhonesTest {
public:
    // Each phone knows the other as its first user.
    static inline const QString st_peer = QStringLiteral("pavpim://user/id/1");

protected:
    BubblePhonesTest() {
        m_timeoutMs = 150000;
        // B's downloads folder, where its core's defaults put what it accepts.
        m_received = QString::fromStdString(m_b.root()) + "/accounts/1000/shared/downloads";
        m_outbox = QString::fromStdString(m_a.home()) + "/tmp/transfer";
        QDir().mkpath(m_outbox);
    }
    ~BubblePhonesTest() override { stopUis(); }
    static void SetUpTestSuite() { pavui::LocaleManager::instance(); }

    // Steps: both phones set up and contacts of each other (on a client of `version`, if given),
    // each UI's services loaded, then A's chat with B open, its URI in chat.
    void openChat(pav::testing::Script& script, QString& chat,
                  boost::optional<orv::orv_im::ClientVersion::type> version = orv::orv_im::ClientVersion::Version10_0) {
        testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {testing::phone::Service::Core});
        testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
        script
            .step(
                "contacts through the server's contact lists",
                [this, version] {
                    ASSERT_TRUE(m_server.addContact(m_a, m_b, "Bea", version));
                    ASSERT_TRUE(m_server.addContact(m_b, m_a, "Al", version));
                },
                [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); })
            .step(
                "each phone's UI has its services",
                [this] {
                    m_uiA = std::make_unique<ChatPhoneUi>(m_a);
                    m_uiB = std::make_unique<ChatPhoneUi>(m_b);
                },
                afterUiEvents([this] { return m_uiA->loaded() && m_uiB->loaded(); }))
            .step(
                "A opens a chat with B",
                [this, &chat] { chat = m_uiA->conversations->conversationWithContact(st_peer).conversationUri(); },
                afterUiEvents([this, &chat] { return !m_uiA->conversations->isPendingConversation(chat); }));
    }
    // The UIs go first, then the phones.
    void stopUis() {
        m_uiA.reset();
        m_uiB.reset();
        testing::phone::stopPhones({&m_a, &m_b});
    }
    // A file of A's transfer folder.
    QString write(const QString& name, const QByteArray& data) const {
        const QString path = m_outbox + "/" + name;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(data);
        return path;
    }
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    template <class T>
    static T* bubbleAt(pavui::BubbleList* list, int i) {
        return list ? qobject_cast<T*>(list->listView()->rowAt({i})) : nullptr;
    }
    // The first bound row of that kind.
    template <class T>
    static T* bubbleIn(pavui::BubbleList* list) {
        if (!list) return nullptr;
        for (wm::rillwork::VisualNode* node : list->listView()->rows())
            if (auto* bubble = qobject_cast<T*>(node)) return bubble;
        return nullptr;
    }

    AssetDir m_assets{"libpav/assets"};
    QString m_received;
    QString m_outbox;
    std::unique_ptr<ChatPhoneUi> m_uiA;
    std::unique_ptr<ChatPhoneUi> m_uiB;
};

}  // namespace pav::test

#endif
