/*
 * Pulls box numbers, billing codes, patient names and search words out of one chat message with
 * regular expressions. The code finders share one path: pattern() builds an expression,
 * first_capture() runs it, and a null string tells the caller, or the next pattern in line, that
 * nothing matched. Where several patterns are listed, their order ranks them, so an earlier
 * pattern wins even if a later one would match nearer the start of the text. The search-term
 * extractors work the other way round: strip_question() deletes the question wording and they
 * answer what is left.
 */
#include "assistant/routing/MessageText.h"

#include <QRegularExpression>

#include <initializer_list>

namespace message_text {
namespace {

// The text is read as Latin-1, so a character beyond that set has to be written as an escape for
// the expression engine, as the curly quotes in extract_patient_name are.
QRegularExpression pattern(const char* text, bool ignore_case = false)
{
    return QRegularExpression(QString::fromLatin1(text), ignore_case ? QRegularExpression::CaseInsensitiveOption
                                                                     : QRegularExpression::NoPatternOption);
}

// Answers group 1, so a pattern used here must capture the wanted text in its first group. Callers
// test isNull() to tell that nothing matched.
QString first_capture(const QRegularExpression& expression, const QString& text)
{
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Words that ask rather than say what is sought: left out of every search.
bool is_question_word(const QString& word)
{
    // Compared whole and case-sensitively, so a word must arrive lower-cased and without
    // punctuation at its ends.
    static const QStringList words = {
        "what", "what's", "whats", "which", "where", "who", "how", "is", "are", "was", "the", "a", "an", "for",
        "of", "to", "me", "my", "please", "do", "does", "did", "i", "you", "can", "could", "would", "find",
        "show", "give", "tell", "about", "code", "codes", "icd", "icd-10", "icd10", "look", "up", "search",
        "get", "need", "use", "it", "this", "that", "in", "on", "and", "there", "any"};
    return words.contains(word);
}

// Removes each pattern everywhere, in order, then the question words, and answers the rest
// when it is long enough.
QString strip_question(const QString& lowered, std::initializer_list<const QRegularExpression*> patterns,
                       int minimum_length)
{
    QString rest = lowered;
    // An expression for a whole question has to come before one for a part of it, which would
    // break up the phrase the longer one looks for.
    for (const QRegularExpression* expression : patterns)
        rest.remove(*expression);
    QStringList kept;
    for (QString word : rest.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // Punctuation at the ends goes before the lookup, so "code," is dropped as "code"; marks
        // inside a word stay, as in "x-ray".
        word.remove(QRegularExpression(QStringLiteral("^[,.;:!?\"]+|[,.;:!?\"]+$")));
        if (!word.isEmpty() && !is_question_word(word))
            kept << word;
    }
    rest = kept.join(QLatin1Char(' '));
    return rest.size() >= minimum_length ? rest : QString();
}

} // namespace

// The wordings rank in list order: "item 3 in box 21" gives "21", because "box" is tried on the
// whole text before "item". In "box 24and" a letter follows the a, so the answer is "24".
QString extract_box_number(const QString& lowered)
{
    // A sub-box letter (24a to 24j, 9a to 9d, ...) counts when no other letter follows it.
    static const QRegularExpression patterns[] = {
        pattern("box\\s*#?\\s*(\\d+(?:[a-j](?![a-z]))?)", true),
        pattern("field\\s*#?\\s*(\\d+(?:[a-j](?![a-z]))?)", true),
        pattern("item\\s*#?\\s*(\\d+(?:[a-j](?![a-z]))?)", true),
        pattern("\\b(\\d+[a-j]?)\\s*(?:field|box)", true),
        pattern("#(\\d+[a-j]?)\\b", true),
    };
    for (const QRegularExpression& expression : patterns) {
        const QString box = first_capture(expression, lowered);
        if (!box.isNull())
            return box;
    }
    return QString();
}

QString find_cpt_code(const QString& typed)
{
    // The word boundaries refuse five digits inside a longer run: "99213" is found, "992134" gives
    // nothing.
    static const QRegularExpression five_digits = pattern("\\b(\\d{5})\\b");
    return first_capture(five_digits, typed);
}

QString find_hcpcs_code(const QString& typed)
{
    static const QRegularExpression hcpcs = pattern("\\b([A-VX-Z]\\d{4})\\b");
    // An undotted "E1165" fits both this pattern and the one in find_icd10_code, so a caller using
    // both decides by the order in which it asks.
    return first_capture(hcpcs, typed.toUpper());
}

// The dotted form must stay the first alternative: the last one can match nothing, and a word
// boundary lies before a dot, so tried first it would take "E11" from "E11.65". For "S8290XA" the
// second alternative reads 90, X and A after S82; "S72001A" has no X and falls to the last.
QString find_icd10_code(const QString& typed)
{
    // A letter (U included: U07.1) and two digits, then either a dot and up to four characters
    // (digits, the placeholder X, a seventh character), or undotted digits with an optional letter,
    // or an undotted placeholder form such as S8290XA. The whole code is taken, never its first part.
    static const QRegularExpression icd10 =
        pattern("\\b([A-Z]\\d{2}(?:\\.[0-9A-Z]{1,4}|\\d{1,3}X{1,3}[A-Z]|\\d{0,4}[A-Z]?))\\b");
    return first_capture(icd10, typed.toUpper());
}

QString find_pos_code(const QString& lowered)
{
    // Digits joined to letters or to more digits do not count: "pos 11" gives "11", "e11" gives
    // nothing.
    static const QRegularExpression two_digits = pattern("\\b(\\d{2})\\b");
    return first_capture(two_digits, lowered);
}

// Three passes from narrow to wide, each run when the one before found nothing: a code right after
// the word "modifier", a two-digit number, a two-letter word. "99213 25 modifier LT" therefore
// gives "LT", not "25".
QString find_modifier_code(const QString& typed)
{
    static const QRegularExpression after_word = pattern("modifier\\s*[-:]?\\s*(\\d{2}|[A-Z]{2})\\b", true);
    static const QRegularExpression two_digits = pattern("\\b-?(\\d{2})\\b");
    static const QRegularExpression two_letters = pattern("\\b([A-Z]{2})\\b");
    QString code = first_capture(after_word, typed);
    if (code.isNull())
        code = first_capture(two_digits, typed);
    if (code.isNull())
        code = first_capture(two_letters, typed.toUpper());
    // The first pass captures letters as typed, so "lt" becomes "LT" here.
    return code.toUpper();
}

QString find_denial_code(const QString& lowered)
{
    static const QRegularExpression denial = pattern("([A-Z]{2}[-\\s]?\\d+)");
    QString code = first_capture(denial, lowered.toUpper());
    // A space between letters and digits becomes a hyphen; "co16", typed without one, comes back
    // as "CO16".
    if (!code.isNull())
        code.replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral("-"));
    return code;
}

QString extract_patient_name(const QString& typed)
{
    // The wording with "named" has to come first: the last pattern would answer "named O'Brien"
    // for "patient named O'Brien".
    static const QRegularExpression patterns[] = {
        pattern("patient\\s+named?\\s+(.+)", true),
        pattern("claims?\\s+for\\s+(?:patients?\\s+(?:named?\\s+)?)?(.+)", true),
        pattern("patient\\s+(.+)", true),
    };
    static const QRegularExpression edges =
        pattern("^[\\s\"'\\x{201C}\\x{201D}\\x{2018}\\x{2019}]+|[\\s\"'\\x{201C}\\x{201D}\\x{2018}\\x{2019}?.!,;:]+$");
    static const QRegularExpression trailing_please = pattern("[\\s,]+please$", true);
    for (const QRegularExpression& expression : patterns) {
        QString name = first_capture(expression, typed);
        if (name.isNull())
            continue;
        // Quotes and closing punctuation around the name go; apostrophes, hyphens and particles
        // inside it stay (O'Brien, Smith-Jones, van der Berg).
        QString previous;
        // Taking off one kind of ending can uncover the other, so both run until a round changes
        // nothing. With "Smith" in quotes followed by " please.", the first round drops the
        // opening quote, the full stop and the please, the second the closing quote.
        while (previous != name) {
            previous = name;
            name.remove(edges);
            name.remove(trailing_please);
        }
        name = name.simplified();
        if (name.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("named"), Qt::CaseInsensitive) == 0)
            return QString(); // "patient named" with no name after it
        return name;
    }
    return QString();
}

