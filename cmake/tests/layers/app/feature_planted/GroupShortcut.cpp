#include "pavui/chats/ChatPage.h"
#include "pavui/groups/GroupPage.h"
