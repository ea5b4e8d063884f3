/*
 * Turns typed text into numbers and lengths. A Scanner walks the text and hands out numbers, unit
 * words and single characters; readLiteral uses it for one plain length, and Evaluator uses it for
 * arithmetic by recursive descent. The length parsers try the literal first and evaluate the text
 * as an expression when that gives nothing, each time with a fresh scanner, because a scanner
 * keeps its position and its first error. Inside an expression lengths are carried in points, so
 * different units can be added. Outputs are written after the whole text has been read.
 */
#include "VTDistanceParse.h"

#include "ScaleErrors.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include <cmath>
#include <optional>

namespace {

// VTDistanceParse applies this smaller limit first, so its fallback into VTDistanceExpressionParse
// never meets the larger one.
constexpr qsizetype MaximumDistanceLength = 1000;
constexpr qsizetype MaximumExpressionLength = 4000;
// Counts the characters collected for one number, decimal point included: 40 are accepted and the
// 41st fails, even when they are leading zeros.
constexpr qsizetype MaximumNumberLength = 40;
// Signs and parentheses share this budget, which bounds the recursion and with it the call stack:
// a text of 4000 opening parentheses stops at the 101st.
constexpr int MaximumNesting = 100;
// Far beyond any drawing (about 5 light-seconds in points); keeps results finite and exact enough.
constexpr double MaximumMagnitude = 1e15;

QString tr(const char *text)
{
    return QCoreApplication::translate("TavloScale", text);
}

/// What the text was read as; decides the error's description.
enum class Reading { Length, Expression };

// The description says what kind of text was refused, the reason says why. QT_TRANSLATE_NOOP only
// marks the description for extraction, so it still has to go through tr(); the reason arrives
// already translated.
Error parseError(Reading reading, int code, const QString &reason)
{
    const char *description = reading == Reading::Length
                                  ? QT_TRANSLATE_NOOP("TavloScale", "The text is not a valid length.")
                                  : QT_TRANSLATE_NOOP("TavloScale", "The text is not a valid expression.");
    return Error(QString::fromLatin1(TavloScaleErrors::Domain), code, tr(description), reason);
}

struct UnitWord
{
    DistanceUnit unit;
    bool family; // a word of the inch or foot family that keeps a default unit of that family
};

// Keeps the default unit when the typed word is of the same family: "in" with a default of
// DecimalInches gives DecimalInches, with a default of Centimeters it gives Inches. The kinds
// within a family have the same number of points, so the swap changes how a length is shown and
// not its size.
DistanceUnit resolve(const UnitWord &word, DistanceUnit defaultUnit)
{
    if (word.family) {
        if (DistanceUnits::isInchKind(word.unit) && DistanceUnits::isInchKind(defaultUnit))
            return defaultUnit;
        if (DistanceUnits::isFootKind(word.unit) && DistanceUnits::isFootKind(defaultUnit))
            return defaultUnit;
    }
    return word.unit;
}

// Expects a lower-case word, since the comparison is exact; Scanner::unitWord lowers it first and
// handles the inch and foot marks itself.
std::optional<UnitWord> unitForWord(const QString &word)
{
    struct Entry
    {
        const char *word;
        DistanceUnit unit;
        bool family;
    };
    static const Entry entries[] = {
        {"in", DistanceUnit::Inches, true},          {"inch", DistanceUnit::Inches, true},
        {"inches", DistanceUnit::Inches, true},      {"ft", DistanceUnit::Feet, true},
        {"foot", DistanceUnit::Feet, true},          {"feet", DistanceUnit::Feet, true},
        {"yd", DistanceUnit::Yards, false},          {"yard", DistanceUnit::Yards, false},
        {"yards", DistanceUnit::Yards, false},       {"mi", DistanceUnit::Miles, false},
        {"mile", DistanceUnit::Miles, false},        {"miles", DistanceUnit::Miles, false},
        {"px", DistanceUnit::Pixels, false},         {"pixel", DistanceUnit::Pixels, false},
        {"pixels", DistanceUnit::Pixels, false},     {"pt", DistanceUnit::Points, false},
        {"point", DistanceUnit::Points, false},      {"points", DistanceUnit::Points, false},
        {"pc", DistanceUnit::Picas, false},          {"pica", DistanceUnit::Picas, false},
        {"picas", DistanceUnit::Picas, false},       {"dm", DistanceUnit::Decimeters, false},
        {"decimeter", DistanceUnit::Decimeters, false}, {"decimeters", DistanceUnit::Decimeters, false},
        {"decimetre", DistanceUnit::Decimeters, false}, {"decimetres", DistanceUnit::Decimeters, false},
        {"mm", DistanceUnit::Millimeters, false},    {"millimeter", DistanceUnit::Millimeters, false},
        {"millimeters", DistanceUnit::Millimeters, false}, {"millimetre", DistanceUnit::Millimeters, false},
        {"millimetres", DistanceUnit::Millimeters, false}, {"cm", DistanceUnit::Centimeters, false},
        {"centimeter", DistanceUnit::Centimeters, false},  {"centimeters", DistanceUnit::Centimeters, false},
        {"centimetre", DistanceUnit::Centimeters, false},  {"centimetres", DistanceUnit::Centimeters, false},
        {"m", DistanceUnit::Meters, false},          {"meter", DistanceUnit::Meters, false},
        {"meters", DistanceUnit::Meters, false},     {"metre", DistanceUnit::Meters, false},
        {"metres", DistanceUnit::Meters, false},     {"km", DistanceUnit::Kilometers, false},
        {"kilometer", DistanceUnit::Kilometers, false}, {"kilometers", DistanceUnit::Kilometers, false},
        {"kilometre", DistanceUnit::Kilometers, false}, {"kilometres", DistanceUnit::Kilometers, false},
    };
    for (const Entry &entry : entries) {
        if (word == QLatin1String(entry.word))
            return UnitWord{entry.unit, entry.family};
    }
    return std::nullopt;
}

// Takes the straight quote, the double prime and the right curly quote, since typed or pasted text
// may hold any of them.
bool isInchMark(QChar c)
{
    return c == u'"' || c == QChar(0x2033) || c == QChar(0x201D);
}

bool isFootMark(QChar c)
{
    return c == u'\'' || c == QChar(0x2032) || c == QChar(0x2019);
}

bool isMinus(QChar c)
{
    return c == u'-' || c == QChar(0x2212);
}

// Tests ASCII ranges because the words in the unit table are ASCII; an accented letter ends a
// word.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// QChar::isDigit would also accept the digits of other scripts, which would then reach the
// C-locale conversion in number().
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// Reads numbers, unit words and single characters from a text; keeps the first error.
class Scanner
{
public:
    Scanner(QStringView text, Reading reading) : m_text(text), m_reading(reading)
    {
        // The locale's separator is remembered only when it is a single character other than the
        // point, which isDecimal accepts anyway. In a German locale both 1.5 and 1,5 read as one
        // and a half.
        const QString decimal = QLocale().decimalPoint();
        if (decimal.size() == 1 && decimal.at(0) != u'.')
            m_localeDecimal = decimal.at(0);
    }

