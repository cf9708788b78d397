#pragma once

#include "pav/Record.h"
#include "pavui/Style.h"
#include "pavui/chats/ChatPage.h"
#include "pavui/groups/GroupPage.h"

namespace pavui {
struct Page {
    pav::Record record;
    Style style;
    ChatPage chat;
    GroupPage group;
};
}  // namespace pavui
