#include "terminal/fleet/client_check.h"

#include "db/oci_loader.h"

namespace terminal {

std::optional<std::string> UnusableClient() {
    db::InitializeOracleClient();
    const db::OracleClient& client = db::TheOracleClient();
    if (!client.Loaded()) {
        return db::ClientUnavailableText(client.failure);
    }
    const std::string failure = db::InitializationFailure();
    if (!failure.empty()) {
        return failure;
    }
    return std::nullopt;
}

}  // namespace terminal