    void skipSpace()
    {
        while (m_position < m_text.size() && m_text.at(m_position).isSpace())
            ++m_position;
    }
    // Moves past white space before answering, so a position read afterwards is that of the next
    // real character.
    bool atEnd()
    {
        skipSpace();
        return m_position >= m_text.size();
    }
    // Moves past white space as well, so a following advance() steps over the very character
    // returned. At the end it gives a null QChar, which matches none of the operators or marks.
    QChar peek()
    {
        skipSpace();
        return m_position < m_text.size() ? m_text.at(m_position) : QChar();
    }
    void advance() { ++m_position; }
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }

    bool startsNumber()
    {
        const QChar c = peek();
        if (isAsciiDigit(c))
            return true;
        // A separator needs a digit right after it, so .5 starts a number and a lone point does
        // not. peek() has already moved m_position to c.
        if (isDecimal(c) && m_position + 1 < m_text.size())
            return isAsciiDigit(m_text.at(m_position + 1));
        return false;
    }

    /// A decimal number at the current position; nothing (and no error) when there is none.
    std::optional<double> number()
    {
        if (!startsNumber())
            return std::nullopt;
        // Collects the digits with a plain point in place of the locale's separator, so the C
        // locale can convert them. Signs and exponents are not taken: the value is never negative,
        // and 1e5 stops after the 1.
        QString digits;
        bool seenDecimal = false;
        while (m_position < m_text.size()) {
            const QChar c = m_text.at(m_position);
            if (isAsciiDigit(c)) {
                digits += c;
            } else if (isDecimal(c) && !seenDecimal) {
                // A second separator ends the number: 1.2.3 reads as 1.2 and leaves .3 for the
                // caller.
                seenDecimal = true;
                digits += u'.';
            } else {
                break;
            }
            ++m_position;
            if (digits.size() > MaximumNumberLength) {
                fail(TavloScaleErrors::NumberOutOfRange, tr("A number has too many digits."));
                return std::nullopt;
            }
        }
        bool ok = false;
        const double value = QLocale::c().toDouble(digits, &ok);
        if (!ok || !std::isfinite(value) || value > MaximumMagnitude) {
            fail(TavloScaleErrors::NumberOutOfRange, tr("A number is too large."));
            return std::nullopt;
        }
        return value;
    }

