// Message types and subtypes of the persisted queues (column MessageType and MessageSubtype).
#ifndef TUQ_QMT_MESSAGETYPE_H
#define TUQ_QMT_MESSAGETYPE_H

#include <string>

namespace tuq::qmt::MessageType {

extern std::string const TUQD_QMT_MESSAGE_TYPE;
extern std::string const TUQK_QMT_MESSAGE_TYPE;
extern std::string const PROXY_QMT_MESSAGE_TYPE;
extern std::string const CURL_REQUEST_TYPE;

namespace Subtype {
extern std::string const TUQK_JOINER_KEY_CONF;
extern std::string const TUQD_PING;
extern std::string const TUQD_REMOVAL;
extern std::string const TUQD_KEY_DISTRIBUTION;
// An own chat text: its delivery marks the text delivered.
extern std::string const TUQD_TEXT;
extern std::string const CMIME_INVITATION;
extern std::string const ACCESS_REQUEST;
extern std::string const BACKUP_REQUEST;
extern std::string const MEMBERSHIP_REQUEST;
extern std::string const RECOVERY_REQUEST;
extern std::string const PEER_HANDSHAKE_REQUEST;
extern std::string const KEY_BLOB;
extern std::string const PIN_UPDATE_RESPONSE;
extern std::string const CURL_UPLOAD;
extern std::string const CURL_DOWNLOAD;
}  // namespace Subtype

}  // namespace tuq::qmt::MessageType

#endif
