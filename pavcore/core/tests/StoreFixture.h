// An open master database with helpers that write users, PINs, contacts and invitations directly,
// so tests control exactly what the record classes find.
#ifndef PAV_CORE_TESTS_STOREFIXTURE_H
#define PAV_CORE_TESTS_STOREFIXTURE_H

#include "pavcore/core/tests/MasterDbFixture.h"
#include "runtime/json/Object.h"

#include <boost/filesystem/operations.hpp>

#include <initializer_list>
#include <string>

namespace pav::test {

using pav::testing::TempDir;

class StoreFixture : public MasterDbFixture {
protected:
    // The phone's own PIN.
    static constexpr char const* localPin = "0a0b0c0d";

    void SetUp() override {
        // Building the schema takes a while; every test starts from a copy of one fresh file.
        static TempDir templateDir;
        static std::string const templatePath = templateDir.file("template.db");
        if (!boost::filesystem::exists(templatePath)) {
            open();
            close();
            boost::filesystem::copy_file(m_path, templatePath);
        } else {
            boost::filesystem::copy_file(templatePath, m_path);
        }
        open();
        exec(std::string("update Profile set Pin = '") + localPin + "'");
        exec(std::string("insert into UserPins (UserId, Pin) values (0, '") + localPin + "')");
        exec("insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)");
    }

    db::MasterDb& database() { return *m_master; }

    // A user with the given identities (SQL literals, "null" for none) and PINs.
    long long addUser(std::string const& regId, std::initializer_list<char const*> pins = {},
                      std::string const& wmidEcoId = "null", std::string const& email = "null",
                      std::string const& nfcCookie = "null") {
        exec(
            "insert into Users (RegIdIdent, WmidEcoIdIdent, EmailIdent, NfcCookieIdent, ClientVersion, "
            "DisplayName, Nickname, EmailAddress, Jid, IsIgnored) values (" +
            regId + ", " + wmidEcoId + ", " + email + ", " + nfcCookie + ", 0, '', '', '', '', 0)");
        long long const id = number("select max(UserId) from Users");
        for (char const* pin : pins) addPin(id, pin);
        return id;
    }
    void addPin(long long userId, std::string const& pin) {
        exec("insert into UserPins (UserId, Pin) values (" + std::to_string(userId) + ", '" + pin + "')");
    }
    long long addContact(long long userId, long long categoryId = 1) {
        exec(
            "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
            "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
            "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
            "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) values (" +
            std::to_string(userId) + ", null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, " +
            std::to_string(categoryId) + ", 0, 0, 0, 0, 0)");
        return number("select max(ContactId) from Contacts");
    }
    long long addInvitation(long long userId, std::string const& pin, int cookie,
                            std::string const& wmidEcoId = "null") {
        exec(
            "insert into Invitations (UserId, Pin, Cookie, Direction, Status, InviteMethod, Subject, Greeting, "
            "Timestamp, DisplayName, SecurityQuestion, WmidEcoId, IsRead) values (" +
            std::to_string(userId) + ", " + (pin == "null" ? pin : "'" + pin + "'") + ", " + std::to_string(cookie) +
            ", 0, 1, 1, '', '', 0, '', '', " + wmidEcoId + ", 1)");
        return number("select max(InvitationId) from Invitations");
    }
    // A row with the given columns; every other required column gets 0 or '' (the schema's types decide).
    void insertRow(std::string const& table, std::string columns, std::string values) {
        orv::db::Statement info(m_master->m_database,
                                "select name, type, \"notnull\", pk from pragma_table_info('" + table + "')");
        orv::db::Executor executor(info);
        std::string const given = ", " + columns + ",";
        while (executor.nextRow()) {
            std::string const name = executor.getString();
            std::string const type = executor.getString();
            bool const required = executor.getBool();
            bool const key = executor.getBool();
            if (!required || key || given.find(", " + name + ",") != std::string::npos) continue;
            columns += ", " + name;
            values += type.find("int") != std::string::npos || type.find("real") != std::string::npos ? ", 0" : ", ''";
        }
        exec("insert into " + table + " (" + columns + ") values (" + values + ")");
    }
    void addChannel(long long id, std::string const& displayName) {
        insertRow("Channels", "ChannelId, DisplayName", std::to_string(id) + ", " + displayName);
    }
    long long count(std::string const& table, std::string const& where = "1") {
        return number("select count(*) from " + table + " where " + where);
    }
    std::string text(std::string const& sql) {
        orv::db::Statement statement(m_master->m_database, sql);
        orv::db::Executor executor(statement);
        return executor.requireRow().getString();
    }

    // One JSON element written by the record.
    template <typename Record>
    static std::string json(Record const& record) {
        std::string out;
        {
            orv::json::Object element(out);
            record.writeJson(element);
        }
        return out;
    }
};

}  // namespace pav::test

#endif
