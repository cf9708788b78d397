// Helpers of the messaging core kept beside the records: content type tests, the large-picture
// indicator, the transfer filter and the setup error printer.
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/SetupError.h"
#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/core/detail/isAutoAcceptedContentType.h"
#include "pavcore/core/core/detail/largePictureIndicator.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/bind.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

namespace pav::test {
namespace {

using core::FileTransferManager;
using orv::pin::Pin;

TEST(CoreHelpersTest, ContentTypesAreMatchedExactly) {
    for (char const* type : {"text/x-vcard", "text/x-vcalendar", "audio/amr"})
        EXPECT_TRUE(core::detail::isAutoAcceptedContentType(type)) << type;
    for (char const* type : {"TEXT/X-VCARD", "audio/amr ", "image/png", ""})
        EXPECT_FALSE(core::detail::isAutoAcceptedContentType(type)) << type;
    for (char const* type : {"image/bmp", "image/gif", "image/jpeg", "image/png", "image/tiff"})
        EXPECT_TRUE(core::detail::ImageProcessor::isSupportedMimeType(type)) << type;
    for (char const* type : {"image/jpg", "Image/png", "image/webp", "audio/amr"})
        EXPECT_FALSE(core::detail::ImageProcessor::isSupportedMimeType(type)) << type;
}

TEST(CoreHelpersTest, LargePictureIndicatorIsOneSignedByte) {
    using orv::orv_im::FileTransferBlob;
    using orv::orv_im::FileTransferType;
    struct Case {
        boost::optional<std::string> data;
        boost::optional<std::int32_t> indicator;
    } const cases[] = {
        {boost::none, boost::none},
        {std::string(), boost::none},
        {std::string("\x02", 1), 2},
        {std::string("\xff", 1), -1},
        {std::string("\x02\x03", 2), boost::none},
    };
    for (Case const& c : cases) {
        FileTransferBlob const blob("image/jpeg", 0, 1, 5, FileTransferType::Error, boost::none, c.data);
        EXPECT_EQ(c.indicator, core::detail::largePictureIndicator(blob));
    }
}

TEST(CoreHelpersTest, TransferFilterMatchesEveryPresentCriterion) {
    FileTransferManager::TransferFilter any;
    EXPECT_EQ("[any]", orv::db::print(any));
    EXPECT_TRUE(any.matches(1, Pin("0000000a"), 2, 3));

    FileTransferManager::TransferFilter byConversation;
    byConversation.conversationId = 1;
    byConversation.pin = Pin("0000000a");
    EXPECT_EQ("[conversationId=1 pin=0000000a]", orv::db::print(byConversation));
    EXPECT_TRUE(byConversation.matches(1, Pin("a"), 2, 0));
    EXPECT_FALSE(byConversation.matches(2, Pin("a"), 2, 0));
    EXPECT_FALSE(byConversation.matches(1, Pin("b"), 2, 0));

    FileTransferManager::TransferFilter byRecord;
    byRecord.recordId = 2;
    EXPECT_TRUE(byRecord.matches(1, Pin("a"), 2, 0));
    EXPECT_FALSE(byRecord.matches(1, Pin("a"), 2, 7));  // part of a picture transfer
    EXPECT_FALSE(byRecord.matches(1, Pin("a"), 3, 0));

    FileTransferManager::TransferFilter byPicture;
    byPicture.pictureRecordId = 7;
    EXPECT_EQ("[pictureRecordId=7]", orv::db::print(byPicture));
    EXPECT_TRUE(byPicture.matches(1, Pin("a"), 2, 7));
    EXPECT_FALSE(byPicture.matches(1, Pin("a"), 2, 8));
    byPicture.pictureRecordId = 0;
    EXPECT_TRUE(byPicture.matches(1, Pin("a"), 0, 0));
    EXPECT_FALSE(byPicture.matches(1, Pin("a"), 2, 0));
}

TEST(CoreHelpersTest, SetupErrorsPrintByName) {
    EXPECT_EQ("FileNotValid", orv::db::print(core::SetupError::FileNotValid));
    EXPECT_EQ("WmidMismatch", orv::db::print(core::SetupError::WmidMismatch));
    EXPECT_EQ("*unknown* [code=8]", orv::db::print(static_cast<core::SetupError::type>(8)));
    EXPECT_EQ("*unknown* [code=-1]", orv::db::print(static_cast<core::SetupError::type>(-1)));
}

}  // namespace
}  // namespace pav::test
