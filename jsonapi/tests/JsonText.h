// Test helper: a JSON text decoded as the pipe decodes a message, its root member as the element
// the readers get.
#ifndef PAV_JSONAPI_TESTS_JSONTEXT_H
#define PAV_JSONAPI_TESTS_JSONTEXT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/PpsJsonSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {

class JsonText {
public:
    // The object of the text is read as the member "e" of the message.
    explicit JsonText(const QString& object) {
        m_text = "@pav\nmsg::pav\ndat:json:{\"e\":" + object.toUtf8() + "}\n";
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_initialize(&m_decoder, m_text.constData())) << object.toStdString();
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(&m_decoder, "@pav"));
        EXPECT_EQ(PPS_DECODER_OK, pps_decoder_push(&m_decoder, "dat"));
        m_source = std::make_unique<PpsJsonSource>(&m_decoder);
        m_root = iface::JsonReaderNode(m_source.get());
    }
    ~JsonText() { pps_decoder_cleanup(&m_decoder); }
    JsonText(const JsonText&) = delete;
    JsonText& operator=(const JsonText&) = delete;

    iface::JsonReaderAttribute element() const { return iface::JsonReaderAttribute(m_root, "e"); }

private:
    QByteArray m_text;
    pps_decoder_t m_decoder;
    std::unique_ptr<PpsJsonSource> m_source;
    iface::JsonReaderNode m_root;
};

// The JSON that the writing function puts into an object: "{...}".
template <class Write>
QString writtenObject(Write write) {
    QSharedPointer<JsonWriter> root(new JsonWriter(QStringLiteral("r")));
    write(root);
    const QString text = root->toString();
    return text.mid(5, text.size() - 6);
}

}  // namespace pav::test

#endif
