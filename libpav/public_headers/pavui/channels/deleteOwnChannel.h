// The owner's Delete of an own channel. The channels service keeps every channel once made, so only
// one whose creation failed can go; for any other the owner is told why, and for a channel made is
// offered its settings, where its chats and comments can be turned off.
#ifndef PAVUI_DELETEOWNCHANNEL_H
#define PAVUI_DELETEOWNCHANNEL_H

#include "pavui/PageContext.h"

#include <QtCore/QString>

namespace pavui::channelPage {

// True when the channel is being removed: the caller's page of it may close.
bool deleteOwnChannel(const PageContext& context, const QString& channelUri);

}  // namespace pavui::channelPage

#endif
