#include "iface/EmoticonTable.h"

namespace iface {

EmoticonTable::EmoticonTable() = default;
EmoticonTable::~EmoticonTable() = default;

EmoticonTable::Node* EmoticonTable::Node::child(QChar c) const {
    for (const auto& n : children)
        if (n->character == c) return n.get();
    return nullptr;
}

void EmoticonTable::add(const QString& text) {
    if (text.isEmpty()) return;
    Node* node = &m_root;
    for (const QChar c : text) {
        Node* next = node->child(c);
        if (!next) {
            node->children.push_back(std::make_unique<Node>());
            next = node->children.back().get();
            next->character = c;
        }
        node = next;
    }
    node->terminal = true;
}

int EmoticonTable::leadingLength(const QString& word) const {
    const Node* node = &m_root;
    for (int i = 0; i < word.size(); ++i) {
        node = node->child(word.at(i));
        if (!node) return 0;
        if (node->terminal) return i + 1;
    }
    return 0;
}

QStringList EmoticonTable::strip(const QStringList& words) const {
    QStringList out;
    for (QString word : words) {
        for (int n = leadingLength(word); n > 0; n = leadingLength(word)) word.remove(0, n);
        out.append(word);
    }
    return out;
}

}  // namespace iface
