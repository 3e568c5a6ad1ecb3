/*
 * Builds a recorded call's JSON in an order-keeping object, so key order follows the assignments;
 * null properties become {}.
 */
#include "engine/platform/ServiceCall.h"

namespace eng {

nlohmann::ordered_json ServiceCall::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["service"] = service;
    j["call"] = call;
    j["name"] = name;
    j["properties"] =
        properties.is_null() ? nlohmann::ordered_json::object() : nlohmann::ordered_json(properties);
    return j;
}

}  // namespace eng
