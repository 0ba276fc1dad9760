#pragma once

#include <QString>

// The name a patient or a claim is shown, sorted and confirmed under: the stored name without
// the "Page 1[0]." prefixes that names taken from the form PDF carry, without dots before
// digits, trimmed of dots and spaces (only those: a leading tab stays). "Untitled" when nothing
// is left.
class PatientDisplayName final {
public:
    static QString clean(const QString& name);
};
