#include "pav/JsonWriter.h"

#include "pav/Log.h"
#include "platform/pps/encoder.h"

namespace pav {

namespace detail {

struct EncoderHolder {
    EncoderHolder() { pps_encoder_initialize(&encoder, false); }
    ~EncoderHolder() { pps_encoder_cleanup(&encoder); }
    EncoderHolder(const EncoderHolder&) = delete;
    EncoderHolder& operator=(const EncoderHolder&) = delete;
    pps_encoder_t encoder;
};

}  // namespace detail

namespace {

// Null for an empty name: the encoder then opens an unnamed container.
const char* nameOrNull(const QByteArray& name) { return name.isEmpty() ? nullptr : name.constData(); }

}  // namespace

JsonWriter::JsonWriter(const QString& name, int type)
    : m_name(name), m_type(type), m_ownsEncoder(true), m_encoder(new detail::EncoderHolder) {
    pps_encoder_start_object(&m_encoder->encoder, "dat");
    prv_open();
}

JsonWriter::JsonWriter(const QString& name, int type, const QSharedPointer<detail::EncoderHolder>& encoder)
    : m_name(name), m_type(type), m_ownsEncoder(false), m_encoder(encoder) {
    prv_open();
}

JsonWriter::~JsonWriter() {
    if (!m_ownsEncoder) toString();
}

void JsonWriter::prv_open() {
    pps_encoder_t* const encoder = &m_encoder->encoder;
    const QByteArray name = m_name.toUtf8();
    switch (m_type) {
    case Array: pps_encoder_start_array(encoder, name.constData()); break;
    case Object: pps_encoder_start_object(encoder, nameOrNull(name)); break;
    case Null: pps_encoder_add_null(encoder, nameOrNull(name)); break;
    default: break;
    }
}

const char* JsonWriter::prv_member(const QByteArray& name) const {
    return m_type == Array ? nullptr : name.constData();
}

void JsonWriter::addAttribute(const QString& name, const QString& value) {
    if (!prv_accepts()) return;
    const QByteArray member = name.toUtf8();
    pps_encoder_add_string(&m_encoder->encoder, prv_member(member), value.toUtf8().constData());
}

void JsonWriter::addAttribute(const QString& name, bool value) {
    if (!prv_accepts()) return;
    const QByteArray member = name.toUtf8();
    pps_encoder_add_bool(&m_encoder->encoder, prv_member(member), value);
}

void JsonWriter::addAttribute(const QString& name, int value) {
    if (!prv_accepts()) return;
    const QByteArray member = name.toUtf8();
    pps_encoder_add_int(&m_encoder->encoder, prv_member(member), value);
}

void JsonWriter::addAttribute(const QString& name, const char* value) { addAttribute(name, QString::fromUtf8(value)); }

void JsonWriter::addNullAttribute(const QString& name) {
    if (!prv_accepts()) return;
    const QByteArray member = name.toUtf8();
    pps_encoder_add_null(&m_encoder->encoder, prv_member(member));
}

QSharedPointer<JsonWriter> JsonWriter::addChild(const QString& name, int type) {
    if (!prv_accepts()) return QSharedPointer<JsonWriter>();
    return QSharedPointer<JsonWriter>(new JsonWriter(name, type, m_encoder));
}

void JsonWriter::prv_finish() {
    if (m_readOnly) return;
    m_readOnly = true;
    pps_encoder_t* const encoder = &m_encoder->encoder;
    if (m_type == Array) pps_encoder_end_array(encoder);
    if (m_type == Object) pps_encoder_end_object(encoder);
    if (m_ownsEncoder) pps_encoder_end_object(encoder);
}

QByteArray JsonWriter::encoded() {
    prv_finish();
    const char* const buffer = pps_encoder_buffer(&m_encoder->encoder);
    if (!buffer) return QByteArray();
    return QByteArray(buffer, pps_encoder_length(&m_encoder->encoder));
}

QString JsonWriter::jsonOf(const QByteArray& encoded) {
    // "dat:json:" then the value and the line end.
    static const QByteArray st_head = QByteArrayLiteral("dat:json:");
    if (!encoded.startsWith(st_head) || !encoded.endsWith('\n')) return QString();
    return QString::fromUtf8(encoded.mid(st_head.size(), encoded.size() - st_head.size() - 1));
}

QString JsonWriter::toString() {
    const QByteArray bytes = encoded();
    return m_ownsEncoder ? jsonOf(bytes) : QString::fromUtf8(bytes);
}

bool JsonWriter::isReadOnly() const {
    if (!m_readOnly) return false;
    PAV_LOG(2) << "JsonWriter::isReadOnly error: cannot addAttribute or addChild on a JsonWriter object after "
                  "toString() has been called\n Name: \""
               << m_name << "\"\nType: " << m_type;
    return true;
}

}  // namespace pav
