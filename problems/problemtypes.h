#pragma once

#include "generation.h"

#include <cstdint>
#include <string_view>

namespace quorvel {

// How a type draws its operands; each shape is code in candidate.h.
enum class Shape {
    FractionTimesWhole, // A = n/d (proper or improper, n <= 37, d <= 38), B = whole number 2..21
    FractionAndWhole, // a proper fraction and a whole number 2..21, in either order
    FractionFraction, // two proper fractions
    MixedMixed, // two mixed numbers, whole parts 1..20
    AnyShapes, // whole numbers keeping their drawn denominator, proper fractions or mixed numbers
};

// Op 1 multiply, 2 divide; Drawn: one R(10) draw per operation, below 5 divides.
enum class Operation { Multiply = 1, Divide = 2, Drawn };

// The block: which g = gcd(D0, N0) a candidate must have.
enum class ReductionRule {
    NoRule,
    RejectReducible, // no-reduction block: rejected unless g = 1
    RejectIrreducible, // with-reduction block: rejected when g = 1
};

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
    std::string_view handler;
    std::int32_t drawCount;
    Shape shape;
    int operandCount;
    Operation operation;
    Thinning thinning;
    ReductionRule rule;
    unsigned ownTests;
    ComparedSlots compared;
    AnswerForm form;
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
    inline constexpr std::array<TypeTraits, 20> Traits { {
        { T::Image9, "Image9Click", 4000, FractionTimesWhole, 2, Mul, ThinA, RejectReducible,
            DenominatorNotOne | NumeratorTimesWhole99, Operands, Improper },
        { T::Image2, "Image2Click", 4000, FractionAndWhole, 2, Mul, ThinAThenB, RejectReducible, 0, Operands, Mixed },
        { T::Image3, "Image3Click", 40000, FractionFraction, 2, Mul, ThinAThenB, RejectReducible, 0, Operands, Mixed },
        { T::Image4, "Image4Click", 90000, MixedMixed, 2, Mul, ThinAThenB, RejectReducible, 0, Operands, Mixed },
        { T::Image17, "Image17Click", 4000, FractionTimesWhole, 2, Mul, ThinA, RejectIrreducible,
            DenominatorNotOne | NumeratorTimesWhole99, Operands, ImproperOrWhole },
        { T::Image22, "Image22Click", 4000, FractionAndWhole, 2, Mul, ThinAThenB, RejectIrreducible, 0, Operands,
            Mixed },
        { T::Image23, "Image23Click", 40000, FractionFraction, 2, Mul, ThinAThenB, RejectIrreducible, CrossTest,
            Operands, Mixed },
        { T::Image24, "Image24Click", 40000, MixedMixed, 2, Mul, ThinAThenB, RejectIrreducible, 0, Operands, Mixed },
        { T::Image11, "Image11Click", 40000, AnyShapes, 2, Mul, NoThinning, NoRule, NotBothWhole, Operands, Mixed },
        { T::Image19, "Image19Click", 4000, FractionTimesWhole, 2, Div, ThinA, RejectReducible,
            DenominatorNotOne | DenominatorTimesWhole99, Operands, Improper },
        { T::Image5, "Image5Click", 4000, FractionAndWhole, 2, Div, ThinAThenB, RejectReducible, 0, Operands, Mixed },
        { T::Image6, "Image6Click", 40000, FractionFraction, 2, Div, ThinAThenB, RejectReducible, 0, Operands, Mixed },
        { T::Image7, "Image7Click", 90000, MixedMixed, 2, Div, NoThinning, RejectReducible, 0, Operands, Mixed },
        { T::Image20, "Image20Click", 4000, FractionTimesWhole, 2, Div, ThinA, RejectIrreducible,
            DenominatorNotOne | NumeratorTimesWhole99 | AnswerNumeratorThinning, Operands, Improper },
        { T::Image25, "Image25Click", 4000, FractionAndWhole, 2, Div, ThinAThenB, RejectIrreducible, 0, Operands,
            Mixed },
        { T::Image26, "Image26Click", 40000, FractionFraction, 2, Div, ThinAThenB, RejectIrreducible, EqualParts,
            Operands, Mixed },
        { T::Image27, "Image27Click", 40000, MixedMixed, 2, Div, NoThinning, RejectIrreducible, EqualDenominators,
            Operands, Mixed },
        { T::Image12, "Image12Click", 40000, AnyShapes, 2, Div, NoThinning, NoRule, NotBothWhole, Operands, Mixed },
        { T::Image15, "Image15Click", 40000, AnyShapes, 2, Drawn, NoThinning, NoRule, NotBothWhole, OperandsOp,
            FractionPartReduced },
        { T::Image16, "Image16Click", 40000, AnyShapes, 3, Drawn, NoThinning, NoRule, AtMostOneWhole, ThreeOperands,
            FractionPartReduced },
    } };

    constexpr bool traitsInTypeOrder()
    {
        for (std::size_t i = 0; i < Traits.size(); ++i) {
            if (Traits[i].type != AllProblemTypes[i] || static_cast<std::size_t>(Traits[i].type) != i)
                return false;
        }
        return true;
    }
    static_assert(traitsInTypeOrder());
}

constexpr const TypeTraits& traitsOf(ProblemType type) { return detail::Traits[static_cast<std::size_t>(type)]; }

} // namespace quorvel
