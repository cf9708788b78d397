// The named replies of the picture requests: "groupPictureResizeForUploadResponse" and
// "groupPictureShareResponse", each with its status text.
#ifndef TUQ_DATA_GROUPPICTURERESPONSE_H
#define TUQ_DATA_GROUPPICTURERESPONSE_H

#include <string>

namespace orv::json {
class Object;
}

namespace tuq::data {

class GroupPictureResponseBase {
public:
    enum Status : unsigned {
        Succeeded = 0,
        FailedFileAccessError = 1,
        FailedFileDoesNotExist = 2,
        FailedPictureTooBig = 3,
        FailedResizeError = 4,
        FailedWrongPictureType = 5,
        // The disk that takes the resized copy is full.
        FailedStorageFull = 6,
    };

    explicit GroupPictureResponseBase(Status status) : m_status(status) {}
    Status status() const { return m_status; }
    // As the vocabulary names it.
    std::string const& statusText() const;

protected:
    Status m_status;
};

class GroupPictureResizeForUploadResponse : public GroupPictureResponseBase {
public:
    static char const* const name;

    GroupPictureResizeForUploadResponse(std::string picturePath, std::string picturePathThumbnail, Status status)
        : GroupPictureResponseBase(status),
          m_picturePath(std::move(picturePath)),
          m_picturePathThumbnail(std::move(picturePathThumbnail)) {}
    void writeJson(orv::json::Object& body) const;

private:
    std::string m_picturePath;
    std::string m_picturePathThumbnail;
};

class GroupPictureShareResponse : public GroupPictureResponseBase {
public:
    static char const* const name;

    explicit GroupPictureShareResponse(Status status) : GroupPictureResponseBase(status) {}
    void writeJson(orv::json::Object& body) const;
};

}  // namespace tuq::data

#endif