    /// A unit word or mark at the current position; nothing (position unchanged) otherwise.
    std::optional<UnitWord> unitWord()
    {
        const QChar c = peek();
        // Marks have family set to false, so 6" gives InchesShort even where the default is
        // Inches, while the word "in" would keep the default.
        if (isInchMark(c)) {
            advance();
            return UnitWord{DistanceUnit::InchesShort, false};
        }
        if (isFootMark(c)) {
            advance();
            return UnitWord{DistanceUnit::FeetAndInches, false};
        }
        if (!isAsciiLetter(c))
            return std::nullopt;
        // Takes the whole run of letters before the lookup, so mm is not read as m. After an
        // unknown word the position returns to its first letter, which is then the place an error
        // names.
        const qsizetype start = m_position;
        while (m_position < m_text.size() && isAsciiLetter(m_text.at(m_position)))
            ++m_position;
        const std::optional<UnitWord> word = unitForWord(m_text.sliced(start, m_position - start).toString().toLower());
        if (!word)
            m_position = start;
        return word;
    }

    void fail(int code, const QString &reason)
    {
        // Later failures are dropped, so the error that reaches the user is the one nearest to the
        // cause.
        if (m_error.isNull())
            m_error = parseError(m_reading, code, reason);
    }
    bool failed() const { return !m_error.isNull(); }
    const Error &error() const { return m_error; }
    void clearError() { m_error = Error(); }

private:
    bool isDecimal(QChar c) const { return c == u'.' || (!m_localeDecimal.isNull() && c == m_localeDecimal); }

    QStringView m_text;
    Reading m_reading;
    qsizetype m_position = 0;
    QChar m_localeDecimal;
    Error m_error;
};

/// A number, a fraction "3/4" or a mixed number "1 1/2".
std::optional<double> readQuantity(Scanner &scanner)
{
    // An empty result means either that no number starts here or that reading one failed; the
    // caller tells them apart by scanner.failed().
    const std::optional<double> whole = scanner.number();
    if (!whole)
        return std::nullopt;
    // The place to return to when what follows does not complete a fraction, so that a slash or a
    // second number stays unread for the caller.
    const qsizetype afterWhole = scanner.position();
    if (scanner.peek() == u'/') {
        scanner.advance();
        const std::optional<double> denominator = scanner.number();
        if (!denominator) {
            scanner.setPosition(afterWhole);
            return whole;
        }
        if (*denominator == 0) {
            scanner.fail(TavloScaleErrors::DivisionByZero, tr("A fraction has a zero denominator."));
            return std::nullopt;
        }
        return *whole / *denominator;
    }
    // A second number belongs to this quantity only when a slash and a denominator follow: 1 1/2
    // gives 1 + 1/2 = 1.5, while in 2 3 the 3 is put back and 2 is returned.
    if (scanner.startsNumber()) {
        const std::optional<double> numerator = scanner.number();
        if (numerator && scanner.peek() == u'/') {
            scanner.advance();
            const std::optional<double> denominator = scanner.number();
            if (denominator && *denominator == 0) {
                scanner.fail(TavloScaleErrors::DivisionByZero, tr("A fraction has a zero denominator."));
                return std::nullopt;
            }
            if (denominator)
                return *whole + *numerator / *denominator;
        }
        scanner.setPosition(afterWhole);
    }
    return whole;
}

struct Literal
{
    double value;
    DistanceUnit unit;
};

