#pragma once
// One row of "Data/awaken"; awakeDic by id (ids run from 0 without gaps).
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>
#include <vector>

struct Awake {
    int id = 0;
    std::vector<int> multiplying;
    std::vector<std::string> price;  // one big number "mantissa#weight" per level
    std::vector<std::string> pic;

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("multiplying", multiplying);
        visit("price", price);
        visit("pic", pic);
    }
};
