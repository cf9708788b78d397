// One member or element of a node of an incoming message, read lazily through the node's source.
// Valid only while its parent node lives (it points at it); the whole message only during the
// handler's call.
#ifndef IFACE_JSONREADERATTRIBUTE_H
#define IFACE_JSONREADERATTRIBUTE_H

#include "iface/JsonKey.h"
#include "iface/JsonReaderNode.h"

class QString;

namespace iface {

class JsonReaderAttribute {
public:
    // A member by name (UTF-8, not copied) or an element by index.
    JsonReaderAttribute(const JsonReaderNode& parent, const char* name) : m_key{-1, name}, m_node(&parent) {}
    JsonReaderAttribute(const JsonReaderNode& parent, int index) : m_key{index, nullptr}, m_node(&parent) {}
    // The attribute would outlive its parent.
    JsonReaderAttribute(JsonReaderNode&& parent, const char* name) = delete;
    JsonReaderAttribute(JsonReaderNode&& parent, int index) = delete;

    // True when the item exists and has the type; out is written only then.
    bool read(int& out) const;
    bool read(bool& out) const;
    bool read(long& out) const;
    bool read(QString& out) const;
    // The item as an object or array node; not found when it is neither or absent.
    JsonReaderNode toNode() const;
    // True when the item exists and is an array.
    bool isArray() const;

    const JsonKey& key() const { return m_key; }
    const JsonReaderNode& node() const { return *m_node; }

private:
    template <class T, class Getter>
    bool prv_read(T& out, Getter getter) const;

    JsonKey m_key;
    const JsonReaderNode* m_node;
};

}  // namespace iface

#endif
