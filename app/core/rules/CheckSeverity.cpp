/*
 * Maps each check to the severity of its finding through one switch, with no state.
 */
#include "rules/CheckSeverity.h"

Severity severity_of(Check check)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a Check added without a severity.
    switch (check) {
    case Check::InsuranceType:
    case Check::RenderingNpiMissing:
    case Check::PointerMissing:
    case Check::ProcedureFormat:
    case Check::DiagnosisFormat:
    case Check::RepeatedDiagnosis:
    case Check::TotalMissing:
    case Check::SignatureMissing:
    case Check::TaxonomyMissing:
        return Severity::Warning;
    case Check::RequiredBox:
    case Check::ImpossibleDate:
    case Check::BirthInFuture:
    case Check::BirthAfterService:
    case Check::FutureService:
    case Check::ServiceDatesReversed:
    case Check::NotMoney:
    case Check::UnitsNotPositive:
    case Check::NpiMalformed:
    case Check::NpiCheckDigit:
    case Check::PointerToEmptyRow:
    case Check::TotalDiffers:
    case Check::TaxIdMissing:
    case Check::BillingProviderName:
    case Check::BillingProviderAddress:
    case Check::ZipMalformed:
    case Check::ProviderZipNotPlus4:
    case Check::OriginalReference:
    case Check::PayerId:
        return Severity::Error;
    }
    // Reached only by a value that no case lists; it counts as an Error, the stricter result,
    // rather than passing as a Warning.
    return Severity::Error;
}
