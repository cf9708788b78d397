// Test helper: one phone's group pages in the test process: its services bundle on the phone's own
// zeld, the group's members, a watch kept as a page would keep it, and a navigation pane.
#ifndef PAV_LIBPAV_TESTS_LIVE_GROUPPAGESPHONE_H
#define PAV_LIBPAV_TESTS_LIVE_GROUPPAGESPHONE_H

#include "iface/ObservableMonitor.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/system/LocaleHandler.h"
#include "testing/phone/Phone.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <memory>

namespace pav::test {

struct GroupPagesPhone {
    void start(pav::testing::phone::Phone& phone, const QString& group) {
        phone.useZeld();
        services = pavui::AllServices::create();
        // Every pipe now, while this phone's zeld is the one in use.
        services->pavServices()->pavPipe();
        services->pavServices()->tuqPipe();
        members = services->groupManager()->groupContactManager()->groupMembers(group);
        pane = std::make_unique<wm::rillwork::NavigationPane>();
        navigation.reset(new pavui::NavigationContext(pane.get()));
    }
    void reset() {
        pane.reset();
        navigation.reset();
        members.reset();
        watch.reset();
        // Pages given up late still hold the services: gone before the next test listens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        services.reset();
    }
    // The groups service reached and both members of the group listed.
    bool membersReady() const {
        return services->pavServices()->tuqPipe()->connected()->get() && !members->isLoading() && members->size() == 2;
    }

    QSharedPointer<pavui::AllServices> services;
    QSharedPointer<iface::ObservableMonitor> watch;
    GroupContactManager::MemberList::Handle members;
    std::unique_ptr<wm::rillwork::NavigationPane> pane;
    pavui::SpNavigationContext navigation;
    pavui::SpActivityContext activity{new pavui::ActivityContext};
};

// The pages' texts and formats in American English.
inline void useEnglishPages() {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    pavui::LocaleManager::instance();
}

}  // namespace pav::test

#endif
