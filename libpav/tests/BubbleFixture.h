// Test fixture of the bubbles fed by a scripted core: the whole services bundle on a scripted PPS
// daemon, the application's documents, the phone's home and sysroot in temporary folders, and
// helpers for rows and the bubbles' children.
#ifndef PAV_LIBPAV_TESTS_BUBBLEFIXTURE_H
#define PAV_LIBPAV_TESTS_BUBBLEFIXTURE_H

#include "AssetDir.h"
#include "ScriptedCore.h"
#include "libpav/tests/TemporaryHome.h"
#include "libpav/tests/TemporarySysroot.h"
#include "pav/Message.h"
#include "pav/MessageType.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/bubbles/BubbleElement.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace pav::test {

class BubbleFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { pavui::LocaleManager::instance(); }
    void SetUp() override {
        m_services = pavui::AllServices::create();
        m_core.attach(m_services->pavServices());
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_services.reset();
        iface::testing::turnLoop();
    }

    // A row of a message of the type from "pavpim://user/id/b" ("Bea"), its payload the id.
    static pavui::BubbleElement row(MessageType::Type type, bool incoming, const QString& id,
                                    const QString& sender = "Bea") {
        Message m = Message::create("12", incoming, MessageStatus::Sent, "pavpim://user/id/b", type, 1781092800);
        m.editFields().conv = "c1";
        m.editFields().payload = id;
        pavui::BubbleElement r;
        r.message = m;
        r.flags = pavui::BubbleElement::st_headerFlag;
        r.colorIndex = 2;
        r.senderName = sender;
        r.conversationUri = "c1";
        return r;
    }

    template <class T = QObject>
    static T* child(QObject* bubble, const char* name) {
        return bubble->findChild<T*>(QLatin1String(name));
    }
    static QString text(QObject* bubble, const char* name) {
        auto* label = child<wm::rillwork::Label>(bubble, name);
        return label ? label->text() : QString("<no label>");
    }
    static QString property(QObject* bubble, const char* name) {
        auto* root = qobject_cast<wm::rillwork::CustomControl*>(bubble)->root();
        return root->property(name).toString();
    }
    static void click(QObject* bubble, const char* name) {
        auto* button = child<wm::rillwork::Button>(bubble, name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // A contact of the user's list, as the core gives it.
    void putContact(const QString& uri, const QString& name, const QStringList& pins = {}) {
        m_core.put("user", {{"uri", uri}, {"displayName", name}, {"pins", QJsonArray::fromStringList(pins)}});
    }

    TemporaryHome m_home;
    // What a bubble or a chat writes below the phone's shared area (a chat's transfer folder).
    TemporarySysroot m_sysroot;
    ScriptedCore m_core;
    const AssetDir m_assets{"libpav/assets"};
    QSharedPointer<pavui::AllServices> m_services;
};

}  // namespace pav::test

#endif
