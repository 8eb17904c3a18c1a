// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The twenty problem types as data: one row of traits per type, read by the one candidate template in
// candidate.h.
//
// Words used below:
//   block  the panel groups the types of one shape twice: once whose answers need no reduction, once
//          whose answers must be reduced. Each block has its own rule for the candidates it keeps.
//   N0/D0  the candidate's value as one fraction, before any reduction: the improper numerators and the
//          denominators multiplied (or crossed, for a divide) left to right.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

// Named after the handler of each type's picture on the panel. A kept run's file holds its type as the
// number of its place here: add new types at the end, never reorder them.
enum class ProblemType {
    Image9,
    Image2,
    Image3,
    Image4,
    Image17,
    Image22,
    Image23,
    Image24,
    Image11, // multiplication
    Image19,
    Image5,
    Image6,
    Image7,
    Image20,
    Image25,
    Image26,
    Image27,
    Image12, // division
    Image15,
    Image16, // mixed operations
};

// How a type draws its operands; each shape is code in candidate.h.
enum class Shape {
    FractionThenWhole, // A = n/d (proper or improper, n <= 37, d <= 38), then B = whole number 2..21
    FractionAndWhole, // a proper fraction and a whole number 2..21, in either order
    FractionFraction, // two proper fractions
    MixedMixed, // two mixed numbers, whole parts 1..20
    AnyShapes, // whole numbers keeping their drawn denominator, proper fractions or mixed numbers
};

// Op 1 multiply, 2 divide; Drawn: one R(10) draw per operation, below 5 divides.
enum class Operation { Multiply = 1, Divide = 2, Drawn };

// The block's rule on g = gcd(D0, N0).
enum class ReductionRule {
    NoRule,
    RejectReducible, // no-reduction block: rejected unless g = 1
    RejectIrreducible, // with-reduction block: rejected when g = 1
};

// Candidates whose operand numerator is 1 survive 2 times in 10: A's only, or A's and then B's.
enum class Thinning { NoThinning, ThinA, ThinAThenB };

// The tests a type adds besides thinning and its reduction rule, as bits.
namespace OwnTest {
    inline constexpr unsigned DenominatorNotOne = 1u << 0; // A's reduced denominator is not 1
    inline constexpr unsigned NumeratorTimesWhole99 = 1u << 1; // ANum * BWhole <= 99
    inline constexpr unsigned DenominatorTimesWhole99 = 1u << 2; // ADen * BWhole <= 99
    inline constexpr unsigned CrossTest = 1u << 3; // ANum = BDen or ADen = BNum survives 3 in 10
    inline constexpr unsigned EqualParts = 1u << 4; // ANum = BNum or ADen = BDen survives 3 in 10
    inline constexpr unsigned EqualDenominators = 1u << 5; // ADen = BDen survives 3 in 10
    inline constexpr unsigned AnswerNumeratorThinning = 1u << 6; // answer numerator 1 survives 2 in 10
    inline constexpr unsigned NotBothWhole = 1u << 7;
    inline constexpr unsigned AtMostOneWhole = 1u << 8;
}

// Slots the duplicate check compares.
enum class ComparedSlots {
    Operands, // 0..5
    OperandsOp, // 0..6
    ThreeOperands, // 0..6 and 10..13
};

enum class AnswerForm {
    Mixed, // N div D, N mod D, D
    Improper, // 0, N, D
    ImproperOrWhole, // improper, but N, 0, 1 when D = 1
    FractionPartReduced, // N0 div D0, then the remainder reduced on its own over D0; D0 kept for a whole answer
};

struct TypeTraits {
    ProblemType type;
    std::string_view handler; // the panel's handler, "Image9Click"
    std::string_view title; // what the type is, in a few words
    std::string_view name; // what the window calls it, in Japanese (UTF-8): the panel's words for its picture
    std::int32_t drawCount; // candidates one run draws
    Shape shape;
    int operandCount = 2;
    Operation operation;
    Thinning thinning = Thinning::NoThinning;
    ReductionRule rule = ReductionRule::NoRule;
    unsigned ownTests = 0;
    ComparedSlots compared = ComparedSlots::Operands;
    AnswerForm form = AnswerForm::Mixed;
};

namespace detail {
    using enum Shape;
    using enum Thinning;
    using enum ReductionRule;
    using enum ComparedSlots;
    using enum AnswerForm;
    using namespace OwnTest;
    constexpr Operation Mul = Operation::Multiply;
    constexpr Operation Div = Operation::Divide;
    constexpr Operation Drawn = Operation::Drawn;
    using T = ProblemType;

