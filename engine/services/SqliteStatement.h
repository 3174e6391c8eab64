#pragma once
// One prepared SQLite statement of the game-services store; every value goes in through a bound
// parameter, never into the SQL text. A failure keeps SQLite's own words (FailureText) the moment
// it happens, since any later call (a rollback, finalising another statement) resets the
// connection's message to "not an error".
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace engine {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The latest failure's text; empty when nothing failed since it was last cleared.
    static std::string& FailureText();

    bool ok() const { return stmt_ != nullptr; }
    SqliteStatement& Bind(int i, const std::string& text);
    SqliteStatement& BindBlob(int i, const std::string& bytes);
    SqliteStatement& Bind(int i, int64_t value);
    SqliteStatement& Bind(int i, double value);
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step();
    bool Run() { return Step() == SQLITE_DONE; }
    std::string Text(int col) const;
    std::string Blob(int col) const;
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }

private:
    void NoteFailure() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace engine
