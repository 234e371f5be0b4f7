#include "objinfo/ObjQueries.h"
#include <gtest/gtest.h>
TEST(mdProc, Placeholder) { EXPECT_EQ(mdProc::f_GetBindOrder("CSQL", "@@OWNER@@"), QString()); }
