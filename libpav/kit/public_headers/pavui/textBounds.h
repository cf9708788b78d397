// The bounds of the pages' text fields, in characters, by name: written by cmake/check-bounds
// --write from the table of docs/bounds.md ("Text fields"), which says what keeps each. Change
// the table, not this file.
#ifndef PAVUI_TEXTBOUNDS_H
#define PAVUI_TEXTBOUNDS_H

namespace pavui::textBounds {

constexpr int chatText = 2000;
constexpr int broadcastMessage = 2000;
constexpr int groupText = 2000;
constexpr int postContent = 2000;
constexpr int postTitle = 128;
constexpr int channelDescription = 512;
constexpr int channelStatus = 160;
constexpr int channelField = 64;
constexpr int ownerField = 64;
constexpr int ownerPhone = 128;
constexpr int postComment = 256;
constexpr int displayName = 64;
constexpr int personalMessage = 160;
constexpr int customStatus = 256;
constexpr int categoryName = 64;
constexpr int invitationMessage = 136;
constexpr int securityQuestion = 63;
constexpr int securityAnswer = 32;
constexpr int channelInvitationMessage = 250;
constexpr int groupName = 20;
constexpr int groupDescription = 96;
constexpr int groupPassword = 32;
constexpr int pictureCaption = 256;
constexpr int pictureComment = 256;
constexpr int itemComment = 256;
constexpr int chatTopic = 256;
constexpr int listTitle = 512;
constexpr int listItem = 512;
constexpr int listCategory = 64;
constexpr int assigneeName = 64;

}  // namespace pavui::textBounds

#endif
