// Test helper: a recipients field's handler that completes a query to the names it starts ("Bea
// Lake", "Ben Hill") and takes a typed address holding "@" as a token of its own.
#ifndef WM_RILLWORK_DRIVER_TESTS_NAMECOMPLETIONS_H
#define WM_RILLWORK_DRIVER_TESTS_NAMECOMPLETIONS_H

#include "platform/rillwork/tokenentry/TokenEntry.h"

namespace wm::rillwork::tests {

class NameCompletions : public tokenentry::AbstractTokenHandler {
public:
    using AbstractTokenHandler::AbstractTokenHandler;
    // The picture every completion offers, if any.
    QUrl picture;
    void provideCompletions(tokenentry::TokenEntryEvent* event) override {
        QList<tokenentry::TokenData*> tokens;
        for (QString name : {"Bea Lake", "Ben Hill"})
            if (name.startsWith(event->query(), Qt::CaseInsensitive)) {
                auto* token = new tokenentry::TokenData;
                token->setTitle(name);
                token->setImageSource(picture);
                tokens << token;
            }
        event->setReplyTokens(tokens, true);
    }
    tokenentry::TokenData* validateAndProvideToken(const QString& text) override {
        if (!text.contains('@')) return nullptr;
        auto* token = new tokenentry::TokenData;
        token->setTitle(text);
        return token;
    }
};

}  // namespace wm::rillwork::tests

#endif
