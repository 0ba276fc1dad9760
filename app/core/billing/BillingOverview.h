#pragma once

#include "common/Json.h"
#include "common/Money.h"

#include <QDateTime>

#include <array>
#include <string>
#include <vector>

class ClaimIndex;

// Every figure and row of the billing panel's dashboard, receivables, payments and denials
// pages, computed from the stored claims and postings in one pass. What each claim owes is the
// posting rule's (Ledger: patient side and insurance side), its bucket the ageing rule's (first
// date of service), summed in the same pass as the A/R table so the chart, the key figures and
// the table always agree, and agree with `veradesk-cli balance`.
class BillingOverview final {
public:
    struct Bucket {
        std::string label; // "Current", "31-60", "61-90", "91-120", "120+"
        int count = 0;
        Money amount;
        double percent = 0.0; // of the total receivables
    };
    struct Month {
        std::string label; // "Jan"
        Money amount;
        double percent = 0.0; // of the largest of the four months
    };
    struct ReceivableRow {
        std::string payer;
        std::array<Money, 5> buckets;
        Money total;
    };
    struct PaymentRow {
        std::string date; // YYYY-MM-DD as posted
        std::string check_number;
        std::string payer;
        std::string patient;
        std::string claim_number;
        std::string claim_id;
        Money billed;
        Money paid;
        Money adjustment;
    };
    struct DenialRow {
        std::size_t posting_index = 0; // in postings.json, to change the denial's status
        std::string claim_number;
        std::string patient;
        std::string service_date; // MM/DD/YYYY
        std::string payer;
        std::string code;
        Money amount;
        std::string status;
    };

    // now: TimeStamp::now().
    BillingOverview(const ClaimIndex& claims, const Json& postings, const QDateTime& now);

    Money total_ar() const { return m_total_ar; }
    Money collections_this_month() const { return m_collections_mtd; }
    int pending_claims() const { return m_pending_claims; }
    double denial_rate() const { return m_denial_rate; } // percent
    const std::array<Bucket, 5>& aging() const { return m_aging; }
    const std::array<Month, 4>& collections_trend() const { return m_trend; }
    const std::vector<ReceivableRow>& receivables() const { return m_receivables; }
    Money total_outstanding() const { return m_total_outstanding; }
    const std::vector<PaymentRow>& payments() const { return m_payments; }
    const std::vector<DenialRow>& denials() const { return m_denials; }

    // "2026-03-01..." -> "03/01/2026"; text that is not an ISO date is given back unchanged.
    static std::string display_date(const std::string& iso);

private:
    void read_postings(const ClaimIndex& claims, const Json& postings, const QDateTime& now);
    void build_receivables(const ClaimIndex& claims, const Json& postings, const QDateTime& now);

    Money m_total_ar;
    Money m_collections_mtd;
    int m_pending_claims = 0;
    double m_denial_rate = 0.0;
    std::array<Bucket, 5> m_aging;
    std::array<Month, 4> m_trend;
    std::vector<ReceivableRow> m_receivables;
    Money m_total_outstanding;
    std::vector<PaymentRow> m_payments;
    std::vector<DenialRow> m_denials;
};
