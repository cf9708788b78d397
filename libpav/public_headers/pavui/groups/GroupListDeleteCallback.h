// The lists page's delete of a list, handed to the pages opened from it: called only while its
// receiver exists. An empty one leaves the delete to the page itself.
#ifndef PAVUI_GROUPLISTDELETECALLBACK_H
#define PAVUI_GROUPLISTDELETECALLBACK_H

#include "pav/GroupList.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <boost/function.hpp>

namespace pavui {

struct GroupListDeleteCallback {
    QPointer<QObject> receiver;
    boost::function<void(const pav::GroupList&)> function;

    bool isUsable() const { return receiver && function; }
};

}  // namespace pavui

#endif