/// The whole text as one length ("1 1/2 in", "12' 6\"", "-3mm"), or nothing.
std::optional<Literal> readLiteral(Scanner &scanner, DistanceUnit defaultUnit)
{
    // The sign is applied at the very end, so it also covers inches that follow feet: -12' 6"
    // gives -(12 + 6/12) = -12.5.
    double sign = 1.0;
    if (isMinus(scanner.peek())) {
        sign = -1.0;
        scanner.advance();
    } else if (scanner.peek() == u'+') {
        scanner.advance();
    }
    const std::optional<double> first = readQuantity(scanner);
    if (!first)
        return std::nullopt;
    double value = *first;
    DistanceUnit unit = defaultUnit;
    if (const std::optional<UnitWord> word = scanner.unitWord()) {
        unit = resolve(*word, defaultUnit);
        if (DistanceUnits::isFootKind(word->unit)) {
            // Feet may be followed by inches: 12' 6", 12 ft 6 in, 12' 6.
            const qsizetype afterFeet = scanner.position();
            // The inches may be a bare number, so 12' 6 adds 6/12 and gives 12.5 feet. If they
            // carry a unit outside the inch family, the position goes back to just after the feet,
            // the text is then not at its end, and the literal is given up.
            if (const std::optional<double> inches = readQuantity(scanner)) {
                const std::optional<UnitWord> inchWord = scanner.unitWord();
                if (!inchWord || DistanceUnits::isInchKind(inchWord->unit))
                    value += *inches / 12.0;
                else
                    scanner.setPosition(afterFeet);
            }
        }
    }
    // Leftover text means this is not one plain length. No error is recorded for it, which is how
    // the callers know they may still try an expression.
    if (scanner.failed() || !scanner.atEnd())
        return std::nullopt;
    return Literal{sign * value, unit};
}

// Carries the kind of a value along with it, so the operators can refuse a length times a length
// and can tell when a bare number needs the default unit.
struct Quantity
{
    double value = 0; // points when `length`, else a plain number
    bool length = false;
};

/// Recursive-descent evaluation of + - * / with signs and parentheses.
class Evaluator
{
public:
    Evaluator(Scanner &scanner, bool allowUnits, DistanceUnit defaultUnit)
        : m_scanner(scanner), m_allowUnits(allowUnits), m_defaultUnit(defaultUnit)
    {
    }

    // A failure further down comes back as an empty result with its error already in the scanner.
    // Text left over after a complete sum, such as the 3 in 2 3, is an error here; its position is
    // reported counting from 1.
    std::optional<Quantity> evaluate()
    {
        std::optional<Quantity> result = sum();
        if (result && !m_scanner.atEnd())
            m_scanner.fail(TavloScaleErrors::InvalidExpression,
                           tr("Unexpected character at position %1.").arg(m_scanner.position() + 1));
        if (m_scanner.failed())
            return std::nullopt;
        return result;
    }

    // The first unit in reading order, already passed through resolve(); empty when the text named
    // none.
    std::optional<DistanceUnit> firstUnit() const { return m_firstUnit; }

private:
    // Works from left to right, so 10 - 4 - 3 is 3. Multiplication binds tighter because product()
    // takes in all its factors before a plus or minus is looked at.
    std::optional<Quantity> sum()
    {
        std::optional<Quantity> left = product();
        while (left) {
            const QChar c = m_scanner.peek();
            if (c != u'+' && !isMinus(c))
                break;
            m_scanner.advance();
            const std::optional<Quantity> right = product();
            if (!right)
                return std::nullopt;
            Quantity a = *left, b = *right;
            // With centimetres as the default, 2 in + 3 becomes 144 + 3 * 28.35, about 229 points.
            if (a.length != b.length) {
                // A bare number beside a length is a length in the default unit.
                if (!a.length)
                    a = {a.value * DistanceUnits::pointsPerUnit(m_defaultUnit), true};
                if (!b.length)
                    b = {b.value * DistanceUnits::pointsPerUnit(m_defaultUnit), true};
            }
            // Both flags agree by now, so the flag of the left side holds for the result.
            left = checked({c == u'+' ? a.value + b.value : a.value - b.value, a.length});
        }
        return left;
    }

