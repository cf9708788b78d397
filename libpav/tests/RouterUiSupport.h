// The invocation router on the application object over the contacts UI's services: a router per
// test, its scene, menu and the invocation manager's hooks reset after it.
#ifndef LIBPAV_TESTS_ROUTERUISUPPORT_H
#define LIBPAV_TESTS_ROUTERUISUPPORT_H

#include "ContactsUiSupport.h"

#include "pavui/app/InvocationRouter.h"
#include "pavui/app/MainScreen.h"
#include "platform/rillwork/Application.h"
#include "platform/system/InvokeManager.h"

#include <memory>

namespace pavui::test {

class RouterUiTest : public ContactsUiTest {
protected:
    void SetUp() override {
        ContactsUiTest::SetUp();
        MainScreen::forgetKnownContacts();
        m_router.reset(new InvocationRouter(app()));
    }
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        app()->setScene(nullptr);
        m_router.reset();
        delete app()->menu();
        iface::testing::turnLoop();
        wm::system::InvokeManager::reset();
        MainScreen::forgetKnownContacts();
    }
    static wm::rillwork::Application* app() { return wm::rillwork::Application::instance(); }
    static wm::system::InvokeRequest request(const QString& target, const QString& action = "wm.action.OPEN",
                                             const QString& mimeType = QString(),
                                             const QByteArray& data = QByteArray()) {
        wm::system::InvokeRequest r;
        r.setTarget(target);
        r.setAction(action);
        r.setMimeType(mimeType);
        r.setData(data);
        return r;
    }
    // Why each card ended, in order.
    static QStringList reasons() {
        QStringList all;
        for (const wm::system::CardDoneMessage& m : wm::system::InvokeManager::cardsDone()) all << m.reason();
        return all;
    }

    std::unique_ptr<InvocationRouter> m_router;
};

}  // namespace pavui::test

#endif
