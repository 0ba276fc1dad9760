#pragma once

#include <string>
#include <vector>

// What a 277CA claim acknowledgement (005010X214) says about the claims of our 837 files.

// One STC: the status of a batch, a provider, a claim or a service line.
struct ClaimAckStatus {
    std::string category; // STC01-1: A1/A2 received or accepted; A3, A4, A6, A7, A8 rejected
    std::string code;     // STC01-2: the claim status code ("562")
    std::string entity;   // STC01-3: the entity the status is about ("85" billing provider)
    std::string date;     // STC02 CCYYMMDD
    std::string action;   // STC03: WQ accepted, U rejected
    std::string amount;   // STC04: the charge the status covers
    std::string text;     // STC12: free-form message
    // STC10 and STC11: further category:code:entity composites of the same status.
    std::vector<std::string> more;

    bool rejected() const
    {
        return category == "A3" || category == "A4" || category == "A5" || category == "A6" || category == "A7" ||
               category == "A8";
    }
    bool accepted_into_adjudication() const { return category == "A2"; }
};

// 2220D: one service line.
struct ServiceLineAck {
    std::string procedure;    // SVC01-2
    std::string charge;       // SVC02
    std::string line_control; // REF*FJ: our REF*6R
    std::string service_date; // DTP*472
    std::vector<ClaimAckStatus> statuses;
};

// 2200D: one claim.
struct ClaimAckEntry {
    std::string claim_number;         // TRN02: our CLM01
    std::string payer_claim_number;   // REF*1K
    std::string clearinghouse_trace;  // REF*D9
    std::string patient;              // NM1*QC "LAST, FIRST"
    std::vector<ClaimAckStatus> statuses;
    std::vector<ServiceLineAck> lines;
    // Statuses of the billing provider level (2200C) above the claim, which apply to it too.
    std::vector<ClaimAckStatus> provider_statuses;
};

// 2000B/2200B: one of our files as the information receiver's batch.
struct ReceiverAck {
    std::string trace; // 2200B TRN02: our BHT03
    std::vector<ClaimAckStatus> statuses;
    std::vector<ClaimAckEntry> claims;
};

struct ClaimAcknowledgement {
    std::string sender;       // ISA06: who sent the acknowledgement
    std::string receiver;     // ISA08 (else GS03): us
    std::string control;      // ISA13 of the acknowledgement
    std::string source_name;  // 2100A NM103
    std::string source_role;  // 2100A NM101: "AY" clearinghouse, "PR" payer
    std::vector<ReceiverAck> receivers;
};
