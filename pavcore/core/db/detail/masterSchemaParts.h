// Statement groups that more than one master version script runs, as string literals so that
// every script stays one constant text. They are part of the stored format like the scripts.
#ifndef PAV_DB_DETAIL_MASTERSCHEMAPARTS_H
#define PAV_DB_DETAIL_MASTERSCHEMAPARTS_H

// The 14 triggers that count new invitations, new messages and unread recent updates.
#define PAV_MASTER_COUNTER_TRIGGERS                                                                                   \
    "create trigger UpdateNewInviteCount_decrementOnDeleteDownloadInvitation before delete on DownloadInvitations "   \
    "for each row\n"                                                                                                  \
    "  when old.Incoming = 1 and old.IsRead = 0\n"                                                                    \
    "  begin update ProfileEventFlags set NewInviteCount = max(0, NewInviteCount - 1); end;\n"                        \
    "create trigger UpdateNewInviteCount_decrementOnUpdateDownloadInvitation before update on DownloadInvitations "   \
    "for each row\n"                                                                                                  \
    "  when old.Incoming = 1 and old.IsRead = 0 and new.IsRead != 0\n"                                                \
    "  begin update ProfileEventFlags set NewInviteCount = max(0, NewInviteCount - 1); end;\n"                        \
    "create trigger UpdateNewInviteCount_incrementOnInsertDownloadInvitation before insert on DownloadInvitations "   \
    "for each row\n"                                                                                                  \
    "  when new.Incoming = 1 and new.IsRead = 0\n"                                                                    \
    "  begin update ProfileEventFlags set NewInviteCount = NewInviteCount + 1; end;\n"                                \
    "create trigger UpdateNewInviteCount_incrementOnUpdateDownloadInvitation before update on DownloadInvitations "   \
    "for each row\n"                                                                                                  \
    "  when old.Incoming = 1 and old.IsRead != 0 and new.IsRead = 0\n"                                                \
    "  begin update ProfileEventFlags set NewInviteCount = NewInviteCount + 1; end;\n"                                \
    "create trigger UpdateNewInviteCount_decrementOnDeleteInvitation before delete on Invitations for each row\n"     \
    "  when old.Status = 0 and old.Direction = 1 and old.IsRead = 0\n"                                                \
    "  begin update ProfileEventFlags set NewInviteCount = max(0, NewInviteCount - 1); end;\n"                        \
    "create trigger UpdateNewInviteCount_decrementOnUpdateInvitation before update on Invitations for each row\n"     \
    "  when old.Status = 0 and old.Direction = 1 and old.IsRead = 0 and (new.Status != 0 or new.Direction != 1 or "   \
    "new.IsRead != 0)\n"                                                                                              \
    "  begin update ProfileEventFlags set NewInviteCount = max(0, NewInviteCount - 1); end;\n"                        \
    "create trigger UpdateNewInviteCount_incrementOnInsertInvitation before insert on Invitations for each row\n"     \
    "  when new.Status = 0 and new.Direction = 1 and new.IsRead = 0\n"                                                \
    "  begin update ProfileEventFlags set NewInviteCount = NewInviteCount + 1; end;\n"                                \
    "create trigger UpdateNewInviteCount_incrementOnUpdateInvitation before update on Invitations for each row\n"     \
    "  when (old.Status != 0 or old.Direction != 1 or old.IsRead != 0) and new.Status = 0 and new.Direction = 1 and " \
    "new.IsRead = 0\n"                                                                                                \
    "  begin update ProfileEventFlags set NewInviteCount = NewInviteCount + 1; end;\n"                                \
    "create trigger UpdateNewUpdateCount_on_delete before delete on RecentUpdates for each row\n"                     \
    "  when old.IsRead = 0\n"                                                                                         \
    "  begin update ProfileEventFlags set NewUpdateCount = max(NewUpdateCount - 1, 0); end;\n"                        \
    "create trigger UpdateNewUpdateCount_on_insert before insert on RecentUpdates for each row\n"                     \
    "  when new.IsRead = 0\n"                                                                                         \
    "  begin update ProfileEventFlags set NewUpdateCount = NewUpdateCount + 1; end;\n"                                \
    "create trigger UpdateNewUpdateCount_on_update before update on RecentUpdates for each row\n"                     \
    "  when new.IsRead = 1 and old.IsRead = 0\n"                                                                      \
    "  begin update ProfileEventFlags set NewUpdateCount = max(NewUpdateCount - 1, 0); end;\n"                        \
    "create trigger UpdateNewMessageCount_on_delete before delete on TextMessages for each row\n"                     \
    "  when old.IsInbound = 1 and old.State != 5\n"                                                                   \
    "  begin update ProfileEventFlags set NewMessageCount = max(NewMessageCount - 1, 0); end;\n"                      \
    "create trigger UpdateNewMessageCount_on_insert before insert on TextMessages for each row\n"                     \
    "  when new.IsInbound = 1 and new.State != 5\n"                                                                   \
    "  begin update ProfileEventFlags set NewMessageCount = NewMessageCount + 1; end;\n"                              \
    "create trigger UpdateNewMessageCount_on_update before update on TextMessages for each row\n"                     \
    "  when old.IsInbound = 1 and new.State = 5 and old.State != 5\n"                                                 \
    "  begin update ProfileEventFlags set NewMessageCount = max(NewMessageCount - 1, 0); end;\n"

