#pragma once

#include "common/Json.h"

// A claim saved with "Save as Template" (`is_template: true`) is a pattern for new claims, not a
// claim: it owes nothing, is never sent, never matched to a remittance and never counted. Every
// figure, count, report, answer, export batch and match asks this rule.
class TemplateRule final {
public:
    static bool is_template(const Json& claim);
    // A stored claim that counts: an object that is not a template.
    static bool is_claim(const Json& claim) { return claim.is_object() && !is_template(claim); }
    // The claim list without its templates. Answers `claims` itself when it holds none (the
    // usual case: no copy); otherwise fills `kept` and answers it.
    static const Json& claims_only(const Json& claims, Json& kept);
};
