// Master database files at a given schema version, built with the plain SQLite library the
// way the database layer runs the version scripts (one batch each).
#ifndef PAV_CORE_TESTS_MASTERSCHEMAFILES_H
#define PAV_CORE_TESTS_MASTERSCHEMAFILES_H

#include "pavcore/core/db/masterSchema.h"
#include "pavcore/core/tests/SqliteFile.h"

#include <string>

namespace pav::test {

inline void applyScripts(SqliteFile& file, int from, int to) {
    for (int version = from + 1; version <= to; ++version) {
        file.exec(db::masterSchema::scripts[version]);
    }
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
