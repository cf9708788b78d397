// Test helper: one phone's UI side of the groups service, its groups pipe and group manager.
#ifndef PAV_LIBPAV_TESTS_LIVE_GROUPSUI_H
#define PAV_LIBPAV_TESTS_LIVE_GROUPSUI_H

#include "pav/GroupManager.h"
#include "pav/PPSManager.h"
#include "testing/phone/Phone.h"

#include <QtCore/QSharedPointer>

namespace pav::test {

struct GroupsUi {
    void connect(testing::phone::Phone& phone) {
        phone.useZeld();
        pipe.reset(new PPSManager("/pps/services/wmgroups/tuq", "tuq", "tuq-pps", "?backlog=2048"));
        groups.reset(new GroupManager(QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe)), {}, {}));
    }
    void reset() {
        groups.reset();
        pipe.reset();
    }
    bool connected() const { return pipe && pipe->connected()->get(); }

    QSharedPointer<PPSManager> pipe;
    QSharedPointer<GroupManager> groups;
};

}  // namespace pav::test

#endif
