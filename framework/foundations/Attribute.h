#pragma once
// The battle attribute of a profit item or monster; tables hold the integer value.
enum class Attribute : int { Att_0 = 0, Att_1 = 1, Att_2 = 2, Att_3 = 3, Att_4 = 4 };
