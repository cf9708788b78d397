// Master database files at a given schema version, built with the plain SQLite library the
// way the database layer runs the version scripts (one batch each).
#ifndef PAV_CORE_TESTS_MASTERSCHEMAFILES_H
#define PAV_CORE_TESTS_MASTERSCHEMAFILES_H

#include "pavcore/core/db/masterSchema.h"
#include "pavcore/core/tests/SqliteFile.h"

#include <openssl/sha.h>

#include <cstdio>
#include <string>

namespace pav::test {

inline void applyScripts(SqliteFile& file, int from, int to) {
    for (int version = from + 1; version <= to; ++version) {
        file.exec(db::masterSchema::scripts[version]);
    }
}

// The stored hash of a version: SHA-1 over the texts of scripts 1 to version, as hex.
inline std::string schemaHash(int version) {
    std::string all;
    for (int i = 1; i <= version; ++i) all += db::masterSchema::scripts[i];
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<unsigned char const*>(all.data()), all.size(), digest);
    char hex[2 * SHA_DIGEST_LENGTH + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

// A file at the version as the database layer made one before it built new files in memory: its
// hash table with the empty version's hash, every script on the file a statement at a time, then
// the version's hash.
inline void applyScriptsWithHash(SqliteFile& file, int to) {
    file.exec("create table _schema_ (hash text not null); insert into _schema_ (hash) values ('" + schemaHash(0) +
              "');");
    applyScripts(file, 0, to);
    file.exec("update _schema_ set hash = '" + schemaHash(to) + "';");
}

// Every table, column, index (with its columns and collations), reference and trigger.
inline std::string schemaDump(SqliteFile& file) {
    std::string dump;
    dump += file.query(
        "select m.name, p.cid, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk from sqlite_master m"
        " join pragma_table_info(m.name) p where m.type = 'table' order by m.name, p.cid");
    dump += file.query(
        "select m.name, il.name, il.\"unique\", il.origin, il.partial from sqlite_master m"
        " join pragma_index_list(m.name) il where m.type = 'table' order by m.name, il.name");
    dump += file.query(
        "select m.name, il.name, ix.seqno, ix.name, ix.\"desc\", ix.coll from sqlite_master m"
        " join pragma_index_list(m.name) il join pragma_index_xinfo(il.name) ix"
        " where m.type = 'table' and ix.key = 1 order by m.name, il.name, ix.seqno");
    dump += file.query(
        "select m.name, f.id, f.seq, f.\"table\", f.\"from\", f.\"to\", f.on_update, f.on_delete, f.match"
        " from sqlite_master m join pragma_foreign_key_list(m.name) f where m.type = 'table'"
        " order by m.name, f.id, f.seq");
    dump += file.query("select name, tbl_name, sql from sqlite_master where type = 'trigger' order by name");
    return dump;
}

}  // namespace pav::test

#endif
