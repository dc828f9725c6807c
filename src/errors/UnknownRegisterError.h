#pragma once

#include <stdexcept>
#include <string>

// Raised when a read names a register that lies inside a cache region but has
// no decoding entry (for example the high word of a 32-bit value). No request
// list of the application names one; this is a programming error.
class UnknownRegisterError : public std::runtime_error
{
public:
    explicit UnknownRegisterError(unsigned int reg)
        : std::runtime_error("No decoding entry for register " + std::to_string(reg))
        , _register(reg)
    {
    }
    unsigned int registerNumber() const { return _register; }

private:
    unsigned int _register;
};
