#pragma once
// One row of "Data/count"; the unit marks of BigNum by parm.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct Conversion {
    int id = 0;        // not read
    std::string mark;  // text shown after a number of this weight
    int parm = 0;      // the weight

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("mark", mark);
        visit("parm", parm);
    }
};
