#include "iface/JsonReaderAttribute.h"

#include "iface/Log.h"

#include <QtCore/QString>

namespace iface {

template <class T, class Getter>
bool JsonReaderAttribute::prv_read(T& out, Getter getter) const {
    if (!m_node->readable()) return false;
    return (m_node->source()->*getter)(m_node->state(), m_key.index, m_key.name, out);
}

bool JsonReaderAttribute::read(int& out) const { return prv_read(out, &JsonSource::getInt); }
bool JsonReaderAttribute::read(bool& out) const { return prv_read(out, &JsonSource::getBool); }
bool JsonReaderAttribute::read(long& out) const { return prv_read(out, &JsonSource::getLong); }
bool JsonReaderAttribute::read(QString& out) const { return prv_read(out, &JsonSource::getString); }

bool JsonReaderAttribute::isArray() const {
    return m_node->readable() && m_node->source()->isArray(m_node->state(), m_key.index, m_key.name);
}

JsonReaderNode JsonReaderAttribute::toNode() const {
    JsonSource* const source = m_node->source();
    if (!source) {
        Log::write("JsonReaderAttribute", __LINE__, 2, QStringLiteral("NULL source!!"));
        return JsonReaderNode();
    }
    if (!m_node->found()) return JsonReaderNode(0, source, false);
    bool found = false;
    const JsonState state = source->child(m_node->state(), m_key.index, m_key.name, found);
    return JsonReaderNode(found ? state : 0, source, found);
}

}  // namespace iface