    std::optional<Quantity> product()
    {
        std::optional<Quantity> left = unary();
        while (left) {
            const QChar c = m_scanner.peek();
            const bool multiply = c == u'*' || c == QChar(0x00D7);
            const bool divide = c == u'/' || c == QChar(0x00F7);
            if (!multiply && !divide)
                break;
            m_scanner.advance();
            const std::optional<Quantity> right = unary();
            if (!right)
                return std::nullopt;
            if (multiply) {
                if (left->length && right->length)
                    return mismatch(tr("A length cannot be multiplied by a length."));
                // A length times a number is a length in either order; two lengths were refused
                // just above.
                left = checked({left->value * right->value, left->length || right->length});
            } else {
                // Tested before the kinds are compared, so 5 / 0 in reports a division by zero and
                // not a unit mismatch.
                if (right->value == 0) {
                    m_scanner.fail(TavloScaleErrors::DivisionByZero, tr("Division by zero."));
                    return std::nullopt;
                }
                if (!left->length && right->length)
                    return mismatch(tr("A number cannot be divided by a length."));
                // A length divided by a number stays a length, while 6 in / 2 in is 432 / 144 = 3,
                // a plain number.
                left = checked({left->value / right->value, left->length && !right->length});
            }
        }
        return left;
    }

    // Signs nest by recursion, so --5 gives 5 and each sign costs one level of depth.
    std::optional<Quantity> unary()
    {
        const QChar c = m_scanner.peek();
        if (c != u'+' && !isMinus(c))
            return primary();
        m_scanner.advance();
        if (!enter())
            return std::nullopt;
        std::optional<Quantity> operand = unary();
        // Given back once the operand is read, so the count measures nesting and not the total
        // number of signs. When enter() refuses, the count stays raised, which does no harm
        // because the recorded error ends the evaluation.
        --m_depth;
        if (operand && c != u'+')
            operand->value = -operand->value;
        return operand;
    }

    // Reads a number or a parenthesised sum, then an optional unit. The unit binds to the operand
    // directly before it, so 10 / (1 + 1) in divides by two inches, and it may follow a closing
    // parenthesis, as in (10 - 2) mm.
    std::optional<Quantity> primary()
    {
        std::optional<Quantity> result;
        if (m_scanner.peek() == u'(') {
            m_scanner.advance();
            if (!enter())
                return std::nullopt;
            result = sum();
            --m_depth;
            if (!result)
                return std::nullopt;
            if (m_scanner.peek() != u')') {
                m_scanner.fail(TavloScaleErrors::InvalidExpression, tr("A closing parenthesis is missing."));
                return std::nullopt;
            }
            m_scanner.advance();
        } else if (const std::optional<double> number = m_scanner.number()) {
            result = Quantity{*number, false};
        } else {
            // number() may have recorded a more exact error, such as too many digits; the general
            // messages are for text where no number starts.
            if (!m_scanner.failed())
                m_scanner.fail(TavloScaleErrors::InvalidExpression,
                               m_scanner.atEnd() ? tr("The expression ends too early.")
                                                 : tr("Unexpected character at position %1.")
                                                       .arg(m_scanner.position() + 1));
            return std::nullopt;
        }
        // A parenthesised value that is already a length takes no second unit: in (2 in) cm the cm
        // stays unread, and evaluate() rejects it.
        if (m_allowUnits && !result->length) {
            if (const std::optional<UnitWord> word = m_scanner.unitWord()) {
                const DistanceUnit unit = resolve(*word, m_defaultUnit);
                if (!m_firstUnit)
                    m_firstUnit = unit;
                result = checked({result->value * DistanceUnits::pointsPerUnit(unit), true});
            }
        }
        return result;
    }

    bool enter()
    {
        if (++m_depth <= MaximumNesting)
            return true;
        m_scanner.fail(TavloScaleErrors::NestingTooDeep, tr("The expression is nested too deeply."));
        return false;
    }

    // Stops overflow and NaN at the step that produces them, so later steps start from finite
    // values of at most 1e15.
    std::optional<Quantity> checked(Quantity quantity)
    {
        if (std::isfinite(quantity.value) && std::fabs(quantity.value) <= MaximumMagnitude)
            return quantity;
        m_scanner.fail(TavloScaleErrors::NumberOutOfRange, tr("The result is too large."));
        return std::nullopt;
    }

