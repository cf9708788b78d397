// The channels vazozizur's log line: every topic file of the class logs under the one name.
#ifndef PAV_CHANNELS_DETAIL_CHANNELSLOG_H
#define PAV_CHANNELS_DETAIL_CHANNELSLOG_H

#include "runtime/log/SlogHelper.h"

#define CHANNELS_LOG(severity) ORV_LOG(severity) << "pav::channels::ChannelVazozizur: "

#endif
