#pragma once

#include <stdexcept>

// The end of a poll plan's sweep: not a fault. The poll loop catches it and
// starts the plan over.
class LimitError : public std::runtime_error
{
public:
    static constexpr const char *LIMIT_ERROR = "LIMIT_ERROR";

    LimitError()
        : std::runtime_error(LIMIT_ERROR)
    {
    }
};
