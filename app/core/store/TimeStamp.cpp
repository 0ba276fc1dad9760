/*
 * Formats the system clock's current moment as local wall-clock text, building whole seconds with
 * strftime and appending the fraction separately.
 */
#include "store/TimeStamp.h"

#include <chrono>
#include <cstdio>
#include <ctime>

std::string TimeStamp::now_iso()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const long micros = long(std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[40];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    std::string text = buffer;
    // Zero-padded to six digits: 12 microseconds give ".000012", not ".12".
    if (micros != 0) {
        std::snprintf(buffer, sizeof buffer, ".%06ld", micros);
        text += buffer;
    }
    return text;
}
