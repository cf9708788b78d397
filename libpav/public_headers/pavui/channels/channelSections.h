// The channel list in two sections: the channels the user owns ("pav::Channel::Admin"), then those
// the user only subscribes to ("pav::Channel::Subscribed"), each by collated display name. Empty
// sections are hidden.
#ifndef PAVUI_CHANNELSECTIONS_H
#define PAVUI_CHANNELSECTIONS_H

#include "iface/ObservableListImpl.h"
#include "pav/Channel.h"
#include "pavui/LocaleManager.h"
#include "pavui/SectionList.h"

#include <QtCore/QVariant>

namespace pavui {

using ChannelSections = pav::SectionList<QString, QVariant>;

bool isOwnedChannel(pav::Channel channel);
// Subscribed and not owned: an owned channel is listed among the owned ones only.
bool isSubscribedChannel(pav::Channel channel);
// A "pav::Channel" variant of the record.
QVariant channelVariant(const pav::Channel& channel);

// A new model without parent; the locale handle orders the names.
ChannelSections* createChannelSections(const iface::ObservableList<pav::Channel>& channels,
                                       LocaleManager::Handle locale);

}  // namespace pavui

#endif
