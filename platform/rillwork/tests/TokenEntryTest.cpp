#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

namespace te = wm::rillwork::tokenentry;  // the callers' spelling of the namespace

class Recipients : public te::AbstractTokenHandler {
public:
    using AbstractTokenHandler::AbstractTokenHandler;
    QStringList queries;
    QStringList lookups;

    void provideCompletions(te::TokenEntryEvent* event) override {
        queries << event->query();
        QList<te::TokenData*> tokens;
        for (QString name : {"Alice Archer", "Alan Ash", "Bob Baker"})
            if (name.startsWith(event->query(), Qt::CaseInsensitive)) {
                auto* token = new te::TokenData;
                token->setTitle(name);
                tokens << token;
            }
        event->setReplyTokens(tokens, true);
    }
    te::TokenData* validateAndProvideToken(const QString& text) override {
        if (!text.contains('@')) return nullptr;
        auto* token = new te::TokenData;
        token->setTitle(text);
        return token;
    }
    void provideLookup(te::TokenEntryEvent* event) override { lookups << event->query(); }
};

TEST(TokenEntryTest, CompletionsBecomeTokensOnTheUiThread) {
    wm::extensions::rillwork::tokenentry::TokenEntry entry;
    auto* handler = new Recipients(&entry);
    entry.setTokenHandler(handler);
    entry.activateCompletionThreading();
    QSignalSpy added(&entry, &wm::extensions::rillwork::tokenentry::TokenEntry::tokenAdded);
    QSignalSpy removed(&entry, &wm::extensions::rillwork::tokenentry::TokenEntry::tokenRemoved);

    QList<te::TokenData*> completions = entry.typeQuery("al");
    ASSERT_EQ(completions.size(), 2);
    EXPECT_EQ(handler->queries, QStringList{"al"});
    ASSERT_TRUE(entry.pick(1));
    ASSERT_EQ(entry.tokens().size(), 1);
    EXPECT_EQ(entry.tokens()[0]->title(), "Alan Ash");
    EXPECT_EQ(entry.tokens()[0]->parent(), &entry);
    EXPECT_EQ(added.size(), 1);
    EXPECT_FALSE(entry.pick(0));  // the query is done

    EXPECT_FALSE(entry.confirm("not an address"));
    EXPECT_TRUE(entry.confirm("carol@example.org"));
    EXPECT_EQ(entry.tokens().size(), 2);

    entry.lookup("bob");
    EXPECT_TRUE(handler->lookups.isEmpty());
    entry.setLookupEnabled(true);
    entry.lookup("bob");
    EXPECT_EQ(handler->lookups, QStringList{"bob"});

    entry.removeAllTokens();
    EXPECT_EQ(removed.size(), 2);
    EXPECT_TRUE(entry.tokens().isEmpty());
}

}  // namespace
