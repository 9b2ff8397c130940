#include "terminal/client_check.h"

#include "db/oci_loader.h"

namespace terminal {

std::optional<std::string> UnusableClient() {
    if (db::InitializeOracleClient() == oci::OCI_SUCCESS) {
        return std::nullopt;
    }
    const db::OracleClient& client = db::TheOracleClient();
    if (!client.Loaded()) {
        return db::ClientUnavailableText(client.failure);
    }
    return db::InitializationFailure();
}

}  // namespace terminal
