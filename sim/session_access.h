#pragma once

// What a service context is connected to, checked against the live handles
// each time: the caller may have freed or detached anything in between.

#include "simulator.h"

namespace ocisim {

Server* attached_server(const Registry& handles, const ServiceContext& service);

// The session set in the service context, if it was begun on the server's
// current attachment.
Session* active_session(const Registry& handles, const ServiceContext& service);

// The database a call on this service context concerns, for faults.
std::string database_of(const Registry& handles, const ServiceContext& service);

void begin(Session& session, ServiceContext& service, const Server& server, std::string account);

}  // namespace ocisim
