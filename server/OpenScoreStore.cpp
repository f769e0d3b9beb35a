/*
 * Chooses the score store by the prefix of the database string, with SQLite for whatever is not a
 * PostgreSQL URL.
 */
#include <stdexcept>

#include "server/ScoreStore.h"
#include "server/SqliteScoreStore.h"
#if defined(HEXFALL_SERVER_POSTGRES)
#include "server/PostgresScoreStore.h"
#endif

namespace hexfall::server {

std::unique_ptr<ScoreStore> OpenScoreStore(const std::string& database) {
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
#if defined(HEXFALL_SERVER_POSTGRES)
        return std::make_unique<PostgresScoreStore>(database);
#else
        // Falling through instead would hand the URL to SQLite.
        throw std::runtime_error("this server was built without PostgreSQL");
#endif
    }
    return std::make_unique<SqliteScoreStore>(database);
}

}  // namespace hexfall::server
