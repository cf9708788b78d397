#include "pav_ccl/PAVCcl.h"

#include "pav/Log.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "platform/ccl/ccl.h"
#include "platform/wm/SystemInfo.h"

#include <QtCore/QCryptographicHash>

#include <algorithm>
#include <exception>
#include <iterator>

namespace pav_ccl {

QString PAVCcl::st_version;
int PAVCcl::st_lastErrorCode = 0;

namespace {

const char st_applicationId[] = "ggi32piyvdf";
const char st_exceptionText[] = "PAV CCL Error Exception: ";

int prv_end(ccl_client* client, const char*, ccl_event_keys* keys) {
    ccl_onapplication_end(client, keys);
    return ccl_shutdown(client);
}

struct KindCall {
    int kind;
    int (*send)(ccl_client* client, const char* description, ccl_event_keys* keys);
};

const KindCall st_kindCalls[] = {
    {PAVCcl::Start, [](ccl_client* c, const char*, ccl_event_keys* k) { return ccl_onapplication_start(c, k); }},
    {PAVCcl::End, prv_end},
    {PAVCcl::Custom, ccl_oncustom_event},
    {PAVCcl::Foreground,
     [](ccl_client* c, const char*, ccl_event_keys* k) { return ccl_onapplication_foreground(c, k); }},
    {PAVCcl::Background,
     [](ccl_client* c, const char*, ccl_event_keys* k) { return ccl_onapplication_background(c, k); }},
    {PAVCcl::Error, [](ccl_client* c, const char*, ccl_event_keys* k) { return ccl_onapplication_error(c, k); }},
    {PAVCcl::ContentView, ccl_oncontent_view},
};

struct SizeBucket {
    qint64 below;
    const char* text;
};

const SizeBucket st_sizeBuckets[] = {
    {102400, "<100kB"},      {204800, "100kB-200kB"}, {307200, "200kB-300kB"}, {409600, "300kB-400kB"},
    {512000, "400kB-500kB"}, {1048576, "500kB-1MB"},  {2097152, "1MB-2MB"},    {3145728, "2MB-3MB"},
    {4194304, "3MB-4MB"},    {5242880, "4MB-5MB"},
};

}  // namespace

PAVCcl::PAVCcl(const QString& name) : m_name(name) {
    if (st_version.isEmpty()) st_version = wm::PackageInfo().version();
}

PAVCcl::~PAVCcl() {
    if (std::uncaught_exceptions() > 0) {
        PAV_LOG(2) << st_exceptionText << m_name;
    }
}

void PAVCcl::prv_init() { m_handle = ccl_init(st_applicationId, st_version.toUtf8().constData()); }

void PAVCcl::prv_judge(int result, const char* text) {
    if (result == 0 || result == st_lastErrorCode) {
        st_lastErrorCode = 0;
        return;
    }
    st_lastErrorCode = result;
    PAV_LOG(2) << text << result;
}

void PAVCcl::logEvent(int kind, const QString& description, const QString& key, const QString& value) {
    prv_init();
    ccl_event_keys* keys = nullptr;
    if (!description.isEmpty()) {
        keys = ccl_event_keys_create();
        ccl_event_keys_add(keys, "eventDesc", description.toUtf8().constData(), 0);
        if (!value.isEmpty())
            ccl_event_keys_add(keys, (key.isEmpty() ? value : key).toUtf8().constData(), value.toUtf8().constData(), 0);
    }
    const KindCall* call = std::find_if(std::begin(st_kindCalls), std::end(st_kindCalls),
                                        [kind](const KindCall& c) { return c.kind == kind; });
    if (call == std::end(st_kindCalls)) {
        PAV_LOG(2) << st_exceptionText << m_name;
        st_lastErrorCode = 0;
    } else {
        prv_judge(call->send(m_handle, description.toUtf8().constData(), keys), "PAV CCL ERROR CODE: ");
    }
    ccl_event_keys_delete(keys);
}

void PAVCcl::logEvent(int kind) { logEvent(kind, QString(), QString(), QString()); }

void PAVCcl::logError(const QString& value) {
    logEvent(Custom, QStringLiteral("onError"), QStringLiteral("error"), value);
}

void PAVCcl::logCustomEvent(const QString& description, const PAVCclEventAttributes& attributes) {
    prv_init();
    prv_judge(ccl_oncustom_event(m_handle, description.toUtf8().constData(), attributes.keys()), "CCL ERROR CODE: ");
}

QString PAVCcl::sizeCategory(qint64 bytes) {
    for (const SizeBucket& bucket : st_sizeBuckets)
        if (bytes < bucket.below) return QString::fromLatin1(bucket.text);
    return QStringLiteral(">5MB");
}

QString PAVCcl::anonymisedId(const QString& text) {
    if (text.isEmpty()) return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

}  // namespace pav_ccl
