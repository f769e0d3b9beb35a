#include <gtest/gtest.h>
TEST(SkinFiles, Placeholder) {}
