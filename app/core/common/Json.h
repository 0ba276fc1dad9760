#pragma once

#include <nlohmann/json.hpp>

// Stored records keep their key order and unknown members, so every record is an ordered map.
using Json = nlohmann::ordered_json;
