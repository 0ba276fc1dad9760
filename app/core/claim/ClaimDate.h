#pragma once

#include "common/DateReader.h"

#include <QDate>

#include <string>

// A date box of a claim: its text as the claim-field bridge answers it ("03/07/2026", or the
// text as typed when it is no date) and what kind of date it is, so it is read by the one rule.
struct ClaimDate {
    std::string text;
    DateKind kind = DateKind::Event;

    // Invalid when the box is empty or holds no date.
    QDate date() const { return DateReader::read(text, kind); }
    bool empty() const { return text.empty(); }
};
