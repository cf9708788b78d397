// Test helper: one phone's group pages in the test process: its services bundle on the phone's own
// zeld, the group's members, a watch kept as a page would keep it, and a navigation pane.
#ifndef PAV_LIBPAV_TESTS_LIVE_GROUPPAGESPHONE_H
#define PAV_LIBPAV_TESTS_LIVE_GROUPPAGESPHONE_H

#include "QtSteps.h"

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
#include "testing/LoopRunner.h"
#include "testing/phone/Phone.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <memory>
#include <string>
#include <utility>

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

// The story's step that opens both phones' pages on the group (a phone type built on GroupPagesPhone,
// with its own start(phone) and ready()): it ends once both are ready.
template <class Ui>
pav::testing::Script& openGroupPages(pav::testing::Script& script, std::string name, Ui& uiA,
                                     pav::testing::phone::Phone& a, Ui& uiB, pav::testing::phone::Phone& b) {
    return script.step(
        std::move(name),
        [&uiA, &uiB, &a, &b] {
            uiA.start(a);
            uiB.start(b);
        },
        afterUiEvents([&uiA, &uiB] { return uiA.ready() && uiB.ready(); }));
}

// The pages' texts and formats in American English.
inline void useEnglishPages() {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    pavui::LocaleManager::instance();
}

}  // namespace pav::test

#endif
