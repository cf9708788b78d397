// Matches a record by its displayed name: the typed phrase, taken literally and ignoring case,
// must begin at the start of a word of the name, white space normalised on both sides and
// emoticons at the start of the name's words ignored. An empty phrase matches everything.
#ifndef IFACE_TEXTSEARCHALGORITHM_H
#define IFACE_TEXTSEARCHALGORITHM_H

#include "iface/EmoticonTable.h"
#include "iface/SearchAlgorithm.h"

#include <QtCore/QRegularExpression>

namespace iface {

// True when `phrase` (simplified, escaped) occurs in `words` joined by spaces at a word start.
bool phraseAtWordStart(const QString& phrase, const QStringList& words);

template <class T, class Eq = iEqual<T>, class Hash = boost::hash<T>>
class TextSearchAlgorithm : public BaseSearchAlgorithmImpl<T, Eq, Hash> {
public:
    using typename BaseSearchAlgorithmImpl<T, Eq, Hash>::Set;
    using typename BaseSearchAlgorithmImpl<T, Eq, Hash>::BatchCallback;
    using NameOf = boost::function<QString(const T&)>;
    using EmoticonSource = boost::function<QStringList()>;

    // The emoticon texts are asked for once, on the first match with a non-empty phrase.
    TextSearchAlgorithm(NameOf nameOf, EmoticonSource emoticons)
        : m_nameOf(std::move(nameOf)), m_emoticonSource(std::move(emoticons)) {}

    Set search(const Set& candidates, const T& key) override {
        if (m_nameOf(key).isEmpty()) return candidates;
        return BaseSearchAlgorithmImpl<T, Eq, Hash>::search(candidates, key);
    }
    void searchInBatches(const Set& candidates, const T& key, BatchCallback callback, int batchSize) override {
        if (m_nameOf(key).isEmpty()) return callback(candidates);
        BaseSearchAlgorithmImpl<T, Eq, Hash>::searchInBatches(candidates, key, callback, batchSize);
    }
    bool matches(const T& element, const T& key) override {
        const QString phrase = m_nameOf(key);
        if (phrase.isEmpty()) return true;
        loadEmoticons();
        static const QRegularExpression st_space(QStringLiteral("\\s+"));
        const QStringList words = m_nameOf(element).simplified().split(st_space, Qt::SkipEmptyParts);
        return phraseAtWordStart(phrase, m_emoticons.strip(words));
    }

    bool emoticonsLoaded() const { return m_emoticonsLoaded; }

private:
    void loadEmoticons() {
        if (m_emoticonsLoaded) return;
        m_emoticonsLoaded = true;
        if (m_emoticonSource)
            for (const QString& text : m_emoticonSource()) m_emoticons.add(text);
    }

    NameOf m_nameOf;
    EmoticonSource m_emoticonSource;
    bool m_emoticonsLoaded = false;
    EmoticonTable m_emoticons;
};

}  // namespace iface

#endif
