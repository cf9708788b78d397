#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/detail/Refusals.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"

#include <QPointer>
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
    void provideLookup(te::TokenEntryEvent* event) override {
        lookups << event->query();
        pendingLookup = event;
    }
    // With nothing typed: the recent recipients.
    void provideSuggestions(te::TokenEntryEvent* event) override {
        suggested << event->query();
        auto* recent = new te::TokenData;
        recent->setTitle("Recent Rita");
        event->setReplyTokens({recent}, true);
    }
    void tokenSelected(te::TokenData* token, te::TokenEntryEvent* event) override {
        selected << token->title() + " for \"" + event->query() + "\"";
    }
    void contactPickerTapped() override { ++pickerTaps; }
    QStringList suggested;
    QStringList selected;
    QPointer<te::TokenEntryEvent> pendingLookup;
    int pickerTaps = 0;
};

te::TokenData* prv_token(QString const& title) {
    auto* token = new te::TokenData;
    token->setTitle(title);
    return token;
}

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

    EXPECT_EQ(handler->selected, QStringList{"Alan Ash for \"al\""});
    entry.lookup("bob");
    EXPECT_TRUE(handler->lookups.isEmpty());
    entry.setLookupEnabled(true);
    entry.lookup("bob");
    EXPECT_EQ(handler->lookups, QStringList{"bob"});

    entry.removeAllTokens();
    EXPECT_EQ(removed.size(), 2);
    EXPECT_TRUE(entry.tokens().isEmpty());
}

// With nothing typed the handler suggests: when the field takes the focus and when what was typed
// is erased; a suggestion is picked as a completion is, and leaving the field drops them.
TEST(TokenEntryTest, AnEmptyQueryAsksForSuggestions) {
    te::TokenEntry entry;
    auto* handler = new Recipients(&entry);
    entry.setTokenHandler(handler);
    entry.requestFocus();
    EXPECT_EQ(handler->suggested, QStringList{""});
    ASSERT_EQ(entry.completions().size(), 1);
    EXPECT_EQ(entry.completions()[0]->title(), "Recent Rita");
    entry.loseFocus();
    EXPECT_TRUE(entry.completions().isEmpty());
    entry.requestFocus();
    entry.typeQuery("b");
    EXPECT_EQ(handler->queries, QStringList{"b"});
    entry.typeQuery("");
    EXPECT_EQ(handler->queries, QStringList{"b"}) << "nothing typed is no query to complete";
    EXPECT_EQ(handler->suggested, (QStringList{"", "", ""}));
    ASSERT_TRUE(entry.pick(0));
    EXPECT_EQ(entry.tokens()[0]->title(), "Recent Rita");
    EXPECT_EQ(handler->selected, QStringList{"Recent Rita for \"\""});
}

// While lookup is on, what is typed is also looked up; the handler's later answer joins the
// completions after its own, and a newer query drops the older lookup.
TEST(TokenEntryTest, ALookupsLaterAnswerJoinsTheCompletions) {
    te::TokenEntry entry;
    auto* handler = new Recipients(&entry);
    entry.setTokenHandler(handler);
    entry.typeQuery("al");
    EXPECT_TRUE(handler->lookups.isEmpty()) << "lookup is off";
    entry.setLookupEnabled(true);
    QSignalSpy changed(&entry, &te::TokenEntry::queryChanged);
    entry.typeQuery("ala");
    EXPECT_EQ(handler->lookups, QStringList{"ala"});
    ASSERT_TRUE(handler->pendingLookup);
    ASSERT_EQ(entry.completions().size(), 1);
    int const before = changed.size();
    handler->pendingLookup->setReplyTokens({prv_token("Alana Far, the directory")}, true);
    EXPECT_GT(changed.size(), before) << "the answer shows";
    ASSERT_EQ(entry.completions().size(), 2);
    EXPECT_EQ(entry.completions()[1]->title(), "Alana Far, the directory");
    ASSERT_TRUE(entry.pick(1));
    EXPECT_EQ(entry.tokens().last()->title(), "Alana Far, the directory");
    EXPECT_FALSE(handler->pendingLookup) << "the lookup went with its query";
    entry.typeQuery("bo");
    entry.typeQuery("bob");
    EXPECT_EQ(handler->lookups, (QStringList{"ala", "bo", "bob"}));
}

// Not editable, the entry takes no typing, picking, confirming nor add button tap; its tokens stay
// and can still be set by the application.
TEST(TokenEntryTest, AnEntryThatIsNotEditableRefusesTheUsersEdits) {
    te::TokenEntry entry;
    auto* handler = new Recipients(&entry);
    entry.setTokenHandler(handler);
    entry.addToken(prv_token("Preset Paul"));
    entry.typeQuery("al");
    entry.setEditable(false);
    EXPECT_TRUE(entry.completions().isEmpty()) << "what was typed goes";
    EXPECT_FALSE(entry.addButton()->isVisible());
    EXPECT_TRUE(entry.typeQuery("bo").isEmpty());
    EXPECT_EQ(entry.query(), "");
    EXPECT_FALSE(entry.pick(0));
    EXPECT_FALSE(entry.confirm("carol@example.org"));
    EXPECT_FALSE(entry.tapAddButton());
    entry.addButton()->click();
    EXPECT_EQ(handler->pickerTaps, 0);
    EXPECT_EQ(entry.offered(entry.tokens()[0]), QStringList());
    EXPECT_EQ(entry.tokens().size(), 1);
    entry.setEditable(true);
    EXPECT_TRUE(entry.tapAddButton());
    EXPECT_EQ(handler->pickerTaps, 1);
    EXPECT_EQ(entry.offered(entry.tokens()[0]), QStringList{"Remove"});
}

// The callers' focus policy 6 (a touch and the application's requestFocus both focus the field)
// is what the entry does; any other is refused loudly.
TEST(TokenEntryTest, FocusPolicySixIsPlayedAndAnyOtherRefused) {
    te::TokenEntry entry;
    auto const refused = [&entry] {
        for (wm::rillwork::detail::Refusal const& refusal : wm::rillwork::detail::refusals())
            if (refusal.owner == &entry && refusal.property == "focusPolicy") return true;
        return false;
    };
    entry.setFocusPolicy(6);
    EXPECT_FALSE(refused());
    entry.requestFocus();
    EXPECT_TRUE(entry.isFocused());
    entry.setFocusPolicy(2);
    EXPECT_TRUE(refused());
    entry.setFocusPolicy(te::TokenEntry::touchAndCodeFocus);
    EXPECT_FALSE(refused());
}

}  // namespace
