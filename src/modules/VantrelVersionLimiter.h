#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// A block of consecutive registers read by one request.
struct RegisterBlock
{
    uint startAddress = 0; // one-based register number of the first word
    uint registerCount = 0;
};

// A poll plan: the register ranges a controller's firmware has, read in
// blocks of at most 100 registers, range after range. IncrementBlockCounter
// throws LimitError after the last block of a sweep; the plan then has no
// current block until ResetRegisterBlockCounter, and asking for one throws
// LimitError again. AdvanceBlockCounter moves the same way and tells the end
// by its result: the poll loop meets that end once a sweep, and a throw
// would cost more than the request itself.
class VantrelVersionLimiter
{
public:
    virtual ~VantrelVersionLimiter() = default;

    uint GetLowRegisterAddr() const;
    uint GetHighRegisterAddr() const;
    uint GetCurrentIndexedRegister() const;
    uint GetRegisterCount() const;
    RegisterBlock GetNextRegisterBlock();
    void IncrementBlockCounter();
    // False, without throwing, where IncrementBlockCounter throws.
    bool AdvanceBlockCounter();
    void ResetRegisterBlockCounter();

protected:
    // [low, high): low is the first register read, high the first one not.
    struct RegisterRange
    {
        uint low;
        uint high;
    };

    VantrelVersionLimiter() = default;

    uint _blockSize = 100;
    uint _blockCounter = 0;
    uint _registerBlockCounter = 0;
    std::vector<RegisterRange> _registerLimits;

private:
    const RegisterRange &currentRange() const;
};

class VantrelVersionLimiter1758 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1758();
};

class VantrelVersionLimiter1731 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1731();
};

class VantrelVersionLimiter1609 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1609();
};

class VantrelVersionLimiter1341 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1341();
};

class VantrelVersionLimiter1339 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1339();
};

class VantrelVersionLimiter1181 : public VantrelVersionLimiter
{
public:
    VantrelVersionLimiter1181();
};

class VantrelVersionLimiterFactory
{
public:
    // The plan for a firmware application revision (register 16387), standing
    // at its first block.
    static std::unique_ptr<VantrelVersionLimiter> Factory(uint appRevision);
};
