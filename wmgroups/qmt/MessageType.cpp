#include "wmgroups/qmt/MessageType.h"

namespace tuq::qmt::MessageType {

std::string const TUQD_QMT_MESSAGE_TYPE = "TUQD";
std::string const TUQK_QMT_MESSAGE_TYPE = "TUQK";
std::string const PROXY_QMT_MESSAGE_TYPE = "proxy";
std::string const CURL_REQUEST_TYPE = "CURL";

namespace Subtype {
std::string const TUQK_JOINER_KEY_CONF = "JKC";
std::string const TUQD_PING = "PING";
std::string const TUQD_REMOVAL = "KICK";
std::string const TUQD_KEY_DISTRIBUTION = "KEYDIST";
std::string const TUQD_TEXT = "IM";
std::string const CMIME_INVITATION = "CMIME";
std::string const ACCESS_REQUEST = "ACCESS";
std::string const BACKUP_REQUEST = "BACKUP";
std::string const MEMBERSHIP_REQUEST = "MEMBERSHIP";
std::string const RECOVERY_REQUEST = "RECOVERY";
std::string const PEER_HANDSHAKE_REQUEST = "HANDSHAKE";
std::string const KEY_BLOB = "KEY_BLOB";
std::string const PIN_UPDATE_RESPONSE = "PIN_RESPONSE";
std::string const CURL_UPLOAD = "CURL_UPLOAD";
std::string const CURL_DOWNLOAD = "CURL_DOWNLOAD";
}  // namespace Subtype

}  // namespace tuq::qmt::MessageType
