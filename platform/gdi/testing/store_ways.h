#pragma once
// Every way of storing pixels that this processor has, fastest first, for
// tests that draw the same with each.
#include <vector>

#include "platform/gdi/masked_stores.h"

namespace platform::gdi::testing {

inline const char* WayName(StoreWay way) {
    switch (way) {
    case StoreWay::Portable: return "portable";
    case StoreWay::Blended: return "blended";
    case StoreWay::Masked: return "masked";
    }
    return "?";
}

// Limits the way for the scope's life; the processor's best afterwards.
class StoreWayLimit {
public:
    explicit StoreWayLimit(StoreWay most) { LimitStoreWay(most); }
    ~StoreWayLimit() { LimitStoreWay(StoreWay::Masked); }
    StoreWayLimit(const StoreWayLimit&) = delete;
    StoreWayLimit& operator=(const StoreWayLimit&) = delete;
};

inline std::vector<StoreWay> AvailableStoreWays() {
    std::vector<StoreWay> ways;
    for (StoreWay way : {StoreWay::Masked, StoreWay::Blended, StoreWay::Portable}) {
        const StoreWayLimit limit(way);
        if (CurrentStoreWay() == way) ways.push_back(way);
    }
    return ways;
}

}  // namespace platform::gdi::testing