    // In the order of ProblemType.
    inline constexpr TypeTraits Traits[] = {
        { .type = T::Image9,
            .handler = "Image9Click",
            .title = "proper or improper fraction × whole number, answer needs no reduction",
            .name = "分数のかけ算・約分なし・（真・仮）分数×整数",
            .drawCount = 4000,
            .shape = FractionThenWhole,
            .operation = Mul,
            .thinning = ThinA,
            .rule = RejectReducible,
            .ownTests = DenominatorNotOne | NumeratorTimesWhole99,
            .form = Improper },
        { .type = T::Image2,
            .handler = "Image2Click",
            .title = "fraction × whole number in either order, answer needs no reduction",
            .name = "分数のかけ算・約分なし・分数×整数、整数×分数",
            .drawCount = 4000,
            .shape = FractionAndWhole,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectReducible },
        { .type = T::Image3,
            .handler = "Image3Click",
            .title = "fraction × fraction, answer needs no reduction",
            .name = "分数のかけ算・約分なし・分数×分数",
            .drawCount = 40000,
            .shape = FractionFraction,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectReducible },
        { .type = T::Image4,
            .handler = "Image4Click",
            .title = "mixed number × mixed number, answer needs no reduction",
            .name = "分数のかけ算・約分なし・帯分数×帯分数",
            .drawCount = 90000,
            .shape = MixedMixed,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectReducible },
        { .type = T::Image17,
            .handler = "Image17Click",
            .title = "proper or improper fraction × whole number, answer must be reduced",
            .name = "分数のかけ算・約分あり・（真・仮）分数×整数",
            .drawCount = 4000,
            .shape = FractionThenWhole,
            .operation = Mul,
            .thinning = ThinA,
            .rule = RejectIrreducible,
            .ownTests = DenominatorNotOne | NumeratorTimesWhole99,
            .form = ImproperOrWhole },
        { .type = T::Image22,
            .handler = "Image22Click",
            .title = "fraction × whole number in either order, answer must be reduced",
            .name = "分数のかけ算・約分あり・分数×整数、整数×分数",
            .drawCount = 4000,
            .shape = FractionAndWhole,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectIrreducible },
        { .type = T::Image23,
            .handler = "Image23Click",
            .title = "fraction × fraction, answer must be reduced",
            .name = "分数のかけ算・約分あり・分数×分数",
            .drawCount = 40000,
            .shape = FractionFraction,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectIrreducible,
            .ownTests = CrossTest },
        { .type = T::Image24,
            .handler = "Image24Click",
            .title = "mixed number × mixed number, answer must be reduced",
            .name = "分数のかけ算・約分あり・帯分数×帯分数",
            .drawCount = 40000,
            .shape = MixedMixed,
            .operation = Mul,
            .thinning = ThinAThenB,
            .rule = RejectIrreducible },
        { .type = T::Image11,
            .handler = "Image11Click",
            .title = "various shapes × various shapes",
            .name = "分数のかけ算・いろいろ",
            .drawCount = 40000,
            .shape = AnyShapes,
            .operation = Mul,
            .ownTests = NotBothWhole },

        { .type = T::Image19,
            .handler = "Image19Click",
            .title = "proper or improper fraction ÷ whole number, answer needs no reduction",
            .name = "分数のわり算・約分なし・（真・仮）分数÷整数",
            .drawCount = 4000,
            .shape = FractionThenWhole,
            .operation = Div,
            .thinning = ThinA,
            .rule = RejectReducible,
            .ownTests = DenominatorNotOne | DenominatorTimesWhole99,
            .form = Improper },
        { .type = T::Image5,
            .handler = "Image5Click",
            .title = "fraction ÷ whole number in either order, answer needs no reduction",
            .name = "分数のわり算・約分なし・分数÷整数、整数÷分数",
            .drawCount = 4000,
            .shape = FractionAndWhole,
            .operation = Div,
            .thinning = ThinAThenB,
            .rule = RejectReducible },
        { .type = T::Image6,
            .handler = "Image6Click",
            .title = "fraction ÷ fraction, answer needs no reduction",
            .name = "分数のわり算・約分なし・分数÷分数",
            .drawCount = 40000,
            .shape = FractionFraction,
            .operation = Div,
            .thinning = ThinAThenB,
            .rule = RejectReducible },
        { .type = T::Image7,
            .handler = "Image7Click",
            .title = "mixed number ÷ mixed number, answer needs no reduction",
            .name = "分数のわり算・約分なし・帯分数÷帯分数",
            .drawCount = 90000,
            .shape = MixedMixed,
            .operation = Div,
            .rule = RejectReducible },
        { .type = T::Image20,
            .handler = "Image20Click",
            .title = "proper or improper fraction ÷ whole number, answer must be reduced",
            .name = "分数のわり算・約分あり・（真・仮）分数÷整数",
            .drawCount = 4000,
            .shape = FractionThenWhole,
            .operation = Div,
            .thinning = ThinA,
            .rule = RejectIrreducible,
            .ownTests = DenominatorNotOne | NumeratorTimesWhole99 | AnswerNumeratorThinning,
            .form = Improper },
        { .type = T::Image25,
            .handler = "Image25Click",
            .title = "fraction ÷ whole number in either order, answer must be reduced",
            .name = "分数のわり算・約分あり・分数÷整数、整数÷分数",
            .drawCount = 4000,
            .shape = FractionAndWhole,
            .operation = Div,
            .thinning = ThinAThenB,
            .rule = RejectIrreducible },
        { .type = T::Image26,
            .handler = "Image26Click",
            .title = "fraction ÷ fraction, answer must be reduced",
            .name = "分数のわり算・約分あり・分数÷分数",
            .drawCount = 40000,
            .shape = FractionFraction,
            .operation = Div,
            .thinning = ThinAThenB,
            .rule = RejectIrreducible,
            .ownTests = EqualParts },
        { .type = T::Image27,
            .handler = "Image27Click",
            .title = "mixed number ÷ mixed number, answer must be reduced",
            .name = "分数のわり算・約分あり・帯分数÷帯分数",
            .drawCount = 40000,
            .shape = MixedMixed,
            .operation = Div,
            .rule = RejectIrreducible,
            .ownTests = EqualDenominators },
        { .type = T::Image12,
            .handler = "Image12Click",
            .title = "various shapes ÷ various shapes",
            .name = "分数のわり算・いろいろ",
            .drawCount = 40000,
            .shape = AnyShapes,
            .operation = Div,
            .ownTests = NotBothWhole },

        { .type = T::Image15,
            .handler = "Image15Click",
            .title = "two operands, × or ÷ drawn, answer's fraction part reduced",
            .name = "分数のかけ算とわり算・×÷混合",
            .drawCount = 40000,
            .shape = AnyShapes,
            .operation = Drawn,
            .ownTests = NotBothWhole,
            .compared = OperandsOp,
            .form = FractionPartReduced },
        { .type = T::Image16,
            .handler = "Image16Click",
            .title = "three operands, × or ÷ drawn twice, answer's fraction part reduced",
            .name = "分数のかけ算とわり算・3 つの分数・×÷混合",
            .drawCount = 40000,
            .shape = AnyShapes,
            .operandCount = 3,
            .operation = Drawn,
            .ownTests = AtMostOneWhole,
            .compared = ThreeOperands,
            .form = FractionPartReduced },
    };