// The 8 triggers that count channels with new posts and new pushed channels.
#define PAV_MASTER_CHANNEL_TRIGGERS                                                                                \
    "create trigger UpdateUnreadChannelCount_decrement_on_update before update on Channels for each row\n"         \
    "  when old.HasNewPost = 1 and new.HasNewPost = 0\n"                                                           \
    "  begin update ProfileEventFlags set UnreadChannelCount = max(UnreadChannelCount - 1, 0); end;\n"             \
    "create trigger UpdateUnreadChannelCount_increment_on_update before update on Channels for each row\n"         \
    "  when old.HasNewPost = 0 and new.HasNewPost = 1\n"                                                           \
    "  begin update ProfileEventFlags set UnreadChannelCount = UnreadChannelCount + 1; end;\n"                     \
    "create trigger UpdateUnreadChannelCount_on_delete before delete on Channels for each row\n"                   \
    "  when old.HasNewPost = 1\n"                                                                                  \
    "  begin update ProfileEventFlags set UnreadChannelCount = max(UnreadChannelCount - 1, 0); end;\n"             \
    "create trigger UpdateUnreadChannelCount_on_insert before insert on Channels for each row\n"                   \
    "  when new.HasNewPost = 1\n"                                                                                  \
    "  begin update ProfileEventFlags set UnreadChannelCount = UnreadChannelCount + 1; end;\n"                     \
    "create trigger UpdateUnreadPushedChannelCount_decrement_on_update before update on Channels for each row\n"   \
    "  when old.IsNewPushedChannel = 1 and new.IsNewPushedChannel = 0\n"                                           \
    "  begin update ProfileEventFlags set UnreadPushedChannelCount = max(UnreadPushedChannelCount - 1, 0); end;\n" \
    "create trigger UpdateUnreadPushedChannelCount_increment_on_update before update on Channels for each row\n"   \
    "  when old.IsNewPushedChannel = 0 and new.IsNewPushedChannel = 1\n"                                           \
    "  begin update ProfileEventFlags set UnreadPushedChannelCount = UnreadPushedChannelCount + 1; end;\n"         \
    "create trigger UpdateUnreadPushedChannelCount_on_delete before delete on Channels for each row\n"             \
    "  when old.IsNewPushedChannel = 1\n"                                                                          \
    "  begin update ProfileEventFlags set UnreadPushedChannelCount = max(UnreadPushedChannelCount - 1, 0); end;\n" \
    "create trigger UpdateUnreadPushedChannelCount_on_insert before insert on Channels for each row\n"             \
    "  when new.IsNewPushedChannel = 1\n"                                                                          \
    "  begin update ProfileEventFlags set UnreadPushedChannelCount = UnreadPushedChannelCount + 1; end;\n"

// The Channels table under a given name, with the declared type of its coordinates
// (text up to version 7, real from version 8).
#define PAV_MASTER_CHANNELS_TABLE(name, coordinateType)                      \
    "create table " name                                                     \
    " (\n"                                                                   \
    "  ChannelId integer not null primary key autoincrement,\n"              \
    "  ExternalId text null collate nocase,\n"                               \
    "  Status integer not null,\n"                                           \
    "  Error integer null,\n"                                                \
    "  OwnerId integer null references Users (UserId) on delete set null,\n" \
    "  IsSubscriber integer not null,\n"                                     \
    "  HasNewPost integer not null,\n"                                       \
    "  IsNewPushedChannel integer not null,\n"                               \
    "  DisplayName text null,\n"                                             \
    "  Description text null,\n"                                             \
    "  AdditionalInfo text null,\n"                                          \
    "  DefaultInvitationMessage text null,\n"                                \
    "  ModerationOn integer null,\n"                                         \
    "  Address text null,\n"                                                 \
    "  City text null,\n"                                                    \
    "  Country text null,\n"                                                 \
    "  Latitude " coordinateType                                             \
    " null,\n"                                                               \
    "  Longitude " coordinateType                                            \
    " null,\n"                                                               \
    "  CreationTime integer null,\n"                                         \
    "  LastModificationTime integer null,\n"                                 \
    "  SubscriberCount integer null,\n"                                      \
    "  InvitationsSent integer null,\n"                                      \
    "  InvitationsAccepted integer null,\n"                                  \
    "  ChatEnabled integer null,\n"                                          \
    "  ImageUrl text null,\n"                                                \
    "  ImagePath text null,\n"                                               \
    "  WelcomeMessage text null,\n"                                          \
    "  CustomStatus text null,\n"                                            \
    "  PhoneNumber text null,\n"                                             \
    "  ContactEmailAddress text null,\n"                                     \
    "  WebAddress text null,\n"                                              \
    "  ShowMap integer null,\n"                                              \
    "  Badge integer null,\n"                                                \
    "  CommentsEnabled integer null,\n"                                      \
    "  MediaStorageAuthHeader text null,\n"                                  \
    "  MediaStorageUrl text null);\n"

// Channel columns other than the coordinates, in table order, for the copy of script 8.
#define PAV_MASTER_CHANNEL_COLUMNS_BEFORE_COORDINATES                                                             \
    "ChannelId, ExternalId, Status, Error, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel, DisplayName,\n" \
    "  Description, AdditionalInfo, DefaultInvitationMessage, ModerationOn, Address, City, Country"
#define PAV_MASTER_CHANNEL_COLUMNS_AFTER_COORDINATES                                                       \
    "CreationTime, LastModificationTime, SubscriberCount, InvitationsSent, InvitationsAccepted,\n"         \
    "  ChatEnabled, ImageUrl, ImagePath, WelcomeMessage, CustomStatus, PhoneNumber, ContactEmailAddress, " \
    "WebAddress,\n"                                                                                        \
    "  ShowMap, Badge, CommentsEnabled, MediaStorageAuthHeader, MediaStorageUrl"

#endif
