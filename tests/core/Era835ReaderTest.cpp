/*
 * Feeds remittance texts to Era835Reader and compares the claim payments or the error that come
 * back. Whole files come from the fixtures folder, while single rules are tested with a few
 * segments that remittance() wraps in a valid envelope. Most tests call read_text; read_file is
 * used for what concerns the file itself, its size and its absence. A result holds either payments
 * or an error text, and the last test checks on damaged input that the reader still returns.
 */
#include "x12/Era835Reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <string>

namespace {

// The file is opened without text mode, so CRLF line ends reach the reader unchanged. ASSERT_TRUE
// cannot be used in a function that returns a value; a missing file is recorded as a failure and
// gives an empty text.
std::string fixture(const char* name)
{
    QFile file(QStringLiteral(VERADESK_FIXTURES "/era/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// One claim payment as a tab-separated line, to compare whole rows at once.
std::string row(const EraClaimPayment& p)
{
    // Fields are joined by '|' in a fixed order that the expected texts must follow. An empty
    // field still keeps its place: a claim without reasons shows "||", and one without a service
    // date ends in '|'. Remark codes are not part of the row.
    return p.claim_number + "|" + p.patient + "|" + p.billed.format_plain() + "|" + p.allowed.format_plain() + "|" +
           p.paid.format_plain() + "|" + p.adjustment_total.format_plain() + "|" + p.reason() + "|" + p.payer +
           "|" + p.check_number + "|" + p.payment_date + "|" + p.status_code + "|" + p.first_service_date;
}

std::vector<std::string> rows(const Era835Reader::Result& result)
{
    std::vector<std::string> out;
    for (const auto& p : result.payments)
        out.push_back(row(p));
    return out;
}

// The ISA segment has a fixed width, so the padding blanks count. Its last characters set the
// component separator ':' and the segment terminator '~' used by the bodies below.
const std::string kEnvelope = "ISA*00*          *00*          *ZZ*A              *ZZ*B              *260301*0930*^*"
                              "00501*000000001*0*T*:~GS*HP*A*B*20260301*0930*1*X*005010X221A1~ST*835*0001~";
// The segment count of 9 stays the same whatever the body holds, so these tests rely on the reader
// not comparing it with the real number.
const std::string kTrailer = "SE*9*0001~GE*1*1~IEA*1*000000001~";

std::string remittance(const std::string& body) { return kEnvelope + body + kTrailer; }

} // namespace

// Amounts in the rows follow one pattern: CO adjustments lower the allowed amount, others do not.
// OSKAR BRANDT is billed 100.00 and allowed 87.44, so CO-45 took 12.56; PR-3 took the other 30.00,
// which gives 42.56 adjusted and 57.44 paid. OA-23 on ACCT-5002 lowers the payment to 60.00 but
// leaves 80.00 allowed.
TEST(Era835Reader, ReadsEachLayoutOfTheFixtures)
{
    const struct {
        const char* file;
        std::vector<std::string> rows;
    } cases[] = {
        {"managed_care.835",
         {"ACCT-1001|HALVORSEN, MARIT|500.00|400.00|320.00|180.00|CO-45, PR-2, PR-3|NORTHWIND HEALTH PLAN|"
          "EFT20260301A|2026-02-28|1|2026-02-10",
          "ACCT-1002|OKAFOR, CHIDI|750.00|700.00|550.00|200.00|CO-45, CO-253, PR-1, PR-2|NORTHWIND HEALTH PLAN|"
          "EFT20260301A|2026-02-28|1|2026-02-12"}},
        {"crlf_denial.835",
         {"ACCT-2001|VANCE, ELOISE|1088.00|0.00|0.00|1088.00|CO-50|LAKESIDE MUTUAL|CHK448812|2026-03-05|4|"
          "2026-01-15",
          "ACCT-2002|BRANDT, OSKAR|100.00|87.44|57.44|42.56|PR-3, CO-45|LAKESIDE MUTUAL|CHK448812|2026-03-05|1|"
          "2026-01-20"}},
        {"plus_newline.835",
         {"ACCT-3001|MORROW, JUNE|2000.00|1500.00|1500.00|500.00|CO-45|GRANITE STATE HEALTH|EFT0905|2026-03-10|1|"
          "2026-02-01"}},
        {"no_envelope.835",
         {"ACCT-4001|Pike, Rosalind|200.00|150.00|150.00|50.00|CO-45|STATE EMPLOYEES PLAN|CHK7001|2026-01-15|1|"
          "2026-01-02"}},
        // Each transaction keeps its own payer, check and date: the payment's effective date
        // (BPR16), the production date (DTM*405) only without it.
        {"two_transactions.835",
         {"ACCT-5001|ADLER, RUTH|100.00|100.00|100.00|0.00||FIRST PAYER|CHK-A-100|2026-03-18|1|",
          "ACCT-5002|BECK, TOMAS|80.00|80.00|60.00|20.00|OA-23|SECOND PAYER|CHK-B-200|2026-03-19|2|"}},
        {"v4010.835",
         {"ACCT-6001|QUINN, HAROLD|120.00|100.00|90.00|30.00|CO-45, PR-2|HERITAGE INSURANCE|CHK4010|2026-01-01|1|"
          "2025-12-15"}},
        {"reversal.835",
         {"ACCT-1001|HALVORSEN, MARIT|-500.00|-400.00|-320.00|-100.00|CO-45|NORTHWIND HEALTH PLAN|EFT0600|"
          "2026-04-01|22|",
          "ACCT-1001|HALVORSEN, MARIT|500.00|400.00|340.00|100.00|CO-45|NORTHWIND HEALTH PLAN|EFT0600|2026-04-01|1|"}},
    };
    for (const auto& c : cases) {
        const auto result = Era835Reader::read_text(fixture(c.file));
        EXPECT_TRUE(result.ok()) << c.file << ": " << result.error;
        // Comparing the whole list also catches a missing, extra or reordered claim.
        EXPECT_EQ(rows(result), c.rows) << c.file;
    }
}

TEST(Era835Reader, CountsEveryAdjustmentOfACasSegment)
{
    // After the group code, a CAS segment repeats reason, amount and quantity, up to six times.
    // The empty quantity after 97*5 must keep its place, or 253 would be read as a quantity. CO
    // adds up to 10+5+1 and six times 1, which is 22; PR adds 20, so the total is 42.00 and the
    // allowed amount 100-22 = 78.00. Charge, payment and adjustments of X1 do not balance, and the
    // reader accepts that. X2 has no CAS and must not inherit anything from X1.
    const auto result = Era835Reader::read_text(remittance(
        "CLP*X1*1*100*10~CAS*CO*45*10*1*97*5**253*1~CAS*CO*1*1*0*2*1*0*3*1*0*4*1*0*5*1*0*6*1~CAS*PR*2*20~"
        "CLP*X2*1*50*50~"));
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.payments.size(), 2u);
    EXPECT_EQ(result.payments[0].adjustment_total.cents(), 4200);
    EXPECT_EQ(result.payments[0].reason(), "CO-45, CO-97, CO-253, CO-1, CO-2, CO-3, CO-4, CO-5, CO-6, PR-2");
    EXPECT_EQ(result.payments[0].allowed.cents(), 10000 - 2200);
    EXPECT_EQ(result.payments[1].adjustment_total.cents(), 0);
}

// Remark codes come from the claim's MOA (or MIA) and its lines' LQ*HE, each once; LQ of another
// qualifier is no remark code.
TEST(Era835Reader, RemarkCodesOfTheClaimAndItsLinesAreKept)
{
    // The codes keep the order in which they first appear: MA130 and N286 from MOA, then M51 from
    // the line. The second N286 is dropped, and R2 starts with an empty list.
    const auto result = Era835Reader::read_text(remittance(
        "CLP*R1*4*100*0~CAS*CO*16*100~MOA***MA130*N286~SVC*HC:99213*100*0~LQ*HE*M51~LQ*RX*N999~LQ*HE*N286~"
        "CLP*R2*1*50*50~"));
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.payments.size(), 2u);
    EXPECT_EQ(result.payments[0].remark_codes, (std::vector<std::string>{"MA130", "N286", "M51"}));
    EXPECT_TRUE(result.payments[1].remark_codes.empty());
}

TEST(Era835Reader, NamesThatAreNotUtf8AreReadAsLatin1)
{
    // The choice is made for each text, not for the whole file: the payer and the first patient
    // are converted while the second patient is kept. A lone C9 byte followed by a letter is not
    // valid UTF-8, so it is read as Latin-1 and becomes C3 89. The literals are split because a
    // hex escape would otherwise swallow the D or E that follows.
    const auto result = Era835Reader::read_text(
        remittance("N1*PR*CAISSE M\xC9" "DICALE~CLP*A*1*1*1~NM1*QC*1*VALL\xC9" "E*JOS\xC9~CLP*B*1*1*1~NM1*QC*1*M\xC3\xBC"
                   "LLER*ANNA~"));
    ASSERT_EQ(result.payments.size(), 2u);
    EXPECT_EQ(result.payments[0].patient, "VALL\xC3\x89" "E, JOS\xC3\x89");
    EXPECT_EQ(result.payments[0].payer, "CAISSE M\xC3\x89" "DICALE");
    EXPECT_EQ(result.payments[1].patient, "M\xC3\xBC" "LLER, ANNA"); // already UTF-8: kept
}

TEST(Era835Reader, PaymentDateNeedsAWholeDate)
{
    // The century of a six-digit date is not guessed: the payment is kept and its date shows as
    // N/A.
    const auto six = Era835Reader::read_text(remittance("DTM*405*250315~CLP*A*1*1*1~"));
    ASSERT_EQ(six.payments.size(), 1u);
    EXPECT_EQ(six.payments[0].display_date(), "N/A");
    const auto eight = Era835Reader::read_text(remittance("DTM*405*20250315~CLP*A*1*1*1~"));
    ASSERT_EQ(eight.payments.size(), 1u);
    EXPECT_EQ(eight.payments[0].display_date(), "03/15/2025");
}

TEST(Era835Reader, MalformedClaimsFailTheWholeFile)
{
    // Each text breaks one rule, and the message names the claim where there is one. In the fourth
    // CAS case, reason 97 has no amount, so the error quotes an empty text. A missing SE means the
    // file was cut off, even if the claims before it look complete.
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {remittance("CLP*A*1*abc*1~"), "The charge (CLP03) of claim A is not an amount: \"abc\""},
        {remittance("CLP*A*1*1,2*1~"), "not an amount: \"1,2\""},
        {remittance("CLP*A*1*10*5~CAS*CO*45*x~"), "The adjustment CO-45 of claim A is not an amount"},
        {remittance("CLP*A*1*10*5~CAS*CO*45*5*1*97~"), "The adjustment CO-97 of claim A is not an amount: \"\""},
        {remittance("CLP*A*1*10~"), "A CLP segment lacks"},
        {remittance("CLP*A*1*10*5~CAS*CO~"), "A CAS segment of claim A lacks"},
        {remittance("CLP*A*1*10*5~SVC*HC:1*~"), "The line charge (SVC02) of claim A"},
        {kEnvelope + "CLP*A*1*10*5~CAS*CO*45*5", "no SE segment"},
        {kEnvelope.substr(0, 60), "The ISA segment is incomplete"},
        {"ISA*00*          *00*          *ZZ*A              *ZZ*B              *260301*0930*U*00306*000000001*0*T*:~"
         "GS*HP*A*B*20260301*0930*1*X*003060~ST*835*1~CLP*A*1*1*1~SE*3*1~",
         "version 00306 (ISA12); only 005010 and 004010"},
    };
    for (const auto& c : cases) {
        const auto result = Era835Reader::read_text(c.text);
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        // Rows read before the fault are not handed out, so nobody can post half a file.
        EXPECT_TRUE(result.payments.empty());
    }
}

