// The stored attributes of a channel, written once: X(bit, Column, name, Type, Update).
// Column is the table column and the setter's suffix, name the attribute and its parameter,
// Type a type name of Channel::Fields, Update how apply writes it: Case (only when marked) or
// Coalesce (the value when marked, else the column unchanged). Bit 3 is isOwner, which has no
// column.
#ifndef PAV_DATA_DETAIL_CHANNELCOLUMNS_H
#define PAV_DATA_DETAIL_CHANNELCOLUMNS_H

#define PAV_CHANNEL_COLUMNS(X)                                            \
    X(0, ExternalId, externalId, Text, Case)                              \
    X(1, Status, status, StatusValue, Case)                               \
    X(2, Error, error, ErrorValue, Case)                                  \
    X(4, IsSubscriber, isSubscriber, Flag, Case)                          \
    X(5, HasNewPost, hasNewPost, Flag, Coalesce)                          \
    X(6, IsNewPushedChannel, isNewPushedChannel, Flag, Coalesce)          \
    X(7, DisplayName, displayName, Text, Case)                            \
    X(8, Description, description, Text, Case)                            \
    X(9, AdditionalInfo, additionalInfo, Text, Case)                      \
    X(10, DefaultInvitationMessage, defaultInvitationMessage, Text, Case) \
    X(11, ModerationOn, moderationOn, OptionalFlag, Case)                 \
    X(12, Address, address, Text, Case)                                   \
    X(13, City, city, Text, Case)                                         \
    X(14, Country, country, Text, Case)                                   \
    X(15, Latitude, latitude, Number, Case)                               \
    X(16, Longitude, longitude, Number, Case)                             \
    X(17, CreationTime, creationTime, Count, Case)                        \
    X(18, LastModificationTime, lastModificationTime, Count, Case)        \
    X(19, SubscriberCount, subscriberCount, Count, Case)                  \
    X(20, InvitationsSent, invitationsSent, Count, Case)                  \
    X(21, InvitationsAccepted, invitationsAccepted, Count, Case)          \
    X(22, ChatEnabled, chatEnabled, OptionalFlag, Case)                   \
    X(23, ImageUrl, imageUrl, Text, Case)                                 \
    X(24, ImagePath, imagePath, Text, Case)                               \
    X(25, WelcomeMessage, welcomeMessage, Text, Case)                     \
    X(26, CustomStatus, customStatus, Text, Case)                         \
    X(27, PhoneNumber, phoneNumber, Text, Case)                           \
    X(28, ContactEmailAddress, contactEmailAddress, Text, Case)           \
    X(29, WebAddress, webAddress, Text, Case)                             \
    X(30, ShowMap, showMap, OptionalFlag, Case)                           \
    X(31, Badge, badge, OptionalFlag, Case)                               \
    X(32, CommentsEnabled, commentsEnabled, OptionalFlag, Case)           \
    X(33, MediaStorageAuthHeader, mediaStorageAuthHeader, Text, Case)     \
    X(34, MediaStorageUrl, mediaStorageUrl, Text, Case)

#endif
