#pragma once

// How much each check of a claim weighs, in one table for the scrubber, the payer edits and the
// export gate: an error is what a clearinghouse or payer rejects (the gate holds such a claim
// back, and the scrubber says so first); a warning asks the user to look.
enum class Check {
    // The form's boxes
    RequiredBox,          // a box every claim must fill (patient, insured ID, diagnosis, ...)
    InsuranceType,        // Box 1 left unticked
    ImpossibleDate,       // a date that is no day of the calendar or cannot be read
    BirthInFuture,        // Box 3 after today
    BirthAfterService,    // Box 3 after a date of service
    FutureService,        // a date of service after today
    ServiceDatesReversed, // Box 24A "to" before "from"
    NotMoney,             // Box 24F or 28 is no amount
    UnitsNotPositive,     // Box 24G is no positive number
    NpiMalformed,         // not ten digits
    NpiCheckDigit,        // ten digits, wrong check digit
    RenderingNpiMissing,  // Box 24J empty
    PointerMissing,       // Box 24E empty
    PointerToEmptyRow,    // Box 24E names an empty (or no) Box 21 row
    ProcedureFormat,      // Box 24D neither five digits nor a letter and four digits
    DiagnosisFormat,      // Box 21 does not read as ICD-10
    RepeatedDiagnosis,    // the same code twice in Box 21
    TotalMissing,         // Box 28 empty
    TotalDiffers,         // Box 28 against the sum of the lines
    SignatureMissing,     // Box 12 empty
    TaxonomyMissing,      // Box 33b empty
    TaxIdMissing,         // Box 25 empty
    BillingProviderName,  // Box 33 first line empty
    BillingProviderAddress, // Box 33 street or city/state/ZIP empty
    ZipMalformed,         // a ZIP that is not 5 or 9 digits
    ProviderZipNotPlus4,  // Box 32/33 ZIP of 5 digits: the 837P provider loops take ZIP+4 only
    OriginalReference,    // Box 22 replacement or void (7, 8) without the original claim's number
    PayerId,              // the carrier block has no payer ID
};

enum class Severity { Error, Warning };

Severity severity_of(Check check);
