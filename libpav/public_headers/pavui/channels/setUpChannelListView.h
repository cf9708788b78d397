// Puts a channel list view into grid or list form: section headers titled by their key
// ("pav::Channel::Admin", "pav::Channel::Subscribed", "pav::Channel::All") and channel cells or rows
// (items of type "pav::Channel") with their long-press menu. The view's previous layout and provider
// are replaced.
#ifndef PAVUI_SETUPCHANNELLISTVIEW_H
#define PAVUI_SETUPCHANNELLISTVIEW_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ListView;
}

namespace pavui {

class AllServices;

void setUpChannelListView(wm::rillwork::ListView* listView, const PageContext& context, bool grid);

}  // namespace pavui

#endif
