/*
 * Pins down how a TypeReference picks between its own constant and a shared variable, and that a
 * variable gives the same value directly and through its interface.
 */
#include <gtest/gtest.h>

#include "vocabulary/TypeVariable.h"

namespace game {
namespace {

TEST(TypeReference, ConstantWinsOnReadButWritesGoToTheVariable) {
    IntVariable variable(7);
    TypeReference<int> reference(true, 3, &variable);

    // The write passes the constant by: the reference goes on reading 3 while the variable becomes
    // 11.
    reference.SetValue(11);

    EXPECT_EQ(reference.Value(), 3);
    EXPECT_EQ(variable.Value(), 11);
}

TEST(TypeReference, WithoutConstantReadsTheVariable) {
    StringVariable variable(std::string("first"));
    TypeReference<std::string> reference(&variable);

    EXPECT_FALSE(reference.UseConstant());
    EXPECT_EQ(reference.Value(), "first");
    // Changing the variable after binding shows that the reference reads it live and keeps no
    // copy.
    variable.SetValue("second");
    EXPECT_EQ(reference.Value(), "second");
}

TEST(TypeReference, MissingVariableIsAClearError) {
    TypeReference<float> constantOnly(true, 1.5f);
    EXPECT_FLOAT_EQ(constantOnly.Value(), 1.5f);
    // Having a constant allows reading only; a write still needs a variable.
    EXPECT_THROW(constantOnly.SetValue(2.0f), std::logic_error);

    TypeReference<float> empty;
    EXPECT_THROW((void)empty.Value(), std::logic_error);
}

TEST(TypeVariable, ReadsThroughTheInterfaceAsTheProperty) {
    BoolVariable flag(false);
    ITypeVariable<bool>& asInterface = flag;
    asInterface.SetValue(true);
    EXPECT_TRUE(flag.Value());
    EXPECT_TRUE(asInterface.GetValue());
}

}  // namespace
}  // namespace game
