#pragma once

#include <string>
#include <string_view>
#include <vector>

// Unicode-aware case and white-space helpers for UTF-8 text.
namespace text {

std::string upper(const std::string& text);
std::string lower(const std::string& text);
std::string trimmed(const std::string& text);
// Without ASCII blanks, tabs and line breaks at either end; a view into the same text.
std::string_view trimmed_view(std::string_view text);
// The words of a line, split at blanks, tabs and line breaks.
std::vector<std::string> words(std::string_view text);

} // namespace text
