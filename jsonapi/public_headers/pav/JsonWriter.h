// One outgoing message, built straight into a PPS encoder: the root names the message and owns the
// "dat" attribute; children (objects, arrays, null) write into the root's encoder. Build depth
// first: finish a child before adding to its parent again.
#ifndef PAV_JSONWRITER_H
#define PAV_JSONWRITER_H

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

namespace detail {
struct EncoderHolder;
}

class JsonWriter {
public:
    enum Type { Array = 3, Object = 4, Null = 5 };

    // A root: the pipe that sends it writes its own message line.
    explicit JsonWriter(const QString& name, int type = Object);
    // A child: used by addChild.
    JsonWriter(const QString& name, int type, const QSharedPointer<detail::EncoderHolder>& encoder);
    // A child closes its container if it is still open.
    virtual ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Members of an object; elements of an array (the name is then not written).
    void addAttribute(const QString& name, const QString& value);
    void addAttribute(const QString& name, bool value);
    void addAttribute(const QString& name, int value);
    // UTF-8 text.
    void addAttribute(const QString& name, const char* value);
    void addNullAttribute(const QString& name);
    // The nested container; null when the writer is read-only.
    QSharedPointer<JsonWriter> addChild(const QString& name, int type);

    // Finishes the writer on the first call; a root answers the message's JSON, an object with one
    // member named after the message. Read-only from then on.
    QString toString();
    // Finishes the writer as toString does; a root answers its "dat" line as the encoder wrote it
    // ("dat:json:{...}\n"), a child what the encoder holds; empty when the encoder failed.
    QByteArray encoded();
    // The message's JSON in a root's "dat" line.
    static QString jsonOf(const QByteArray& encoded);
    // True after toString; logs the refusal then.
    bool isReadOnly() const;

    const QString& name() const { return m_name; }
    int type() const { return m_type; }

private:
    void prv_open();
    void prv_finish();
    bool prv_accepts() const { return !isReadOnly(); }
    // The name as the encoder takes it: none inside an array.
    const char* prv_member(const QByteArray& name) const;

    QString m_name;
    int m_type;
    bool m_readOnly = false;
    bool m_ownsEncoder;
    // Shared with the children, so that a child outliving its root writes into a live encoder.
    QSharedPointer<detail::EncoderHolder> m_encoder;
};

}  // namespace pav

#endif
