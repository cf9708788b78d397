// The files of History's chats (History.h): the pictures and songs a user sends, put where the
// core sends files from ($HOME/tmp/transfer, read-only as shared files are), and where a receiver
// keeps a file it takes (its shared folder's downloads, as pav's file picker offers); the pictures
// of the group's album, in the sharer's photos.
#ifndef PAV_TESTING_PHONE_HISTORYFILES_H
#define PAV_TESTING_PHONE_HISTORYFILES_H

#include "testing/phone/HistoryPlan.h"

#include <string>

namespace pav::testing::phone {

// Writes the picture (a JPEG of 640 x 480, its colours from its name) or file (a song: an ID3 tag
// and 20 to 40 KB from its name) of the item into the outbox below that home: its path. Throws
// std::runtime_error when it can't.
std::string writeOutboxFile(std::string const& home, HistoryPlan::Item const& item);
// Writes the album picture (a JPEG as above) into the photos of that shared folder, where a user's
// camera leaves them: its path. Throws std::runtime_error when it can't.
std::string writeAlbumPicture(std::string const& shared, HistoryPlan::Picture const& picture);
// Where a received file of that name goes in the shared folder; its folder is made.
std::string downloadPath(std::string const& shared, std::string const& name);

}  // namespace pav::testing::phone

#endif
