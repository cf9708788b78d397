#include "iface/TextSearchAlgorithm.h"

namespace iface {

bool phraseAtWordStart(const QString& phrase, const QStringList& words) {
    // Typed text is literal: "(" or "a+*" must neither hide every record nor cost exponential time.
    const QRegularExpression pattern(
        QStringLiteral("\\b") + QRegularExpression::escape(phrase.simplified()),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(words.join(QLatin1Char(' '))).hasMatch();
}

}  // namespace iface
