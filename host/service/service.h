#pragma once

#include <optional>
#include <string>

#include "host/service/database.h"
#include "host/service/result.h"

struct ZelNode;

namespace service {

/// What travels with a request.
struct Envelope {
    std::string method;  ///< Such as "game.qm6_load".
    std::string cabinet;
    /// A resend has the token of the first send, and gets its reply.
    std::string token;
};

/// The online service over one file. One thread at a time.
class Service {
public:
    /// Throws DatabaseError.
    explicit Service(const std::string& hostPath) : m_database(hostPath) {}

    /// Runs a request as one transaction. The reply counts only when it succeeded.
    Result Answer(const Envelope& envelope, const ZelNode* request, ZelNode* reply);

    Database& GetDatabase() { return m_database; }
    /// Why the last request that wrote could not, when the cabinet's storage failed it, as "service.db: database or
    /// disk is full"; nothing once one could.
    const std::optional<std::string>& GetStorageFailure() const { return m_storageFailure; }

private:
    Database m_database;
    std::optional<std::string> m_storageFailure;
};

}  // namespace service
