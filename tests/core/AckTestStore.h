/*
 * Builds claims from a saved form, keeps them in a temporary folder and sends chosen ones through
 * the export gate into the submission log. The Store constructor writes claims.json, export_batch
 * reads it back and saves a numbered batch file, and tests reach the results through dir() and
 * path(). saved() and error() describe the latest export only. The folder is deleted with the
 * Store, so it must outlive every command run on it.
 */
#pragma once

// A small data folder whose claims went out in exported batches, for the acknowledgement tests:
// three claims with the accounts ACCT-1001 to ACCT-1003, exported by the same call the export
// dialog and export837 make, as sender VERA123 to receiver CLEARX.

#include "StoreTestSupport.h"
#include "billing/SubmissionLog.h"
#include "rules/ExportGate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace ack_test {

inline Json form_claim(const std::string& patient, const std::string& account)
{
    Json data = store_test::read_json(QStringLiteral(VERADESK_FIXTURES "/claim_form_saved.json"));
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = patient;
    data["page1_0_26_patient_s_account_no"] = account;
    // The last digit is a valid NPI check digit: the Luhn sum of the first nine is 34, the fixed
    // prefix adds 24, and 58 needs 2 to reach 60.
    data["page1_0_33a_npi"] = "1093817462";
    return data;
}

// Counts from 1: n = 2 gives record_2, template_2, BRAVO, BEN and ACCT-1002. From 4 on the
// patients repeat, while ids and accounts stay distinct.
inline Json stored_claim(int n)
{
    static const char* patients[] = {"ALPHA, ANN", "BRAVO, BEN", "CHARLIE, CAT"};
    const std::string id = "record_" + std::to_string(n);
    return Json{{"id", id},
                {"templateId", "template_" + std::to_string(n)},
                {"name", patients[(n - 1) % 3]},
                {"data", form_claim(patients[(n - 1) % 3], "ACCT-100" + std::to_string(n))},
                {"createdAt", "2026-03-01T09:00:00"}};
}

inline QString fixture(const char* name) { return QStringLiteral(VERADESK_FIXTURES "/ack/") + QLatin1String(name); }

inline std::string fixture_text(const char* name) { return store_test::read_file(fixture(name)).toStdString(); }

class Store {
public:
    Store()
    {
        Json claims = Json::array();
        for (int n = 1; n <= 3; ++n)
            claims.push_back(stored_claim(n));
        store_test::write_file(path("claims.json"), QByteArray::fromStdString(claims.dump(2)));
    }
    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Exports the stored claims with these ids as the next batch; answers the file's text.
    std::string export_batch(const std::vector<int>& claims, const char* sender = "VERA123")
    {
        const Json all = store_test::read_json(path("claims.json"));
        Json records = Json::array();
        // Claim n sits at position n - 1, which holds while claims.json keeps the constructor's
        // order; n must lie between 1 and the list's size.
        for (int n : claims)
            records.push_back(all[std::size_t(n - 1)]);
        const Json identities{{"sender_id", sender}, {"receiver_id", "CLEARX"}, {"receiver_name", "ACME CLEARING"}};
        ExportGate::Options forced;
        forced.force = true;
        const ExportGate::Decision batch = ExportGate::decide(ExportGate::offers_of(records), all, identities, forced);
        std::vector<std::string> ids;
        // The logged ids come from the gate's marks, not from the claims asked for.
        for (const auto& mark : batch.marks)
            ids.push_back(mark.first);
        std::string edi = batch.edi;
        QString error;
        // The counter rises before the name is made, so the first file is batch_1.edi, and a
        // failed save still uses up its number.
        const QString file = path(QStringLiteral("batch_%1.edi").arg(++m_exports));
        // A failed save does not stop the function, which returns the text either way; a test that
        // depends on the log must check saved().
        m_saved = SubmissionLog::save_batch_file(dir(), file, edi, ids, &error);
        m_error = error;
        return edi;
    }
    bool saved() const { return m_saved; }
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    int m_exports = 0;
    bool m_saved = false;
    QString m_error;
};

} // namespace ack_test
