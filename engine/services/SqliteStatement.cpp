/*
 * Wraps one prepared statement from compiling to finalising: the constructor prepares the SQL, the
 * chainable Bind calls fill its parameters, Step advances it and the column readers copy values
 * out of the current row. A statement that could not be prepared stays null, so binding to it does
 * nothing and Step answers SQLITE_ERROR. Failure texts of all statements go into one shared static
 * string, each replacing the last.
 */
#include "engine/services/SqliteStatement.h"

namespace engine {

std::string& SqliteStatement::FailureText() {
    static std::string text;
    return text;
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
        NoteFailure();
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::NoteFailure() const { FailureText() = db_ ? sqlite3_errmsg(db_) : "the store is not open"; }

SqliteStatement& SqliteStatement::Bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's string may be
    // gone before Step. SQLite numbers parameters from 1.
    if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int i, const std::string& bytes) {
    if (stmt_) sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int i, int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, i, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int i, double value) {
    if (stmt_) sqlite3_bind_double(stmt_, i, value);
    return *this;
}

int SqliteStatement::Step() {
    if (!stmt_) return SQLITE_ERROR;
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) NoteFailure();
    return rc;
}

std::string SqliteStatement::Text(int col) const {
    // The text is fetched before its size, since fetching may convert the value and change its
    // length. A NULL column becomes an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
}

std::string SqliteStatement::Blob(int col) const {
    const void* p = sqlite3_column_blob(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
}

}  // namespace engine
