// Classes declared for the tests only, covering every field kind and presence.
#ifndef ORV_PROTOCOL_TESTS_TESTMESSAGES_H
#define ORV_PROTOCOL_TESTS_TESTMESSAGES_H

#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ResultCode.h"
#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/SubMessageTle.h"
#include "protocol/orv_im/detail/fields.h"
#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im::test {

#define ORV_IM_TEST_STATE(X) X(Closed, 0) X(Busy, 1) X(Typing, 2)
ORV_IM_ENUM(TestState, ORV_IM_TEST_STATE)

#define ORV_IM_TEST_FLAGS(X) X(None, 0) X(Red, 1) X(Green, 2) X(Blue, 8)
ORV_IM_ENUM(TestFlags, ORV_IM_TEST_FLAGS)

// The fields of the conversation status message, for the worked example of the writer.
#define ORV_IM_TEST_STATUS_FIELDS(F)                      \
    F(Required, 1, status, kind::Uint32<TestState::type>) \
    F(Required, 2, externalConvId, kind::String)          \
    F(Optional, 4, externalChannelId, kind::String)

class TestStatus final : public MessageTle {
    ORV_IM_MESSAGE(TestStatus, 45, ORV_IM_TEST_STATUS_FIELDS)
};

#define ORV_IM_TEST_ITEM_FIELDS(F)     \
    F(Required, 1, id, kind::Uint32<>) \
    F(Optional, 2, label, kind::String)

class TestItem final : public Tle {
    ORV_IM_RECORD(TestItem, ORV_IM_TEST_ITEM_FIELDS)
};

#define ORV_IM_TEST_ALL_FIELDS(F)                           \
    ORV_IM_PLUGIN_INFO(F)                                   \
    F(Required, 1, flag, kind::Bool)                        \
    F(Optional, 2, small, kind::Uint8)                      \
    F(Optional, 3, shortValue, kind::Int16<>)               \
    F(Optional, 4, port, kind::Uint16)                      \
    F(Required, 5, number, kind::Uint32<>)                  \
    F(Optional, 6, ratio, kind::Float)                      \
    F(Optional, 7, count, kind::Varint32<>)                 \
    F(Optional, 8, big, kind::Varint64<>)                   \
    F(Required, 9, text, kind::String)                      \
    F(Optional, 10, blob, kind::Bytes)                      \
    F(Optional, 11, item, kind::Record<TestItem>)           \
    F(Repeated, 12, ids32, kind::Varint32List<>)            \
    F(Repeated, 13, ids64, kind::Varint64List<>)            \
    F(Repeated, 14, names, kind::StringList)                \
    F(Repeated, 15, items, kind::RecordList<TestItem>)      \
    F(Optional, 16, result, kind::Uint32<ResultCode::type>) \
    F(Optional, 17, password, kind::Hidden<kind::String>)   \
    F(Optional, 18, flags, kind::Uint32<TestFlags::type>)

class TestAll final : public MessageTle {
    ORV_IM_MESSAGE(TestAll, 99, ORV_IM_TEST_ALL_FIELDS)
};

#define ORV_IM_TEST_NOTE_FIELDS(F)     \
    F(Optional, 1, note, kind::String) \
    F(Optional, 2, name_, kind::String)

class TestNote final : public MessageTle {
    ORV_IM_MESSAGE(TestNote, 47, ORV_IM_TEST_NOTE_FIELDS)
};

#define ORV_IM_TEST_REQUEST_FIELDS(F)            \
    F(Required, 1, requestId, kind::Uint32<>)    \
    F(Required, 2, item, kind::Record<TestItem>) \
    F(Required, 3, pcids, kind::Varint64List<>)

class TestRequest final : public ServerMessageTle {
    ORV_IM_SERVER_MESSAGE(TestRequest, 41, ORV_IM_TEST_REQUEST_FIELDS)
};

#define ORV_IM_TEST_SUB_FIELDS(F) F(Required, 1, pcids, kind::Varint64List<>)

class TestSub final : public SubMessageTle {
    ORV_IM_SUB_MESSAGE(TestSub, 1, ORV_IM_TEST_SUB_FIELDS)
};

}  // namespace orv::orv_im::test

#endif
