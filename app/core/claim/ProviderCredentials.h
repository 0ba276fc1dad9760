#pragma once

#include <string_view>

// The words beside a provider's name that are not part of it: the title "DR", professional
// credentials ("MD", "PA-C", "LCSW", "FACP", ...) and generational suffixes ("JR", "III").
// Words are compared in upper case without dots and commas, so "M.D.," is "MD".
class ProviderCredentials final {
public:
    static bool is_title(std::string_view word);
    static bool is_credential(std::string_view word);
    static bool is_suffix(std::string_view word);
};
