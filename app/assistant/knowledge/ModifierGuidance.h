#pragma once

#include <vector>

// Usage guidance for one modifier: when to append it, and optionally a worked example and a
// payer caveat (nullptr when there is none).
struct ModifierGuidance {
    const char* code;
    const char* usage;
    const char* example;
    const char* note;
};

const std::vector<ModifierGuidance>& modifier_guidance();
