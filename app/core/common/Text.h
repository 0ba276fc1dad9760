#pragma once

#include <string>

// Unicode-aware case and white-space helpers for UTF-8 text.
namespace text {

std::string upper(const std::string& text);
std::string lower(const std::string& text);
std::string trimmed(const std::string& text);

} // namespace text
