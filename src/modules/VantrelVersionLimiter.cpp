#include "VantrelVersionLimiter.h"

#include "controls/RegisterNumbers.h"
#include "errors/LimitError.h"

namespace {
constexpr uint MAIN_LOW = 4101;
constexpr uint NETWORK_LOW = RegisterNumbers::NETWORK_SETTINGS;
constexpr uint NETWORK_HIGH = RegisterNumbers::UNLOCK_CODE;
} // namespace

const VantrelVersionLimiter::RegisterRange &VantrelVersionLimiter::currentRange() const
{
    if (_registerBlockCounter >= _registerLimits.size())
        throw LimitError();
    return _registerLimits[_registerBlockCounter];
}

uint VantrelVersionLimiter::GetLowRegisterAddr() const
{
    return currentRange().low;
}

uint VantrelVersionLimiter::GetHighRegisterAddr() const
{
    return currentRange().high;
}

uint VantrelVersionLimiter::GetCurrentIndexedRegister() const
{
    return currentRange().low + _blockCounter;
}

uint VantrelVersionLimiter::GetRegisterCount() const
{
    const RegisterRange &range = currentRange();
    const uint first = range.low + _blockCounter;
    return first + _blockSize > range.high ? range.high - first : _blockSize;
}

RegisterBlock VantrelVersionLimiter::GetNextRegisterBlock()
{
    // Step over used-up ranges; none of the plans has one.
    while (currentRange().low + _blockCounter >= currentRange().high) {
        ++_registerBlockCounter;
        _blockCounter = 0;
    }
    return {GetCurrentIndexedRegister(), GetRegisterCount()};
}

void VantrelVersionLimiter::IncrementBlockCounter()
{
    if (!AdvanceBlockCounter())
        throw LimitError();
}

bool VantrelVersionLimiter::AdvanceBlockCounter()
{
    if (_registerBlockCounter >= _registerLimits.size())
        return false;
    const RegisterRange &range = _registerLimits[_registerBlockCounter];
    if (range.low + _blockCounter + _blockSize >= range.high) {
        ++_registerBlockCounter;
        _blockCounter = 0;
        return _registerBlockCounter < _registerLimits.size();
    }
    _blockCounter += _blockSize;
    return true;
}

void VantrelVersionLimiter::ResetRegisterBlockCounter()
{
    _blockCounter = 0;
    _registerBlockCounter = 0;
}

VantrelVersionLimiter1758::VantrelVersionLimiter1758()
{
    _registerLimits = {{MAIN_LOW, 4384}, {NETWORK_LOW, NETWORK_HIGH}};
}

VantrelVersionLimiter1731::VantrelVersionLimiter1731()
{
    _registerLimits = {{MAIN_LOW, 4384}, {NETWORK_LOW, NETWORK_HIGH}};
}

VantrelVersionLimiter1609::VantrelVersionLimiter1609()
{
    _registerLimits = {{MAIN_LOW, 4373}, {NETWORK_LOW, NETWORK_HIGH}};
}

VantrelVersionLimiter1341::VantrelVersionLimiter1341()
{
    _registerLimits = {{MAIN_LOW, 4350}, {NETWORK_LOW, NETWORK_HIGH}};
}

VantrelVersionLimiter1339::VantrelVersionLimiter1339()
{
    _registerLimits = {{MAIN_LOW, 4350}, {NETWORK_LOW, NETWORK_HIGH}};
}

VantrelVersionLimiter1181::VantrelVersionLimiter1181()
{
    _registerLimits = {{MAIN_LOW, 4283}, {NETWORK_LOW, NETWORK_HIGH}};
}

std::unique_ptr<VantrelVersionLimiter> VantrelVersionLimiterFactory::Factory(uint appRevision)
{
    if (appRevision >= 1758)
        return std::make_unique<VantrelVersionLimiter1758>();
    if (appRevision >= 1731)
        return std::make_unique<VantrelVersionLimiter1731>();
    if (appRevision >= 1609)
        return std::make_unique<VantrelVersionLimiter1609>();
    if (appRevision >= 1341)
        return std::make_unique<VantrelVersionLimiter1341>();
    if (appRevision >= 1339)
        return std::make_unique<VantrelVersionLimiter1339>();
    return std::make_unique<VantrelVersionLimiter1181>();
}