TEST(Era835Reader, TextsWithoutClaimPaymentsGiveNone)
{
    // The length is given because the text starts with a NUL byte, at which a plain literal would
    // end.
    const std::string garbage("\x00\xff\x13ISA-not really", 16);
    // The last text has a well-formed CLP, but inside an 837 transaction; only an 835 yields
    // payments. Whether the reader also sets an error is left open here.
    for (const std::string& text : {std::string("Dear billing office,\nplease find enclosed..."), garbage,
                                    std::string(), remittance("BPR*I*0*C*NON~TRN*1*X*1~"),
                                    std::string("ST*837*0001*005010X222A1~CLP*A*1*1*1~SE*3*0001~")}) {
        const auto result = Era835Reader::read_text(text);
        EXPECT_TRUE(result.payments.empty()) << text;
    }
}

TEST(Era835Reader, RefusesAFileTooLargeToBeARemittanceBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.835"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused.
    ASSERT_TRUE(file.resize(Era835Reader::kMaxFileBytes + 1)); // sparse: costs no disk
    file.close();
    const auto result = Era835Reader::read_file(path);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("at most 64 MB"), std::string::npos) << result.error;
    EXPECT_FALSE(Era835Reader::read_file(dir.filePath(QStringLiteral("absent.835"))).ok());
}