    constexpr bool traitsInTypeOrder()
    {
        for (std::size_t i = 0; i < std::size(Traits); ++i) {
            if (static_cast<std::size_t>(Traits[i].type) != i)
                return false;
        }
        return true;
    }
    static_assert(traitsInTypeOrder(), "traitsOf indexes the table by type");

    constexpr auto allTypes()
    {
        std::array<ProblemType, std::size(Traits)> types {};
        for (std::size_t i = 0; i < types.size(); ++i)
            types[i] = Traits[i].type;
        return types;
    }
}

inline constexpr auto AllProblemTypes = detail::allTypes();

constexpr const TypeTraits& traitsOf(ProblemType type) { return detail::Traits[static_cast<std::size_t>(type)]; }

// "Image4Click" for ProblemType::Image4, and back.
constexpr std::string_view handlerName(ProblemType type) { return traitsOf(type).handler; }
std::optional<ProblemType> typeByHandler(std::string_view handler);

constexpr std::string_view title(ProblemType type) { return traitsOf(type).title; }
constexpr std::string_view japaneseName(ProblemType type) { return traitsOf(type).name; }

// Number of candidates the type draws in one run (4000, 40000 or 90000).
constexpr std::int32_t drawCount(ProblemType type) { return traitsOf(type).drawCount; }

} // namespace quorvel
