// One shared picture of a group (list "groupPicture"): its thumbnail and full-size files, its owner
// and caption, and the unread and favourite marks the UI shows with it.
#ifndef TUQ_DATA_GROUPPICTURE_H
#define TUQ_DATA_GROUPPICTURE_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class GroupPicture {
public:
    static std::string const listType;

    GroupPicture(database::DatabaseManager& database, std::string picturePathThumbnail, std::string groupContactUri,
                 std::string contentType, std::uint64_t timestamp, std::uint32_t groupId, std::string caption,
                 bool favorite, boost::optional<std::string> picturePathFullsize = boost::none);

    // "tuqpim://groupPicture/" + group id + "_" + timestamp.
    static std::string makeUri(std::uint32_t groupId, std::uint64_t timestamp);
    std::string uri() const { return makeUri(groupId, timestamp); }
    // False for a text that is no URI or no picture URI; a part that is no number reads as 0.
    static bool parseUri(std::string const& text, std::uint32_t& groupId, std::uint64_t& timestamp);

    bool isUpdated() const;
    bool isCommentsUpdated() const;
    void writeJson(std::string& out) const;

    // requestListAll of "groupPicture"; listId is the group URI.
    template <typename PictureManager>
    static bool loadAll(PictureManager& manager, boost::optional<std::string> const& listId,
                        std::vector<GroupPicture>& out) {
        return prv_isLoadAllGroup(listId) && manager.findAllPictures(*listId, out);
    }

    std::string picturePathThumbnail;
    std::string groupContactUri;
    std::string contentType;
    std::uint64_t timestamp;
    std::uint32_t groupId;
    std::string caption;
    bool favorite;
    boost::optional<std::string> picturePathFullsize;

private:
    // True for a list id naming a group; logs why not otherwise.
    static bool prv_isLoadAllGroup(boost::optional<std::string> const& listId);

    database::DatabaseManager* m_database;
    mutable boost::optional<bool> m_isUpdated;
    mutable boost::optional<bool> m_isCommentsUpdated;
};

std::ostream& operator<<(std::ostream& out, GroupPicture const& picture);

}  // namespace tuq::data

#endif
