// Prefix tree of emoticon texts, for dropping the emoticons that begin the words of a name.
#ifndef IFACE_EMOTICONTABLE_H
#define IFACE_EMOTICONTABLE_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace iface {

class EmoticonTable {
public:
    EmoticonTable();
    ~EmoticonTable();
    EmoticonTable(const EmoticonTable&) = delete;
    EmoticonTable& operator=(const EmoticonTable&) = delete;

    // An empty text adds nothing; a text added twice changes nothing.
    void add(const QString& text);
    // Length of the shortest emoticon that begins the word, 0 when none does.
    int leadingLength(const QString& word) const;
    // Removes leading emoticons from every word while there are some; emptied words stay.
    QStringList strip(const QStringList& words) const;

private:
    struct Node {
        QChar character;
        bool terminal = false;
        std::vector<std::unique_ptr<Node>> children;
        Node* child(QChar c) const;
    };
    Node m_root;
};

}  // namespace iface

#endif