    std::optional<Quantity> mismatch(const QString &reason)
    {
        m_scanner.fail(TavloScaleErrors::UnitMismatch, reason);
        return std::nullopt;
    }

    Scanner &m_scanner;
    bool m_allowUnits;
    DistanceUnit m_defaultUnit;
    int m_depth = 0;
    std::optional<DistanceUnit> m_firstUnit;
};

// Answers true when the text was refused, so the callers return false on it.
bool refuseLongInput(const QString &text, qsizetype maximum, Reading reading, Error *error)
{
    if (text.size() <= maximum)
        return false;
    setError(error, parseError(reading, TavloScaleErrors::InputTooLong,
                               tr("The text is longer than %1 characters.").arg(maximum)));
    return true;
}

} // namespace

bool VTExpressionParse(double *result, const QString &text, Error *error)
{
    if (refuseLongInput(text, MaximumExpressionLength, Reading::Expression, error))
        return false;
    Scanner scanner(text, Reading::Expression);
    // With units off no operand can become a length, so the default unit passed here is never
    // used, and a letter is reported as an unexpected character.
    const std::optional<Quantity> value = Evaluator(scanner, false, DistanceUnit::Points).evaluate();
    if (!value)
        return setError(error, scanner.error());
    if (result)
        *result = value->value;
    return true;
}

bool VTDistanceExpressionParse(double *points, DistanceUnit defaultUnit, const QString &text, Error *error,
                               DistanceUnit *firstUnit)
{
    if (refuseLongInput(text, MaximumExpressionLength, Reading::Expression, error))
        return false;
    // The literal has to come first because the two grammars read some texts differently: 1/2 in
    // is half an inch here, or 36 points, while the evaluator would see 1 divided by a length and
    // fail.
    Scanner literalScanner(text, Reading::Length);
    if (const std::optional<Literal> literal = readLiteral(literalScanner, defaultUnit)) {
        if (points)
            *points = literal->value * DistanceUnits::pointsPerUnit(literal->unit);
        if (firstUnit)
            *firstUnit = literal->unit;
        return true;
    }
    Scanner scanner(text, Reading::Expression);
    Evaluator evaluator(scanner, true, defaultUnit);
    const std::optional<Quantity> value = evaluator.evaluate();
    if (!value)
        return setError(error, scanner.error());
    // A result without a unit is taken in the default unit: 2 * 3 with millimetres is 6 mm, about
    // 17 points.
    if (points)
        *points = value->length ? value->value : value->value * DistanceUnits::pointsPerUnit(defaultUnit);
    if (firstUnit)
        *firstUnit = evaluator.firstUnit().value_or(defaultUnit);
    return true;
}

bool VTDistanceParse(double *value, DistanceUnit *unit, const QString &text, Error *error)
{
    if (refuseLongInput(text, MaximumDistanceLength, Reading::Length, error))
        return false;
    // Without a unit to start from, a bare number is read in points.
    const DistanceUnit defaultUnit = unit ? *unit : DistanceUnit::Points;
    Scanner scanner(text, Reading::Length);
    if (const std::optional<Literal> literal = readLiteral(scanner, defaultUnit)) {
        if (value)
            *value = literal->value;
        if (unit)
            *unit = literal->unit;
        return true;
    }
    // A bad number inside a plain length (too many digits, 1/0) is reported as such.
    if (scanner.failed())
        return setError(error, scanner.error());

    double points = 0;
    DistanceUnit named = defaultUnit;
    Error expressionError;
    if (!VTDistanceExpressionParse(&points, defaultUnit, text, &expressionError, &named)) {
        // Text that does not parse is reported as a bad length with the evaluator's reason,
        // because a length was asked for. Other codes, such as DivisionByZero, pass through
        // unchanged.
        if (expressionError.code() == TavloScaleErrors::InvalidExpression)
            return setError(error, parseError(Reading::Length, TavloScaleErrors::InvalidDistance,
                                              expressionError.localizedFailureReason()));
        return setError(error, expressionError);
    }
    // Converts the points back into the unit that is reported: 2 in + 3 cm is about 229.04 points,
    // and 229.04 / 72 gives 3.18 in.
    if (value)
        *value = points / DistanceUnits::pointsPerUnit(named);
    if (unit)
        *unit = named;
    return true;
}
