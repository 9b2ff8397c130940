#include "session_access.h"

namespace ocisim {

Server* attached_server(const Registry& handles, const ServiceContext& service) {
    auto* server = handles.find<Server>(service.server);
    return server != nullptr && server->attachment != 0 ? server : nullptr;
}

Session* active_session(const Registry& handles, const ServiceContext& service) {
    const Server* server = attached_server(handles, service);
    auto* session = handles.find<Session>(service.session);
    if (server == nullptr || session == nullptr || !session->begun ||
        session->attachment != server->attachment) {
        return nullptr;
    }
    return session;
}

std::string database_of(const Registry& handles, const ServiceContext& service) {
    const Server* server = attached_server(handles, service);
    return server != nullptr ? server->database : std::string{};
}

void begin(Session& session, ServiceContext& service, const Server& server, std::string account) {
    session.begun = true;
    session.account = std::move(account);
    session.database = server.database;
    session.attachment = server.attachment;
    service.session = &session;
}

}  // namespace ocisim
