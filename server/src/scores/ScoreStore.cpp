/*
 * Picks the storage backend from the form of the --db text: either PostgreSQL URL scheme opens the
 * PostgreSQL store, any other text is a SQLite path.
 */
#include "scores/ScoreStore.hpp"

#include "scores/PgScoreStore.hpp"
#include "scores/SqliteScoreStore.hpp"

namespace scores {

bool isPostgresUrl(const std::string& db)
{
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

std::unique_ptr<ScoreStore> openStore(const std::string& db, int connections)
{
    if (isPostgresUrl(db)) {
        return std::make_unique<PgScoreStore>(db, connections);
    }
    return std::make_unique<SqliteScoreStore>(db, connections);
}

} // namespace scores
