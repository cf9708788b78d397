#include "pavui/chats/ChatPage.h"
