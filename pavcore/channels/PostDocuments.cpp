// The post and comment documents of the channels web service: read into store records and
// changes, and written as the new-post and new-comment bodies.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelComment.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::channels {

namespace {

using orv::json::parser::Object;
using orv::json::parser::Value;
using namespace detail;

std::uint64_t requiredUInt64(Object const& object, char const* key) { return object.get(key).asScalar().asUInt64(); }

std::string const& validId(std::string const& id) {
    if (!isValidExternalId(id)) throw data::invalid_external_id(id);
    return id;
}

}  // namespace

boost::optional<std::string> ChannelVazozizur::prv_imageUrlsFromBlob(boost::optional<std::string> const& image) {
    if (!image) return boost::none;
    Value const document(*image);
    Object const& description = document.asObject();
    Object const& fullRes = description.get("fullRes").asObject();
    std::int32_t const x = fullRes.get("x").asScalar().asInt32();
    std::int32_t const y = fullRes.get("y").asScalar().asInt32();
    std::string const& url = description.get("url").asString();
    std::string out;
    {
        orv::json::Array list(out);
        {
            orv::json::Object entry = list.beginObject();
            entry.add("width", x);
            entry.add("height", y);
            entry.addString("url", url);
        }
        if (x > 720) {
            for (Value const& rendition : description.get("altRes").asArray()) {
                Object const& element = rendition.asObject();
                if (element.get("res").asString() != "720x") continue;
                orv::json::Object entry = list.beginObject();
                entry.add("width", 720);
                // Widened so that a huge height can't overflow; truncated toward zero like the division.
                entry.add("height", static_cast<std::int32_t>(static_cast<std::int64_t>(y) * 720 / x));
                entry.addString("url", element.get("url").asString());
                break;
            }
        }
    }
    return out;
}

void ChannelVazozizur::prv_createPostFromJson(std::string const& channelId, Object const& post,
                                              std::vector<std::unique_ptr<data::ChannelPost>>& posts,
                                              boost::optional<std::string> const& defaultContent,
                                              boost::optional<std::string> const& defaultTitle,
                                              boost::optional<std::string> const& defaultImage) {
    post.get("channelId").asString();
    boost::optional<std::string> title = optionalMember<StringKind>(post, "title");
    boost::optional<std::string> content = optionalMember<StringKind>(post, "content");
    boost::optional<std::string> image = optionalMember<StringKind>(post, "image");
    if (!title) title = defaultTitle;
    if (!content) content = defaultContent;
    if (!image) image = defaultImage;
    if (!content) {
        CHANNELS_LOG(2) << "No content for post " << detail::compact(post);
        throw orv::json::parser::exception("No content for post");
    }
    std::uint64_t const timePosted = requiredUInt64(post, "timePosted");
    boost::optional<std::uint64_t> const timeUpdated = optionalMember<UInt64Kind>(post, "timeUpdated");
    boost::optional<std::uint64_t> const commentCount = optionalMember<UInt64Kind>(post, "commentCount");
    boost::optional<std::uint64_t> const readCount = optionalMember<UInt64Kind>(post, "readCount");
    boost::optional<std::uint64_t> const likeCount = optionalMember<UInt64Kind>(post, "likeCount");
    boost::optional<bool> const isRead = optionalMember<BoolKind>(post, "read");
    boost::optional<bool> const isLiked = optionalMember<BoolKind>(post, "liked");
    boost::optional<std::string> imageUrls;
    try {
        imageUrls = prv_imageUrlsFromBlob(image);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse image urls from imageBlob=" << *image << ": " << e.what();
    }
    std::string const& id = validId(post.get("id").asString());
    posts.push_back(std::make_unique<data::ChannelPost>(
        m_db, channelId, id, title, *content, imageUrls, timePosted,
        timeUpdated && *timeUpdated != 0 ? *timeUpdated : timePosted, likeCount.value_or(0), readCount.value_or(0),
        commentCount.value_or(0), isRead.value_or(false), isLiked.value_or(false), m_maxCachedPosts));
}

