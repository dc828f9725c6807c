#pragma once

#include <stdexcept>
#include <string>

// What the link throws to its callers: a request on a closed connection, a
// transport that refuses a frame, a descriptor whose transport does not
// exist. Callers show none of these texts; they compare them.
class ModbusError : public std::runtime_error
{
public:
    static constexpr const char *CONNECTION_CLOSED = "Connection Closed";
    static constexpr const char *UNKNOWN_CLASS = "Unknown Class";
    static constexpr const char *UNSUPPORTED_CLASS = "Unsupported Class";

    explicit ModbusError(const std::string &message)
        : std::runtime_error(message)
    {
    }
};
