/*
 * Turns the `--db` text into an open store: a PostgreSQL URL or else a SQLite path, wrapped in
 * RankedStore when Redis is named beside PostgreSQL.
 */
#include "scores/ScoreStore.hpp"

#include "scores/PgScoreStore.hpp"
#include "scores/RankedStore.hpp"
#include "scores/ServerConfig.hpp"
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

std::unique_ptr<ScoreStore> openStore(const ServerConfig& config)
{
    if (!config.redis.empty() && isPostgresUrl(config.db)) {
        return std::make_unique<RankedStore>(
            std::make_unique<PgScoreStore>(config.db, config.dbConnections), config.redis,
            config.dbConnections, config.boards);
    }
    return openStore(config.db, config.dbConnections);
}

} // namespace scores
