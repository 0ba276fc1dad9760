/*
 * Recognises claims marked as templates and filters them out of a list, copying only when one is
 * found.
 */
#include "claim/TemplateRule.h"

bool TemplateRule::is_template(const Json& claim)
{
    if (!claim.is_object())
        return false;
    const auto found = claim.find("is_template");
    if (found == claim.end())
        return false;
    // Written as true by the form; an imported store may carry the text "true".
    return (found->is_boolean() && found->get<bool>()) ||
           (found->is_string() && found->get_ref<const std::string&>() == "true");
}

// The answer refers to `claims` or `kept`, so both must outlive its use. A value that is not an
// array comes back unchanged.
const Json& TemplateRule::claims_only(const Json& claims, Json& kept)
{
    if (!claims.is_array())
        return claims;
    bool any = false;
    for (const Json& claim : claims)
        if (is_template(claim)) {
            any = true;
            break;
        }
    if (!any)
        return claims;
    kept = Json::array();
    for (const Json& claim : claims)
        if (!is_template(claim))
            kept.push_back(claim);
    return kept;
}