void ChannelVazozizur::prv_updatePostFromJson(Object const& post,
                                              std::vector<std::unique_ptr<data::ChannelPost::Fields>>& changes) {
    std::string const& channelId = post.get("channelId").asString();
    std::string const& id = validId(post.get("id").asString());
    std::uint64_t const timePosted = requiredUInt64(post, "timePosted");
    std::uint64_t const timeUpdated = requiredUInt64(post, "timeUpdated");
    auto change = std::make_unique<data::ChannelPost::Fields>(timePosted, id);
    data::ChannelPost::Fields& fields = *change;
    fields.setTimeUpdated(timeUpdated);
    readMember<StringKind>(post, "title", [&](std::string const& v) { fields.setTitle(v); });
    readMember<StringKind>(post, "content", [&](std::string const& v) { fields.setContent(v); });
    readMember<UInt64Kind>(post, "commentCount", [&](std::uint64_t v) { fields.setCommentCount(v); });
    readMember<UInt64Kind>(post, "readCount", [&](std::uint64_t v) { fields.setReadCount(v); });
    readMember<UInt64Kind>(post, "likeCount", [&](std::uint64_t v) { fields.setLikeCount(v); });
    readMember<BoolKind>(post, "read", [&](bool v) { fields.setIsRead(v); });
    readMember<BoolKind>(post, "liked", [&](bool v) { fields.setIsLiked(v); });
    boost::optional<std::string> const image = optionalMember<StringKind>(post, "image");
    if (image) {
        try {
            fields.setImageUrl(prv_imageUrlsFromBlob(image));
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(2) << "Can't parse image urls from imageBlob=" << *image << ": " << e.what();
        }
    }
    if (data::ChannelPost::existsByExternalId(m_db, id) && !data::ChannelPost::update(m_db, fields)) {
        CHANNELS_LOG(5) << "Can't update channel post with externalId=" << id << " for channelId=" << channelId;
        return;
    }
    changes.push_back(std::move(change));
}

std::unique_ptr<data::ChannelComment> ChannelVazozizur::prv_readComment(Object const& comment) {
    std::string const& id = validId(comment.get("id").asString());
    std::string const& content = comment.get("content").asString();
    std::uint64_t const timePosted = requiredUInt64(comment, "timePosted");
    std::uint64_t const timeUpdated = optionalMember<UInt64Kind>(comment, "timeUpdated").value_or(timePosted);
    std::string const displayName = optionalMember<StringKind>(comment, "displayName").value_or(std::string());
    bool const byOwner = optionalMember<BoolKind>(comment, "byOwner").value_or(false);
    boost::optional<data::Uri> author;
    Object::const_iterator regIdMember = comment.find("regId");
    if (regIdMember != comment.end()) {
        std::int64_t const regId = regIdMember->value->asScalar().asInt64FromString();
        boost::optional<std::int64_t> const& own = m_profile.address.registrationId();
        if (own && *own == regId) {
            author = data::Profile::uri;
        } else {
            try {
                data::User::Fields fields;
                fields.regId = regId;
                data::User const user(m_db, fields, data::User::Match{false, false});
                author = user.uri();
            } catch (orv::db::db_error const& e) {
                CHANNELS_LOG(6) << "Unable to find registrationId=" << regId << "; reason: " << e.what();
                author = data::Uri(data::Uri::Type::UserRegId, static_cast<long long>(regId));
            }
        }
    }
    return std::make_unique<data::ChannelComment>(id, content, displayName, author, byOwner, timePosted, timeUpdated);
}

void ChannelVazozizur::prv_writeCommentBody(std::string const& content, std::string& body) const {
    orv::json::Object out(body);
    out.addString("content", content);
    out.addString("displayName", m_profile.displayName);
    out.addOptional("regId", m_profile.address.registrationId(), true);
}

void ChannelVazozizur::prv_writePostBody(std::string const& content, boost::optional<std::string> const& title,
                                         boost::optional<std::string> const& image, std::string& body) {
    orv::json::Object out(body);
    out.addString("content", content);
    out.addOptional("title", title);
    out.addOptional("image", image);
}

}  // namespace pav::channels
