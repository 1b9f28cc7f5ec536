#pragma once
// The organization a player who always takes the first entry ends with: the
// flow tests' stand-in for the organization dialog.
#include <optional>

#include "frontend/campaign/flow/campaign_flow.h"
#include "frontend/campaign/org_picker.h"

namespace frontend::testing {

inline std::optional<OrganizationChoice> FirstOrganization(const OrgPickerFilter& filter) {
    OrganizationPicker picker(filter);
    if (!picker.FillTopLevel()) return std::nullopt;
    for (int step = 0; step < 6; ++step) {
        const OrganizationPicker::Ok ok = picker.Choose(0);
        if (ok == OrganizationPicker::Ok::kChosen)
            return OrganizationChoice{picker.unitName, picker.designation, picker.topDesignation};
        if (ok == OrganizationPicker::Ok::kNoLowerLevel) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace frontend::testing
