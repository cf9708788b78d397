// Results of server requests.
#ifndef ORV_ORV_IM_RESULTCODE_H
#define ORV_ORV_IM_RESULTCODE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_RESULT_CODE(X)                                   \
    X(Ok, 0)                                                    \
    X(AccessDenied, 101)                                        \
    X(InvalidCredentials, 102)                                  \
    X(ServerBusy, 103)                                          \
    X(AccountMovedToAnotherDevice, 104)                         \
    X(ContactListVersionMismatch, 105)                          \
    X(DatabaseDown, 106)                                        \
    X(InvalidSessionKey, 107)                                   \
    X(InvalidDisplayName, 108)                                  \
    X(InvalidEmailAddress, 109)                                 \
    X(EmailAuthenticationRequired, 110)                         \
    X(EmailAuthenticationFailed, 111)                           \
    X(ContactListNotInSync, 112)                                \
    X(InvalidEmailDornId, 113)                                  \
    X(InvalidSharedGroupKey, 114)                               \
    X(GetImageInvalidContact, 115)                              \
    X(MaxPinsReached, 116)                                      \
    X(AvatarNotFound, 117)                                      \
    X(DeviceProfileInvalidUser, 118)                            \
    X(RegistrationidWmidMismatched, 119)                        \
    X(TemporaryServerFailure, 120)                              \
    X(UpgradeRequired, 122)                                     \
    X(PlatformRegistrationRejected, 200)                        \
    X(PlatformRegistrationExpired, 201)                         \
    X(PlatformPluginNotRegistered, 202)                         \
    X(PlatformUndefinedControlRequest, 203)                     \
    X(PlatformRegistrationMaximumReached, 204)                  \
    X(PlatformRegistrationTemporaryFailure, 205)                \
    X(InternalServerError, 300)                                 \
    X(ServerLogout, 303)                                        \
    X(PavWmidTokenAuthenticationFailedFormatInvalid, 401)       \
    X(PavWmidTokenAuthenticationFailedAlgorithmUnexpected, 402) \
    X(PavWmidTokenAuthenticationFailedExpired, 403)             \
    X(PavWmidTokenAuthenticationFailedPublicKeyMismatch, 404)   \
    X(TransactionIdTooLarge, 500)                               \
    X(TransactionIdExists, 501)                                 \
    X(TransactionIdExpired, 502)

ORV_IM_ENUM(ResultCode, ORV_IM_RESULT_CODE)

}  // namespace orv::orv_im

#endif
