// Fills the openers of the pages a feature opens in another feature's area, so that the opening
// page needs no include of the page it opens.
#ifndef PAVUI_BINDPAGEOPENERS_H
#define PAVUI_BINDPAGEOPENERS_H

#include "pavui/FeedPageOpeners.h"
#include "pavui/NavigationCallbacks.h"

namespace pavui {

void bindPageOpeners(NavigationCallbacks& callbacks);
// The pages the updates feed opens in the channels, profile and groups areas.
FeedPageOpeners feedPageOpeners();

}  // namespace pavui

#endif
