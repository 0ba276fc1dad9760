#pragma once

// Shared pieces of the benchmarks: timing and claims shaped as the form saves them.

#include "common/Json.h"
#include "form/PdfFieldMap.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Benchmarks that draw (fonts, pages, widgets) run headless: the offscreen platform unless a
// platform or a display is given. Call before the application object is made.
inline void use_offscreen_platform_when_headless()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median of `runs` timings of `measured`; `before` (untimed) runs ahead of each one.
inline double median_ms(int runs, const std::function<void()>& measured, const std::function<void()>& before = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        const auto start = Clock::now();
        measured();
        times.push_back(ms_since(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline std::string numbered_id(const char* prefix, int n)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%012x", prefix, n);
    return buffer;
}

inline std::string patient_id(int n) { return numbered_id("template_", n); }
inline std::string claim_id(int n) { return numbered_id("record_", n); }

// The data map of claim n as the form saves it: every form id but the mailing-address block,
// plus the four header carrier inputs; check boxes "X" or empty.
inline Json form_claim_data(int n)
{
    Json data = Json::object();
    for (const auto& entry : PdfFieldMap::all()) {
        const std::string& id = entry.first;
        if (id.find("mailing_address") != std::string::npos)
            continue;
        const bool checkbox = std::string(entry.second.type) == "checkbox";
        data[id] = checkbox ? std::string((n + id.size()) % 3 == 0 ? "X" : "")
                            : "Value " + std::to_string(n % 997) + " for box " + id.substr(8, 20);
    }
    for (const char* id : {"page1_0_header_carrier_name", "page1_0_header_carrier_address",
                           "page1_0_header_carrier_city_state_zip", "page1_0_header_carrier_id"})
        data[id] = "Carrier " + std::to_string(n % 40);
    return data;
}

} // namespace bench
