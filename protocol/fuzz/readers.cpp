#include "readers.h"

#include "check.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/PlatformInfo.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/SubMessageEnvelope.h"

namespace orv::fuzz {

using namespace orv::orv_im;

template <class T>
constexpr Reader reader() {
    return {T::st_typeCode, check<T>};
}

Reader const messageReaders[] = {
    reader<PacketHeader>(),
    reader<PacketInfo>(),
    reader<SubMessageEnvelope>(),
};
std::size_t const messageReaderCount = sizeof messageReaders / sizeof messageReaders[0];

// The sub-message classes join here.
Reader const subMessageReaders[] = {{0, nullptr}};
std::size_t const subMessageReaderCount = 0;

Check const recordReaders[] = {
    check<PacketHeaderData>, check<PlatformInfo>, check<PluginInfo>, check<PluginInfoCommand>,
    check<PluginInfoCommandResponse>, check<PluginState>,
};
std::size_t const recordReaderCount = sizeof recordReaders / sizeof recordReaders[0];

}  // namespace orv::fuzz
