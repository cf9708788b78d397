#include "TestMessages.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im::test {

ORV_IM_DEFINE_ENUM(TestState, ORV_IM_TEST_STATE)
ORV_IM_DEFINE_FLAGS(TestFlags, ORV_IM_TEST_FLAGS)
ORV_IM_DEFINE(TestStatus, ORV_IM_TEST_STATUS_FIELDS)
ORV_IM_DEFINE(TestItem, ORV_IM_TEST_ITEM_FIELDS)
ORV_IM_DEFINE(TestAll, ORV_IM_TEST_ALL_FIELDS)
ORV_IM_DEFINE(TestRequest, ORV_IM_TEST_REQUEST_FIELDS)
ORV_IM_DEFINE(TestSub, ORV_IM_TEST_SUB_FIELDS)

}  // namespace orv::orv_im::test