// The minimum is 2 here, against 3 in the other extractors, so that "modifier lt" still leaves
// "lt".
QString extract_modifier_search_terms(const QString& lowered)
{
    static const QRegularExpression a = pattern("what\\s*(is|are)\\s*(the)?\\s*modifier[s]?\\s*(for)?");
    static const QRegularExpression b = pattern("modifier[s]?\\s*(for)?");
    static const QRegularExpression c = pattern("which\\s*modifier");
    static const QRegularExpression q = pattern("\\?");
    return strip_question(lowered, {&a, &b, &c, &q}, 2);
}

// For "find the procedure code for mri" the fourth expression removes "procedure code for", the
// word list drops "find" and "the", and "mri" just reaches the minimum of 3.
QString extract_cpt_search_terms(const QString& lowered)
{
    static const QRegularExpression a = pattern("what\\s*(is|are)\\s*(the)?\\s*cpt\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression b = pattern("cpt\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression c = pattern("find\\s*(the)?\\s*(cpt)?\\s*code[s]?\\s*(for)?");
    static const QRegularExpression d = pattern("procedure\\s*code\\s*(for)?");
    static const QRegularExpression q = pattern("\\?");
    return strip_question(lowered, {&a, &b, &c, &d, &q}, 3);
}

// Supply, dme and drug need expressions of their own because the word list does not hold them:
// "dme code for walker" leaves "walker".
QString extract_hcpcs_search_terms(const QString& lowered)
{
    static const QRegularExpression a = pattern("what\\s*(is|are)\\s*(the)?\\s*hcpcs\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression b = pattern("hcpcs\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression c = pattern("find\\s*(the)?\\s*(hcpcs)?\\s*code[s]?\\s*(for)?");
    static const QRegularExpression d = pattern("supply\\s*code\\s*(for)?");
    static const QRegularExpression e = pattern("dme\\s*code\\s*(for)?");
    static const QRegularExpression f = pattern("drug\\s*code\\s*(for)?");
    static const QRegularExpression q = pattern("\\?");
    return strip_question(lowered, {&a, &b, &c, &d, &e, &f, &q}, 3);
}

// In "diagnosis code for asthma" the fifth expression removes "code for", then the sixth
// "diagnosis", which the word list would have kept, and "asthma" is left.
QString extract_diagnosis_search_terms(const QString& lowered)
{
    static const QRegularExpression a = pattern("what\\s*(is|are)\\s*(the)?\\s*icd[\\s-]?10\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression b = pattern("icd[\\s-]?10\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression c = pattern("find\\s*(the)?\\s*(icd[\\s-]?10)?\\s*code[s]?\\s*(for)?");
    static const QRegularExpression d = pattern("what\\s*code\\s*(is|for)");
    static const QRegularExpression e = pattern("code\\s*for");
    static const QRegularExpression f = pattern("diagnosis\\s*(code[s]?)?\\s*(for)?");
    static const QRegularExpression g = pattern("how\\s*do\\s*(i|you)\\s*code");
    static const QRegularExpression h = pattern("what\\s*is\\s*the\\s*code\\s*for");
    static const QRegularExpression i = pattern("look\\s*up");
    static const QRegularExpression j = pattern("search\\s*(for)?");
    static const QRegularExpression k = pattern("can\\s*you\\s*find");
    static const QRegularExpression q = pattern("\\?");
    return strip_question(lowered, {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &q}, 3);
}

} // namespace message_text