// Mutated fixtures: truncated at every length, bytes changed, separators and line breaks put in
// at random. The reader must answer (rows or an error), never crash or hang.
TEST(Era835Reader, FuzzedFixturesNeverCrash)
{
    // A fixed seed, used without a distribution class, gives the same edits on every run, so a
    // failure can be repeated.
    std::mt19937 random(835);
    // Separators, digits, letters of segment names and the UTF-8 byte order mark, so that edits
    // often hit the structure and not just the values.
    static const char kNoise[] = "*~:^|+>\r\n-.0123456789CLPCASNM1QCSVCAMTB6ISASTSE\xef\xbb\xbf";
    const std::string noise(kNoise, sizeof kNoise); // with the closing NUL byte
    int answered = 0;
    for (const char* name : {"managed_care.835", "crlf_denial.835", "plus_newline.835", "no_envelope.835",
                             "two_transactions.835", "v4010.835", "reversal.835"}) {
        const std::string original = fixture(name);
        // Runs from the empty text up to and including the whole file.
        for (std::size_t cut = 0; cut <= original.size(); ++cut) {
            const auto result = Era835Reader::read_text(original.substr(0, cut));
            answered += result.ok() || !result.error.empty();
        }
        for (int round = 0; round < 3000; ++round) {
            std::string text = original;
            const int edits = 1 + int(random() % 8);
            // Erasing can empty the text; the check stops before random() % 0, which is undefined.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                const char c = noise[random() % noise.size()];
                switch (random() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + long(at), c); break;
                // Removes 1 to 12 characters; erase() stops at the end of the text if fewer are
                // left.
                default: text.erase(at, 1 + random() % 12); break;
                }
            }
            const auto result = Era835Reader::read_text(text);
            // However damaged the text, a payment must not come back without its claim number.
            for (const auto& p : result.payments)
                EXPECT_FALSE(p.claim_number.empty());
            answered += 1;
        }
    }
    // The edited texts alone add exactly 7 * 3000 = 21000, so the total is larger only if cut
    // texts were answered too. The 7 is the number of fixtures in the loop and has to change with
    // it.
    EXPECT_GT(answered, 7 * 3000);
}
