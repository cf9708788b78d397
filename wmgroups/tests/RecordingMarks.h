// Unread marks kept in the phone's database, each call also noted as one line of text.
#ifndef TUQ_TESTS_RECORDINGMARKS_H
#define TUQ_TESTS_RECORDINGMARKS_H

#include "wmgroups/core/StoredUnreadMarks.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"

#include <string>
#include <vector>

namespace tuq::test {

class RecordingMarks final : public core::UnreadMarks {
public:
    explicit RecordingMarks(database::DatabaseManager& database) : m_stored(database) {}

    bool addListItemSplat(data::Group const& group, data::GroupTaskItem const& item, std::uint64_t time) override {
        calls.push_back("addListItemSplat " + item.listUri + "/" + item.itemId);
        return m_stored.addListItemSplat(group, item, time);
    }
    bool addListCommentSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time) override {
        calls.push_back("addListCommentSplat " + list.uri());
        return m_stored.addListCommentSplat(group, list, time);
    }
    bool clearListSplat(data::Group const& group, data::GroupTaskList const& list) override {
        calls.push_back("clearListSplat " + list.uri());
        return m_stored.clearListSplat(group, list);
    }
    bool clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list) override {
        calls.push_back("clearListCommentsSplat " + list.uri());
        return m_stored.clearListCommentsSplat(group, list);
    }
    bool clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item) override {
        calls.push_back("clearListItemSplat " + item.listUri + "/" + item.itemId);
        return m_stored.clearListItemSplat(group, item);
    }
    bool setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) override {
        return m_stored.setGlobalSplat(key, count);
    }
    std::int32_t getGlobalSplatCount(std::string const& key) override { return m_stored.getGlobalSplatCount(key); }
    bool decrementGlobalSplatCount(std::string const& key, std::int32_t count) override {
        return m_stored.decrementGlobalSplatCount(key, count);
    }
    bool removeGlobalSplat(std::string const& key) override { return m_stored.removeGlobalSplat(key); }

    std::vector<std::string> calls;

private:
    core::StoredUnreadMarks m_stored;
};

}  // namespace tuq::test

#endif
